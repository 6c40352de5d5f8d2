#pragma once

// Shared pieces of the frame tests: the settings file of this process, a
// frame shown offscreen at a size, daily K-line series for the stand-in
// quote service.

#include "ZRBizData/Quote/Kline/ZRKlineData.h"
#include "ZRUIKit/Chart/ZRChartFrame.h"
#include "ZRUIKit/Chart/ZRChartSettings.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace zrframetest {

inline QJsonObject settingsOnDisk()
{
    QFile file(zrChartSettingsPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

inline bool settingsFileExists()
{
    return QFile::exists(zrChartSettingsPath());
}

inline void writeSettingsFile(const QByteArray &bytes)
{
    QFile file(zrChartSettingsPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

inline QJsonObject chartOnDisk()
{
    return settingsOnDisk().value(QStringLiteral("chart")).toObject();
}

// The settings root is read once per process: a case that reads a file of its
// own runs alone in its process (ctest runs each case so); in a longer run it
// skips.
class SettingsProcessTest : public ::testing::Test
{
protected:
    static bool claimProcess() { return ::testing::UnitTest::GetInstance()->test_to_run_count() == 1; }
};

#define ZR_FRAME_SETTINGS_CASE(bytes)                                                                                  \
    do {                                                                                                               \
        if (!claimProcess())                                                                                           \
            GTEST_SKIP() << "the settings root is read once per process: run this case alone (ctest does)";           \
        if (!QByteArray(bytes).isNull())                                                                               \
            zrframetest::writeSettingsFile(bytes);                                                                     \
    } while (false)

inline void showFrame(ZRChartFrame &frame, const QSize &size)
{
    frame.resize(size);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
}

// Daily bars from 20200101 on, closing around 100.
inline QList<ZRKlineItem> dailyItems(int from, int count)
{
    QList<ZRKlineItem> items;
    for (int i = from; i < from + count; ++i) {
        ZRKlineItem item;
        item.time = 20200000 + 10000 * (i / 336) + 100 * (1 + i / 28 % 12) + 1 + i % 28;
        item.open = 100000 + (i % 7) * 100;
        item.close = 100000 + (i % 5) * 120;
        item.high = 101000 + (i % 3) * 50;
        item.low = 99000 - (i % 4) * 50;
        item.vol = 1000 + i;
        items.append(item);
    }
    return items;
}

inline ZRKlineData dailySeries(const QString &code, const QList<ZRKlineItem> &items,
                               ZRKlineType type = ZRKlineType::Day, ZRAdjustType adjust = ZRAdjustType::Forward)
{
    ZRKlineData data;
    data.code = code;
    data.type = type;
    data.adjust = adjust;
    data.list = items;
    data.power = 3;
    return data;
}

inline QList<ZRQuoteBar> plainBars(int count)
{
    QList<ZRQuoteBar> bars(count);
    for (int i = 0; i < count; ++i) {
        bars[i].time = 20200101 + i;
        bars[i].open = 100 + i % 5;
        bars[i].close = 101 + i % 3;
        bars[i].high = 104;
        bars[i].low = 98;
        bars[i].volume = 1000 + i;
    }
    return bars;
}

} // namespace zrframetest
