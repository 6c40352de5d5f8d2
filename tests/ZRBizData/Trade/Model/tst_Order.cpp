/*
 * Checks how JSON order records turn into ZROrder values, how pages of them are read, and how
 * trade time texts become epoch milliseconds. The order tests push literal JSON through read() and
 * compare single fields, while expected instants come from wallIn(), which asks Qt's named time
 * zones instead of the code under test. The time tests share a fixture that first moves the
 * process to a zone unlike the markets', so a conversion that falls back to the machine's zone
 * gives a visibly wrong instant.
 */
#include "ZRBizData/Trade/Model/ZRListBase.h"
#include "ZRBizData/Trade/Model/ZROrder.h"
#include "ZRBizData/Trade/Model/ZRTradeTime.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// Qt returns an empty object for text that is not a JSON object, so a typo in a literal shows up
// as default field values and not as a parse error.
ZROrder read(const char *json)
{
    return zrReadOrder(QJsonDocument::fromJson(json).object());
}

// The zone is an IANA id such as Asia/Hong_Kong, so the machine's time zone database must know it.
qint64 wallIn(const char *zone, int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone(zone)).toMSecsSinceEpoch();
}

// One record mixes numbers and numeric texts on purpose, since both forms must land in the same
// typed fields.
TEST(Order, FullRecord)
{
    const ZROrder o = read(R"({
        "orderId": 9007199254740993, "orderNumber": "N1", "counterOrderId": 77, "requestId": "r-1",
        "orderType": 2, "direction": "1", "marketCode": "HK", "stockCode": "00700", "name": "", "stockName": "腾讯控股",
        "currency": "HKD", "price": 1e-7, "quantity": 0.123456, "quantityOnway": "100", "filledQuantity": 100,
        "filledPrice": 385.2, "filledTime": "2024-03-08 09:31:00", "filledAmount": 1234567.5, "orderAmount": "38520.00",
        "averageCost": 1234567.5, "lastPrice": 1234567.89, "orderStatus": 20.9,
        "submittedTime": "2024-03-08 09:30:00", "timeZone": "HKT",
        "applyAccountId": "S01", "clientId": "9007199254740993", "accountId": 9007199254740995,
        "expType": 1, "timeInForce": 3, "productType": 1, "canCancel": 0, "isOpenOrder": 1, "source": 2,
        "spreadCode": 4, "power": 3, "expiry": "20240628", "strike": 1234567.5, "right": "C", "combosType": "S",
        "transactionList": [1, {"filledPrice": 3}, {"currency": "HKD", "filledPrice": "385.2", "filledQuantity": 0.000001,
                            "filledTime": 20240308}],
        "combosName": "straddle", "feeStatus": 2,
        "feeDetail": {"commissionCharge": 15, "platformFee": "15.00", "TAF": 1e-7, "total": 1234567.5},
        "refundedFeeDetail": {"refundedTotal": " 1.20 ", "refundedCommission": 1.5},
        "noloadCoupon": {"noloadType": "2", "range": 3, "type": 9}
    })");
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so this passes only if the id
    // never goes through floating point.
    EXPECT_EQ(o.orderId, "9007199254740993");
    EXPECT_EQ(o.counterOrderId, "77");
    EXPECT_EQ(o.direction, 1);
    // The record sends an empty "name", and an empty name gives way to "stockName".
    EXPECT_EQ(o.name, "腾讯控股");
    EXPECT_EQ(o.price, "0.0000001");
    // A quantity sent as a number is rounded to five decimals: 0.123456 becomes 0.12346. Prices
    // keep their digits, as 1e-7 above shows.
    EXPECT_EQ(o.quantity, "0.12346");
    EXPECT_EQ(o.filledQuantity, "100");
    EXPECT_EQ(o.filledPrice, "385.2");
    EXPECT_EQ(o.filledAmount, "1234567.5");
    EXPECT_EQ(o.averageCost, "1234567.5");
    EXPECT_EQ(o.lastPrice, "1234567.89");
    EXPECT_EQ(o.strike, "1234567.5");
    // A fractional status is cut, not rounded: 20.9 gives 20.
    EXPECT_EQ(o.orderStatus, 20);
    EXPECT_EQ(o.submittedTimeMs, wallIn("Asia/Hong_Kong", 2024, 3, 8, 9, 30, 0));
    // The value arrives under the key "applyAccountId" but is kept in subAccountId.
    EXPECT_EQ(o.subAccountId, "S01");
    EXPECT_EQ(o.clientId, 9007199254740993LL);
    EXPECT_EQ(o.accountId, 9007199254740995LL);
    EXPECT_EQ(o.canCancel, 0);
    // canCancel was sent as 0, which equals the value of an unset field, so the has-flag is what
    // tells "sent as 0" from "not sent". canModify is absent from the record and its flag stays
    // false.
    EXPECT_TRUE(o.hasCanCancel);
    EXPECT_FALSE(o.hasCanModify);
    // The array has three elements, but the leading 1 is not an object and is dropped. Indexes
    // here therefore do not match those of the reply.
    ASSERT_EQ(o.transactionList.size(), 2u);
    EXPECT_EQ(o.transactionList[0].filledPrice, "3");
    EXPECT_EQ(o.transactionList[0].currency, "");
    EXPECT_EQ(o.transactionList[0].filledQuantity, "");
    // 0.000001 rounds to "0" at five decimals, while the quantity missing from the entry before
    // stays empty. The two must not be confused.
    EXPECT_EQ(o.transactionList[1].filledQuantity, "0");
    EXPECT_EQ(o.transactionList[1].filledTime, "20240308");
    EXPECT_EQ(o.feeDetail.commissionCharge, "15");
    EXPECT_EQ(o.feeDetail.TAF, "0.0000001");
    EXPECT_EQ(o.feeDetail.total, "1234567.5");
    EXPECT_TRUE(o.hasRefundedFeeDetail);
    // The blanks around the sent " 1.20 " are removed, but its trailing zero stays, so the text is
    // trimmed and not reformatted as a number.
    EXPECT_EQ(o.refundedTotal, "1.20");
    EXPECT_EQ(o.refundedCommission, "1.5");
    EXPECT_EQ(o.refundedPlatformFee, "");
    EXPECT_TRUE(o.hasNoloadCoupon);
    EXPECT_EQ(o.noloadCoupon.noloadType, 2);
    EXPECT_EQ(o.noloadCoupon.range, 3);
}

TEST(Order, EdgeCases)
{
    // The timestamp is in seconds and is multiplied by 1000. It is enough by itself, so the
    // unreadable time text beside it does no harm.
    EXPECT_EQ(read(R"({"submittedTimestamp": 1709861400, "submittedTime": "garbage"})").submittedTimeMs,
              1709861400000LL);
    // A "T" between date and time is not accepted: the instant stays 0, but the text itself is
    // still kept for display.
    const ZROrder noBlank = read(R"({"submittedTime": "2024-03-08T09:30:00", "timeZone": "EST"})");
    EXPECT_EQ(noBlank.submittedTimeMs, 0);
    EXPECT_EQ(noBlank.submittedTime, "2024-03-08T09:30:00");
    // "submittedDateTime" is a second key for the same time, read with the same zone rules.
    EXPECT_EQ(read(R"({"submittedDateTime": "2024-03-08 09:30:00", "timeZone": "CST"})").submittedTimeMs,
              wallIn("Asia/Shanghai", 2024, 3, 8, 9, 30, 0));
    EXPECT_EQ(read(R"({"name": "", "stockName": "ABC"})").name, "ABC");
    EXPECT_EQ(read(R"({})").name, "");
    const ZROrder noFlags = read(R"({"canCancel": "1"})");
    EXPECT_EQ(noFlags.canCancel, 1);
    EXPECT_TRUE(noFlags.hasCanCancel);
    EXPECT_FALSE(read("{}").hasCanCancel);
    EXPECT_EQ(read(R"({"price": 12.5})").price, "12.5");
    EXPECT_EQ(read(R"({"price": "12.50"})").price, "12.50");
    EXPECT_EQ(read(R"({"quantity": 100})").quantity, "100");
    EXPECT_EQ(read(R"({"quantity": 0.000001})").quantity, "0");
    EXPECT_EQ(read(R"({"orderStatus": "x"})").orderStatus, 0);
    EXPECT_TRUE(read(R"({"feeDetail": "x"})").feeDetail.total.empty());
    // An empty object still counts as a refund that was sent, so the flag is set although each
    // amount is empty. A value of another kind, like the 5 for the coupon below, does not set its
    // flag.
    const ZROrder emptyRefund = read(R"({"refundedFeeDetail": {}})");
    EXPECT_TRUE(emptyRefund.hasRefundedFeeDetail);
    EXPECT_TRUE(emptyRefund.refundedTotal.empty());
    EXPECT_FALSE(read(R"({"noloadCoupon": 5})").hasNoloadCoupon);
}

TEST(Order, PageReader)
{
    ZRListBase<ZROrder> page;
    zrParseListBase(QJsonDocument::fromJson(R"({"start": "20", "count": 20.9, "total": "x",
                                                "list": [{"orderId": "1"}, 5, {"orderId": "3"}]})")
                        .object(),
                    page, &zrReadOrder);
    EXPECT_EQ(page.start, 20);
    EXPECT_EQ(page.count, 20);
    EXPECT_EQ(page.total, 0);
    // Unlike the transaction list, a page keeps a place for an element that is not an object: the
    // 5 becomes a default order with an empty id, so the third order stays at index 2.
    ASSERT_EQ(page.list.size(), 3u);
    EXPECT_EQ(page.list[1].orderId, "");
    EXPECT_EQ(page.list[2].orderId, "3");

    ZRListBase<ZROrder> noList;
    zrParseListBase(QJsonDocument::fromJson(R"({"start": -5, "total": 7})").object(), noList, &zrReadOrder);
    // A negative start is passed on as sent, without being raised to 0.
    EXPECT_EQ(noList.start, -5);
    EXPECT_EQ(noList.total, 7);
    EXPECT_TRUE(noList.list.empty());
}

// Market times read in the market's zone whatever the machine's zone is.
class TradeTime : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A zone far from every market's, set before the first conversion of this process.
        qputenv("TZ", "America/Los_Angeles");
        // The C library keeps the zone it has already read, so the changed TZ variable takes
        // effect only after this call.
        tzset();
    }
};

TEST_F(TradeTime, MarketZones)
{
    struct Case
    {
        const char *code;
        const char *zone;
    };
    // EST and EDT both name New York, not a fixed offset. The July time below marked EST is
    // therefore read at UTC-4, and the March one, two days before the change, at UTC-5.
    for (const Case &c : {Case{"EST", "America/New_York"}, Case{"EDT", "America/New_York"},
                          Case{"CST", "Asia/Shanghai"}, Case{"HKT", "Asia/Hong_Kong"}}) {
        EXPECT_EQ(zrTradeTimeToEpochMs("2024-03-08 09:30:00", c.code), wallIn(c.zone, 2024, 3, 8, 9, 30, 0)) << c.code;
        // The blanks around this text also check that the time is trimmed before it is parsed.
        EXPECT_EQ(zrTradeTimeToEpochMs(" 2024-07-08 16:00:00 ", c.code), wallIn(c.zone, 2024, 7, 8, 16, 0, 0))
            << c.code;
    }
    // HKT is UTC+8 all year: 09:30 is 01:30 UTC.
    EXPECT_EQ(zrTradeTimeToEpochMs("2024-03-08 09:30:00", "HKT"),
              QDateTime(QDate(2024, 3, 8), QTime(1, 30), Qt::UTC).toMSecsSinceEpoch());
    // Unknown codes read in the machine's zone; codes are case-sensitive.
    EXPECT_EQ(zrTradeTimeToEpochMs("2024-03-08 09:30:00", "est"), wallIn("America/Los_Angeles", 2024, 3, 8, 9, 30, 0));
    EXPECT_EQ(zrTradeTimeToEpochMs("2024-03-08 09:30:00", ""), wallIn("America/Los_Angeles", 2024, 3, 8, 9, 30, 0));
}

TEST_F(TradeTime, UnparsableTexts)
{
    // Each text breaks the fixed "yyyy-MM-dd HH:mm:ss" shape or the calendar: a missing part, a
    // wrong separator, 30 February, hour 25, a sign or letter among the digits, year 0, or a month
    // of one digit. The result is 0 for each one, never a partly read time.
    for (const char *text : {"", "2024-03-08", "2024-03-08T09:30:00", "2024-02-30 09:30:00", "2024-03-08 25:00:00",
                             "x y", "2024-03-08 09:30", "-024-03-08 09:30:00", "2024-03-08 09:3x:00",
                             "0000-01-01 00:00:00", "2024-3-8 09:30:00"})
        EXPECT_EQ(zrTradeTimeToEpochMs(text, "HKT"), 0) << text;
}

// Expected values are written in UTC here, because wallIn() would leave the choice for a skipped
// or repeated hour to Qt and so could not pin it down.
TEST_F(TradeTime, DaylightSavingChanges)
{
    // 2024-03-10 02:30 does not exist in New York: read with the offset before (EST, -5).
    EXPECT_EQ(zrTradeTimeToEpochMs("2024-03-10 02:30:00", "EST"),
              QDateTime(QDate(2024, 3, 10), QTime(7, 30), Qt::UTC).toMSecsSinceEpoch());
    // 2024-11-03 01:30 occurs twice: the first (EDT, -4).
    EXPECT_EQ(zrTradeTimeToEpochMs("2024-11-03 01:30:00", "EST"),
              QDateTime(QDate(2024, 11, 3), QTime(5, 30), Qt::UTC).toMSecsSinceEpoch());
}

} // namespace
