/*
 * Builds predictable bar series, compares them field by field, and moves raw bytes to and from
 * disk for the K-line cache tests. Tests save or encode a series from bars(), read it back and
 * hand both to sameBars(); the byte helpers bypass the store, so a test can plant or inspect a
 * file itself.
 */
#pragma once

#include "ZRBizData/Quote/Kline/ZRKlineItem.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>

namespace klinecachetest {

// The identity most tests write and read.
inline const QString kEnv = QStringLiteral("prd");
inline const QString kBaseUrl = QStringLiteral("http://127.0.0.1:9/quote");
inline const QString kCode = QStringLiteral("hk00700");

// Bars at times first, first + step, ... with prices derived from the time.
inline QList<ZRKlineItem> bars(qint64 first, int count, qint64 step = 1, qint64 seed = 0)
{
    QList<ZRKlineItem> list;
    list.reserve(count);
    for (int i = 0; i < count; ++i) {
        const qint64 t = first + i * step;
        // The seed shifts prices but not times, volume or turnover, so two series can share times
        // and still differ.
        list.append(ZRKlineItem{t, 1000 + seed + i, 1001 + seed + i, 1002 + seed + i, 999 + seed + i,
                                50000 + i, 123456789012LL + i});
    }
    return list;
}

inline bool sameBars(const QList<ZRKlineItem> &a, const QList<ZRKlineItem> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const ZRKlineItem &x = a[i];
        const ZRKlineItem &y = b[i];
        if (x.time != y.time || x.open != y.open || x.close != y.close || x.high != y.high || x.low != y.low
            || x.vol != y.vol || x.turnover != y.turnover)
            return false;
    }
    return true;
}

// Creates missing parent folders and replaces any old content.
inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened gives the same empty result as an empty file.
inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace klinecachetest
