// The platform's demo watch list as the rows read it: every field behind the
// eighteen metric columns is sent, and the list holds the rows a trader meets
// (an index, a delisted and a delayed security, a US price below one, the
// extended sessions).
#include "platform/Market/ZRTestMarketData.h"
#include "platform/Market/ZRTestWatchLists.h"

#include "ZRBizData/Quote/Model/ZRBriefQuote.h"
#include "ZRQuote/WatchList/Format/ZRWatchListFormat.h"
#include "ZRQuote/WatchList/Presenter/ZRWatchListRowTexts.h"
#include "ZRUIKit/Quote/ZRQuoteBriefFormat.h"
#include "ZRUIKit/Quote/ZRQuoteBriefMetrics.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

namespace {

QStringList platformRowsAllCodes()
{
    const QJsonArray groups = QJsonDocument::fromJson(ZRTestWatchLists::demoGroups().toUtf8()).array();
    QStringList codes;
    for (const QJsonValue &group : groups) {
        if (group.toObject().value(QLatin1String("group_id")).toInt() != 0)
            continue;
        for (const QJsonValue &stock : group.toObject().value(QLatin1String("stocks")).toArray())
            codes << stock.toObject().value(QLatin1String("symbol")).toString();
    }
    return codes;
}

} // namespace

TEST(WatchListPlatformRows, StockQuotesCarryTheFieldOfEveryMetric)
{
    // In column order.
    const char *const keys[] = {"price",  "chgPct",    "chgVal", "vol",   "turnover", "chgPctYtd",
                                "amp",    "tor",       "mktCap", "floatMktCap", "peStatic", "peTTM",
                                "pb",     "dyrTTM",    "chgPct5d", "chgPct20d", "volRatio", "bidAskRatio"};
    static_assert(std::size(keys) == kZRWatchListMetricCount);
    const ZRTestMarketData data;
    const QStringList codes = platformRowsAllCodes();
    ASSERT_GT(codes.size(), 30);
    for (const QString &code : codes) {
        const QJsonObject quote = data.briefQuote(code);
        for (const char *key : keys) {
            if (quote.value(QLatin1String("third")).toInt() / 10000 == 1) {
                EXPECT_TRUE(quote.contains(QLatin1String(key))) << code.toStdString() << " " << key;
            }
        }
        for (const char *key : {"first", "third", "qtDate", "qtTime", "power"})
            EXPECT_TRUE(quote.contains(QLatin1String(key))) << code.toStdString() << " " << key;
        const ZRBriefQuote brief = ZRBriefQuote::fromJson(quote, code);
        const QStringList texts = zrWatchListMetricTexts(brief, zrWatchListMarketOf(code));
        ASSERT_EQ(texts.size(), kZRWatchListMetricCount);
        for (const QString &text : texts)
            EXPECT_FALSE(text.isEmpty()) << code.toStdString();
    }
}

TEST(WatchListPlatformRows, DemoListHoldsTheSpecialRows)
{
    ZRTestMarketData data;
    const QStringList codes = platformRowsAllCodes();
    bool index = false;
    bool delisted = false;
    bool delayed = false;
    bool usBelowOne = false;
    bool night = false;
    for (const QString &code : codes) {
        const QJsonObject quote = data.briefQuote(code);
        const ZRBriefQuote brief = ZRBriefQuote::fromJson(quote, code);
        index = index || (code.startsWith(QLatin1String("hk")) && brief.first == 6);
        delisted = delisted || brief.tradeStatus == 3;
        delayed = delayed || brief.delay;
        usBelowOne = usBelowOne || (code.startsWith(QLatin1String("us")) && brief.price > 0 &&
                                    brief.price < qint64(std::pow(10.0, brief.power)));
        night = night || quote.contains(QLatin1String("nightQuote"));
    }
    EXPECT_TRUE(index);
    EXPECT_TRUE(delisted);
    EXPECT_TRUE(delayed);
    EXPECT_TRUE(usBelowOne);
    EXPECT_TRUE(night);
    EXPECT_TRUE(codes.contains(ZRTestWatchLists::suspendedCode()));
    const QString suspended = ZRTestWatchLists::suspendedCode();
    EXPECT_EQ(ZRBriefQuote::fromJson(data.briefQuote(suspended), suspended).tradeStatus, 3);

    // US pre- and after-market quotes follow the market's status.
    for (const char *status : {"PRE_MARKET", "AFTER_HOURS"}) {
        data.setMarketStatus(QStringLiteral("us"), QString::fromLatin1(status), 1);
        EXPECT_TRUE(data.briefQuote(QStringLiteral("usAAPL")).contains(QLatin1String("prepost"))) << status;
    }
}

// A figure that does not apply to a security reads "--", as on its brief
// card: an index has no turnover rate or market value, a fund no P/E; a
// fund's market value is its asset size, the figure its card shows; a
// stock shows every figure.
TEST(WatchListPlatformRows, WhatDoesNotApplyReadsDashesAndAFundItsAssetSize)
{
    const ZRTestMarketData data;
    const auto textsOf = [&data](const QString &code) {
        const ZRBriefQuote brief = ZRBriefQuote::fromJson(data.briefQuote(code), code);
        return zrWatchListMetricTexts(brief, zrWatchListMarketOf(code));
    };
    const QString dash = QStringLiteral("--");
    // Metric ids: 3 volume, 4 turnover, 6 amplitude, 7 turnover rate, 8 market
    // value, 9 float value, 10-12 P/E and P/B, 13 dividend yield, 16 volume
    // ratio, 17 bid-ask ratio.
    const struct
    {
        const char *code;
        QList<int> dashes;
        QList<int> figures;
    } cases[] = {
        {"hk800000", {3, 7, 8, 9, 10, 11, 12, 13, 16, 17}, {0, 1, 2, 4, 5, 6, 14, 15}},
        {"hk02800", {9, 10, 11, 12, 13}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 14, 15, 16, 17}},
        {"hk00700", {}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}},
    };
    for (const auto &c : cases) {
        const QStringList texts = textsOf(QLatin1String(c.code));
        ASSERT_EQ(texts.size(), kZRWatchListMetricCount);
        for (int metric : c.dashes)
            EXPECT_EQ(texts[metric], dash) << c.code << " " << metric;
        for (int metric : c.figures)
            EXPECT_NE(texts[metric], dash) << c.code << " " << metric;
    }
    // The fund's market value is what its brief card says of its asset size.
    const QString fund = QStringLiteral("hk02800");
    const QJsonObject quote = data.briefQuote(fund);
    ASSERT_GT(quote.value(QLatin1String("assetSize")).toDouble(), 0);
    const std::optional<ZRQuoteBriefMetricDef> assetSize =
        findMetricDef(metricCatalogue(kZRSecurityKindFund, true), "assetSize");
    ASSERT_TRUE(assetSize);
    EXPECT_EQ(textsOf(fund)[8], formatBriefValue(quote, *assetSize, 1));
    // An unknown value sorts with the rows that have none.
    const ZRBriefQuote index = ZRBriefQuote::fromJson(data.briefQuote(QStringLiteral("hk800000")), QStringLiteral("hk800000"));
    EXPECT_TRUE(std::isnan(zrWatchListSortValue(index, 8)));
    EXPECT_FALSE(std::isnan(zrWatchListSortValue(index, 4)));
}

// A 0 the brief card reads as no value (a market value the server does not
// know) is "--" too, not a bare "0".
TEST(WatchListPlatformRows, AMarketValueOfZeroIsNone)
{
    ZRBriefQuote stock = ZRBriefQuote::fromJson(QJsonObject{{"first", 1}, {"mktCap", 0}, {"vol", 0}, {"power", 3}},
                                                QStringLiteral("hk00700"));
    const QStringList texts = zrWatchListMetricTexts(stock, kZRWatchListMarketHk);
    EXPECT_EQ(texts[8], QStringLiteral("--"));
    EXPECT_EQ(texts[3], QStringLiteral("0")) << "nothing traded yet is a figure";
}
