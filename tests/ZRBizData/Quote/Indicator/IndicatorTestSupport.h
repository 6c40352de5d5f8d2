#pragma once

// Bars, fixtures and NaN-aware comparisons shared by the indicator tests.

#include "ZRBizData/Quote/Indicator/ZRIndicatorCalculator.h"
#include "ZRBizData/Quote/Indicator/ZRQuoteBar.h"
#include "ZRBizData/Quote/Kline/ZRKlineData.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QList>

#include <cmath>
#include <limits>

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

inline ZRQuoteBar makeBar(double open, double high, double low, double close, double volume = 0.0)
{
    ZRQuoteBar bar;
    bar.open = open;
    bar.high = high;
    bar.low = low;
    bar.close = close;
    bar.volume = volume;
    return bar;
}

// Bars whose open, high, low and close are all the given value.
inline QList<ZRQuoteBar> barsAt(const QList<double> &prices)
{
    QList<ZRQuoteBar> bars;
    for (double price : prices)
        bars.append(makeBar(price, price, price, price));
    return bars;
}

// The 120 daily bars of the K-line fixture, read and converted as the chart does.
inline QList<ZRQuoteBar> fixtureBars()
{
    QFile file(QStringLiteral(ZR_TEST_SOURCE_DIR "/ZRBizData/Quote/Indicator/fixtures/kline_day_120.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const ZRKlineData data = ZRKlineData::fromJson(QJsonDocument::fromJson(file.readAll()).object(),
                                                   QStringLiteral("00700.HK"), ZRKlineType::Day);
    return ZRIndicatorCalculator::toBars(data.list, data.power);
}

// A deterministic random walk of n bars around `level` (for long-window checks).
inline QList<ZRQuoteBar> walkBars(qsizetype n, double level, double spread, quint32 seed)
{
    QList<ZRQuoteBar> bars;
    bars.reserve(n);
    quint32 state = seed;
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / double(1 << 24);  // [0, 1)
    };
    double close = level;
    for (qsizetype i = 0; i < n; ++i) {
        const double open = close;
        close = open + (next() - 0.5) * spread;
        const double high = std::max(open, close) + next() * spread * 0.5;
        const double low = std::min(open, close) - next() * spread * 0.5;
        bars.append(makeBar(open, high, low, close, std::floor(next() * 1e6)));
    }
    return bars;
}

// Index of the first number, or the size when there is none.
inline qsizetype firstNumber(const QList<double> &values)
{
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (!std::isnan(values[i]))
            return i;
    }
    return values.size();
}

// NaN exactly where expected has NaN, values within tolerance elsewhere.
inline void expectLine(const QList<double> &actual, const QList<double> &expected,
                       double tolerance = 1e-9, const char *what = "")
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        if (std::isnan(expected[i]))
            EXPECT_TRUE(std::isnan(actual[i])) << what << " index " << i << " holds " << actual[i];
        else
            EXPECT_NEAR(actual[i], expected[i], tolerance) << what << " index " << i;
    }
}
