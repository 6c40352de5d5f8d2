// The cash-flow store over the real trade data service, logged in to the
// local platform as the demo account: the whole history since 2012 in one
// request, filtered locally, with the gateway's type list.
#include "../../../ZRBizData/Trade/Support/ZRTradeWriteEnv.h"

#include "ZRUIKit/CashFlow/ZRCashFlowStore.h"
#include "platform/Trade/ZRTestCashFlowHistory.h"

#include <QSet>
#include <QTimeZone>

namespace {

// Each test drives the one shared store against a gateway, so whatever it attached or loaded has
// to be undone before the next test starts.
class CashFlowOverThePlatform : public ZRTradeWriteEnv
{
protected:
    // The order matters: the store lets its view go first, the logout is then sent while the
    // environment still stands, and the base class takes that environment down last.
    void TearDown() override
    {
        ZRCashFlowStore::instance()->detach();
        IZRMessageDispatch::sendSync(kZRMsg_Logout, std::make_shared<ZRMessageBody>());
        ZRTradeWriteEnv::TearDown();
    }

    // A failed load counts as an answer too. The wait then ends at once and the assertion after it
    // reports the state, instead of the whole timeout running out.
    static bool answered(const ZRCashFlowStore &store)
    {
        return store.loadState() == ZRCashFlowLoadState::kLoaded || store.loadState() == ZRCashFlowLoadState::kFailed;
    }
};

} // namespace

TEST_F(CashFlowOverThePlatform, EveryMovementSince2012InOneRequest)
{
    // Beside the account's own movements, the odd shapes a gateway sends.
    gateway.withBrokerage([](ZRTestBrokerage &b) {
        // The odd rows are booked under the demo user's own default sub-account, before the store
        // loads, so that they arrive in the same reply as the ordinary ones.
        const QString subAccount = QString::fromUtf8(b.defaultAccount(kDemo)->subAcctId);
        for (const QJsonObject &row : ZRTestCashFlowHistory::oddShapes(subAccount))
            b.portfolio(kDemo).addCashFlow(row);
    });
    ZRCashFlowStore &store = *ZRCashFlowStore::instance();
    store.attach();
    store.refresh();
    ASSERT_TRUE(waitFor([&] { return answered(store); }, 60000));
    ASSERT_EQ(store.loadState(), ZRCashFlowLoadState::kLoaded);

    const QList<ZRTestTradeGateway::Call> calls = gateway.calls("/portfolio/v6/CashFlow");
    // Attaching and then refreshing must add up to a single request.
    ASSERT_EQ(calls.size(), 1);
    const QJsonObject params = calls.first().params;
    EXPECT_EQ(params.value("fromDate").toString(), QStringLiteral("2012-01-01"));
    EXPECT_EQ(params.value("toDate").toString(), QDate::currentDate().toString(Qt::ISODate));
    // Any of these keys would narrow the reply, and the rows it left out could not be brought back
    // by a later local filter.
    for (const char *key : {"flowType", "direction", "currency", "groupBy", "sortBy", "stockCode", "marketCode"})
        EXPECT_FALSE(params.contains(QLatin1String(key))) << key;

    const QList<ZRCashFlowItem> &rows = store.rows();
    EXPECT_GT(rows.size(), 2000);
    // Sets drop order and repeats, so the checks below ask only which values occur. Currencies are
    // trimmed and upper-cased first, while amounts and dates stay raw because their exact text is
    // what is tested.
    QSet<int> types;
    QSet<QString> currencies;
    QSet<QString> markets;
    QSet<QString> amounts;
    QSet<QString> dates;
    QDate oldest = QDate::currentDate();
    for (const ZRCashFlowItem &row : rows) {
        types.insert(row.flowType);
        currencies.insert(QString::fromStdString(row.currency).trimmed().toUpper());
        markets.insert(QString::fromStdString(row.marketCode));
        amounts.insert(QString::fromStdString(row.amount));
        dates.insert(QString::fromStdString(row.tradeDate));
        // The first ten characters hold the day: "2024-05-06 09:30:00" gives "2024-05-06". A month
        // such as "2024-03" gives no valid date and is left out of the search for the oldest.
        const QDate day = QDate::fromString(QString::fromStdString(row.tradeDate).left(10), Qt::ISODate);
        if (day.isValid())
            oldest = std::min(oldest, day);
        EXPECT_FALSE(row.currency.empty()) << "a movement without a currency takes its day's";
    }
    EXPECT_EQ(types, QSet<int>({10, 6, 4, 5, 2, 3, 9, 8, 7, 22, 32, 11, 30, 40, 31, 1}));
    EXPECT_EQ(currencies, QSet<QString>({"HKD", "USD", "CNH", "EUR", "GBP"}));
    for (const char *market : {"HK", "US", "SH", "SZ", "BJ", "SG"})
        EXPECT_TRUE(markets.contains(QLatin1String(market))) << market;
    EXPECT_TRUE(amounts.contains("-0.00"));
    EXPECT_TRUE(amounts.contains(""));
    EXPECT_TRUE(amounts.contains("1234.5")) << "a number in the reply reads as its text";
    EXPECT_TRUE(dates.contains("2024-03"));
    // The request starts at 2012-01-01, so some row has to fall within the first seven days, or
    // the reply was cut short.
    EXPECT_LT(oldest, QDate(2012, 1, 8));

    // The type list: the codes of the table with both names, and the extra currencies.
    store.fetchOptionLists();
    ASSERT_TRUE(waitFor([&] { return !store.flowTypes().empty(); }, 40000));
    QList<int> codes;
    for (const ZRCashFlowTypeItem &type : store.flowTypes()) {
        codes << type.flowTypeId;
        EXPECT_FALSE(type.flowTypeNameCn.empty());
        EXPECT_FALSE(type.flowTypeNameTc.empty());
    }
    // Unlike the sets above, a list comparison also fixes the order and allows no duplicates.
    EXPECT_EQ(codes, QList<int>({100, 110, 120, 130, 140, 150, 160, 170, 180, 190, 200, 210, 220, 230, 240, 900}));
    const std::vector<std::string> &extra = store.currencies();
    // No row carries JPY, as the exact currency set above shows, so it can only come from the
    // option lists.
    EXPECT_NE(std::find(extra.begin(), extra.end(), "JPY"), extra.end());

    // Every type code keeps its own rows, answered locally.
    for (const int code : codes) {
        // A fresh filter object for each code leaves the type as the only condition.
        ZRCashFlowFilters filters;
        filters.flowType = code;
        store.setFilters(filters);
        // Without this check an empty result would pass, since the loop below would have nothing
        // to compare.
        EXPECT_FALSE(store.rows().isEmpty()) << code;
        // Filter codes and row types are numbered differently, so the code is translated before
        // comparing; every listed code needs such a row type.
        for (const ZRCashFlowItem &row : store.rows())
            ASSERT_EQ(row.flowType, *zrCashFlowRowTypeOf(code)) << code;
    }
    EXPECT_EQ(gateway.calls("/portfolio/v6/CashFlow").size(), 1);

    // A fill booked by the brokerage shows after the next refresh.
    store.setFilters(ZRCashFlowFilters());
    const QJsonObject order{{"orderId", "8800000000000000099"}, {"direction", 1},       {"currency", "HKD"},
                            {"stockCode", "00700"},             {"marketCode", "HK"},   {"name", "腾讯控股"}};
    gateway.withBrokerage([&order](ZRTestBrokerage &b) {
        // One second ahead of now makes the fill the latest movement, so it is expected as the
        // first row. Direction 1 takes money out: 100 x 385.2 gives -38520.00.
        b.portfolio(kDemo).bookFill(order, "100", "385.2", QDateTime::currentDateTime().addSecs(1));
    });
    store.refresh();
    // The state may still read loaded from the first request, so the wait also asks for the second
    // call.
    ASSERT_TRUE(waitFor([&] { return gateway.calls("/portfolio/v6/CashFlow").size() == 2 && answered(store); }, 60000));
    ASSERT_FALSE(store.rows().isEmpty());
    const ZRCashFlowItem &newest = store.rows().first();
    EXPECT_EQ(newest.amount, "-38520.00");
    EXPECT_EQ(newest.currency, "HKD");
    EXPECT_EQ(newest.stockCode, "00700");
    EXPECT_EQ(newest.flowType, 10);
}

TEST(CashFlowHistory, AFillIsBookedInHundredths)
{
    struct Case
    {
        int direction;
        const char *quantity;
        const char *price;
        const char *amount;
    };
    // Direction 1 is negative and 2 positive. 0.5 x 12.345 = 6.1725 becomes -6.17, and 3 x 0.125 =
    // 0.375 becomes 0.38. 0.004 rounds to zero and loses its minus sign, and a quantity that is no
    // number books 0.00.
    const Case cases[] = {
        {1, "100", "385.2", "-38520.00"}, {2, "100", "385.2", "38520.00"}, {1, "0.5", "12.345", "-6.17"},
        {2, "3", "0.125", "0.38"},        {1, "1", "0.004", "0.00"},      {2, "x", "1", "0.00"},
    };
    for (const Case &c : cases) {
        const QJsonObject movement = ZRTestCashFlowHistory::fillMovement(
            {{"direction", c.direction}, {"currency", "USD"}, {"stockCode", "AAPL"}, {"marketCode", "US"}},
            QLatin1String(c.quantity), QLatin1String(c.price),
            QDateTime(QDate(2026, 1, 2), QTime(9, 30), QTimeZone("America/New_York")), 7);
        EXPECT_EQ(movement.value("amount").toString(), QLatin1String(c.amount)) << c.quantity << " x " << c.price;
        // On its market's clock, whatever the machine's.
        EXPECT_EQ(movement.value("tradeDate").toString(), QStringLiteral("2026-01-02 09:30:00"));
        EXPECT_EQ(movement.value("flowType").toInt(), 10);
    }
    // The same seed and day give the same history.
    EXPECT_EQ(ZRTestCashFlowHistory::generate(5, QDate(2026, 1, 2), "S"),
              ZRTestCashFlowHistory::generate(5, QDate(2026, 1, 2), "S"));
}
