/*
 * Sets up a second demo user with a small portfolio of its own. The brokerage first creates the
 * user with this table of today's orders and shifted ids; then cash in three currencies is set and
 * the generated stock rows give way to six fixed ones. That order matters, since the later steps
 * work on the account and portfolio the first one creates.
 */
#include "platform/Trade/ZRTestSecondDemoAccount.h"

#include "platform/Market/ZRTestListedSecurities.h"
#include "platform/Trade/ZRTestBrokerage.h"

#include <QJsonObject>

#include <iterator>

namespace {

// Far from the demo account's order ids, still above 2^52.
constexpr qint64 kSecondAccountIdOffset = -1'000'000'000LL;

struct SecondHolding
{
    const char *market, *code, *currency;
    int quantity;
    double cost, price; // a sample: the holding costs as much against its anchor price
};

// Cost and price count only as a ratio: 28.10 over 30.40 puts the cost at about 92% of the anchor
// price, a gain, while 18.90 over 18.32 gives a loss.
constexpr SecondHolding kSecondHoldings[] = {
    {"HK", "00700", "HKD", 300, 28.10, 30.40},   {"HK", "02800", "HKD", 6000, 18.90, 18.32},
    {"HK", "00005", "HKD", 800, 61.00, 63.15},   {"US", "NVDA", "USD", 25, 98.00, 121.44},
    {"US", "AMZN", "USD", 12, 190.50, 182.30},    {"SH", "600036", "CNH", 2000, 33.80, 35.41},
};

// Its own orders of today: its sells are of what it holds.
constexpr ZRTestTodayOrder kSecondTodayOrders[] = {
    // done
    {"hk", "00700", 1, 3, 0, "100", "100", 50, 95},
    {"hk", "02800", 2, 3, 0, "1000", "500", 80, 80},
    {"us", "AMZN", 1, 3, 3, "2", "0", 70, 70},
    {"us", "NVDA", 2, 9, 0, "5", "5", 50, 60},
    // working
    {"hk", "00005", 2, 3, 3, "400", "0", 20, 40},
    {"hk", "02800", 1, 2, 0, "500", "0", 10, 30},
    {"sh", "600036", 2, 3, 3, "500", "0", 21, 18},
    {"us", "AMZN", 1, 3, 2, "3", "0", 22, 15},
    {"us", "NVDA", 2, 3, 5, "4", "0", 23, 10},
    {"us", "NVDA", 1, 3, 2, "10", "4", 60, 5},
};

} // namespace

void zrAddSecondDemoAccount(ZRTestBrokerage &brokerage, qint64 uin)
{
    // The negative offset moves this user's ids down by a billion, away from those of the other
    // demo account.
    brokerage.addDemoUser(uin, {kSecondAccountIdOffset, 1,
                                QList<ZRTestTodayOrder>(std::begin(kSecondTodayOrders), std::end(kSecondTodayOrders))});
    ZRTestPortfolio &side = brokerage.portfolio(uin);
    side.setCash("HKD", "86420.50");
    side.setCash("USD", "5310.25");
    side.setCash("CNH", "12040.00");
    // Drops the plain holding rows only; combinations, cash flow and wealth orders stay as they
    // are.
    side.clearHoldings();
    const QString subAccount = QString::fromUtf8(brokerage.defaultAccount(uin)->subAcctId);
    for (const SecondHolding &h : kSecondHoldings) {
        const QString market = QLatin1String(h.market);
        // The row carries the upper-case market, but the name is looked up by the lower-case form,
        // such as hk00700.
        side.addHolding({{"stockCode", h.code},
                         {"symbol", QStringLiteral("%1.%2").arg(QLatin1String(h.code), market)},
                         {"name", ZRTestListedSecurities::name(market.toLower() + QLatin1String(h.code), QStringLiteral("zhCn"))},
                         {"marketCode", market},
                         {"currency", h.currency},
                         {"productType", ZRTestPortfolio::stockProductType(market)},
                         {"quantity", h.quantity},
                         {"quantityAvail", h.quantity},
                         {"quantityOnway", 0},
                         {"cost", ZRTestPortfolio::costNear(market, QLatin1String(h.code), h.cost, h.price)},
                         {"subAccountId", subAccount},
                         {"buyAble", true},
                         {"sellAble", true},
                         {"multiplier", 1},
                         {"type", 1}});
    }
}
