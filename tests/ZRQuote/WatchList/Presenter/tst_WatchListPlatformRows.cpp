// The platform's demo watch list as the rows read it: every field behind the
// eighteen metric columns is sent, and the list holds the rows a trader meets
// (an index, a delisted and a delayed security, a US price below one, the
// extended sessions).
#include "platform/Market/ZRTestMarketData.h"
#include "platform/Market/ZRTestWatchLists.h"

#include "ZRBizData/Quote/Model/ZRBriefQuote.h"
#include "ZRQuote/WatchList/Format/ZRWatchListFormat.h"
#include "ZRQuote/WatchList/Presenter/ZRWatchListRowTexts.h"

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
