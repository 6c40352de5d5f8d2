#include "platform/Trade/ZRTestSecondDemoAccount.h"

#include "platform/Trade/ZRTestBrokerage.h"

#include <QJsonObject>

namespace {

// Far from the demo account's order ids, still above 2^52.
constexpr qint64 kSecondAccountIdOffset = -1'000'000'000LL;

struct SecondHolding
{
    const char *market, *code, *name, *currency;
    int quantity;
    double cost, price; // a sample: the holding costs as much against its anchor price
};

constexpr SecondHolding kSecondHoldings[] = {
    {"HK", "00700", "腾讯控股", "HKD", 300, 28.10, 30.40},   {"HK", "02800", "盈富基金", "HKD", 6000, 18.90, 18.32},
    {"HK", "00005", "汇丰控股", "HKD", 800, 61.00, 63.15},   {"US", "NVDA", "NVIDIA", "USD", 25, 98.00, 121.44},
    {"US", "AMZN", "Amazon", "USD", 12, 190.50, 182.30},    {"SH", "600036", "招商银行", "CNH", 2000, 33.80, 35.41},
};

} // namespace

void zrAddSecondDemoAccount(ZRTestBrokerage &brokerage, qint64 uin)
{
    brokerage.addDemoUser(uin, kSecondAccountIdOffset);
    ZRTestPortfolio &side = brokerage.portfolio(uin);
    side.setCash("HKD", "86420.50");
    side.setCash("USD", "5310.25");
    side.setCash("CNH", "12040.00");
    side.clearHoldings();
    const QString subAccount = QString::fromUtf8(brokerage.defaultAccount(uin)->subAcctId);
    for (const SecondHolding &h : kSecondHoldings) {
        const QString market = QLatin1String(h.market);
        side.addHolding({{"stockCode", h.code},
                         {"symbol", QStringLiteral("%1.%2").arg(QLatin1String(h.code), market)},
                         {"name", QString::fromUtf8(h.name)},
                         {"marketCode", market},
                         {"currency", h.currency},
                         {"productType", ZRTestPortfolio::stockProductType(market)},
                         {"quantity", h.quantity},
                         {"quantityAvail", h.quantity},
                         {"quantityOnway", 0},
                         {"cost", ZRTestPortfolio::costNear(market, QLatin1String(h.code), h.cost, h.price)},
                         {"positionRatio", "0.05"},
                         {"subAccountId", subAccount},
                         {"buyAble", true},
                         {"sellAble", true},
                         {"multiplier", 1},
                         {"type", 1}});
    }
}
