// The test platform's market values as a trader knows them: read from its
// quotes at a table of moments, a security a trader knows stands near the
// market value it has (its shares outstanding of its own listing times its
// price), a fund near its size, and a generated security at a believable one.
#include "platform/Market/ZRTestMarketClock.h"
#include "platform/Market/ZRTestMarketData.h"
#include "platform/Market/ZRTestWatchLists.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

struct ValuesMoment
{
    const char *name;
    const char *zone;
    QDate day;
    QTime time;
};

// The fixed present, Hong Kong's morning and its closing auction, New York's session and a Saturday.
const ValuesMoment kValuesMoments[] = {
    {"the fixed present", "UTC", QDate(2026, 12, 16), QTime(8, 0)},
    {"Hong Kong's morning", "Asia/Hong_Kong", QDate(2026, 12, 16), QTime(10, 15)},
    {"New York's regular session", "America/New_York", QDate(2026, 12, 16), QTime(11, 0)},
    {"a Saturday", "Asia/Hong_Kong", QDate(2026, 12, 19), QTime(12, 0)},
};

struct KnownValue
{
    const char *code;
    const char *key; // "mktCap" for a stock, "assetSize" for a fund
    double billions; // in its currency, about what a trader knows
};

const KnownValue kKnownValues[] = {
    {"hk00700", "mktCap", 5750},  // 腾讯控股
    {"hk00388", "mktCap", 540},   // 香港交易所
    {"hk02318", "mktCap", 435},   // 中国平安, its H shares
    {"hk00005", "mktCap", 1950},  // 汇丰控股
    {"hk09988", "mktCap", 3020},  // 阿里巴巴
    {"hk01810", "mktCap", 1150},  // 小米集团
    {"hk02800", "assetSize", 142}, // 盈富基金
    {"usAAPL", "mktCap", 4130},
    {"usNVDA", "mktCap", 4770},
    {"usTSLA", "mktCap", 1330},
    {"usMSFT", "mktCap", 3810},
    {"usQQQ", "assetSize", 402},
    {"sh600519", "mktCap", 1865}, // 贵州茅台
    {"sh601318", "mktCap", 610},  // 中国平安, its A shares
    {"sz300750", "mktCap", 1620}, // 宁德时代, its A shares
};

double billionsOf(const QJsonObject &quote, const char *key)
{
    return double(quote.value(QLatin1String(key)).toInteger()) / 100 / 1e9; // hundredths
}

} // namespace

TEST(PlatformMarketValues, KnownSecuritiesStandNearTheirMarketValuesAndOthersAtBelievableOnes)
{
    ZRTestMarketData data;
    for (const ValuesMoment &m : kValuesMoments) {
        SCOPED_TRACE(m.name);
        data.setClock(ZRTestMarketClock::fixedAt(QDateTime(m.day, m.time, QTimeZone(m.zone)).toMSecsSinceEpoch()));
        for (const KnownValue &known : kKnownValues) {
            SCOPED_TRACE(known.code);
            const double billions = billionsOf(data.quote(QLatin1String(known.code)), known.key);
            EXPECT_GT(billions, known.billions * 0.75);
            EXPECT_LT(billions, known.billions * 1.33);
        }
        // Hong Kong's exchange is worth a tenth of Tencent, not most of it.
        EXPECT_LT(billionsOf(data.quote("hk00388"), "mktCap"), billionsOf(data.quote("hk00700"), "mktCap") * 0.15);
        // A generated security between about 1 and 700 billion.
        for (const QString &code : ZRTestWatchLists::generatedCodes(40)) {
            SCOPED_TRACE(code.toStdString());
            const double billions = billionsOf(data.quote(code), "mktCap");
            EXPECT_GT(billions, 1.0);
            EXPECT_LT(billions, 700.0);
        }
    }
}
