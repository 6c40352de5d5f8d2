/*
 * Checks how the outcome of an order write becomes a receipt for the user, and how an order
 * request becomes the parameters that go out. The failure table covers the choice among a fixed
 * text for known codes, the server's tips, the raw message and a general text, with the log line
 * that records the choice. The later tests cover the filter for diagnostic texts, the receipts
 * made without a server error, and the create and modify parameters.
 */
#include "ZRBizData/Trade/Order/ZROrderReceiptMapper.h"

#include "common/ZRTestLogCapture.h"

#include <gtest/gtest.h>

namespace {

using Mapper = ZROrderReceiptMapper;

TEST(OrderReceipt, FailureMappingTable)
{
    struct Case
    {
        int32_t code;
        const char *raw;
        const char *tips;
        int32_t action;
        const char *message;
        // A part of the log line that tells which source the message came from.
        const char *logged;
    };
    // A mapped code wins even over given tips, as the first row shows. Otherwise tips come first
    // (300402), then the raw text if it is fit for users (300401), then the general text (300400).
    // The action is chosen apart from the message: 300400 shows only the general text, yet its
    // action is 4.
    const Case cases[] = {
        {100030, "code=100030 session", "服务器自己的提示", 1, "交易会话已失效，请重新登录交易", "mapped code=100030"},
        {100032, "", "", 1, "交易会话已失效，请重新登录交易", "mapped code=100032"},
        {210013, "", "tips", 2, "您没有衍生品权限，无法交易该产品", "mapped code=210013"},
        {100013, "", "", 0, "交易时段参数非法（仅支持盘前+盘中+盘后）", "mapped code=100013"},
        {300400, "code=300400 Insufficient purchasing power", "", 4, "下单失败", "no user-facing text"},
        {300401, "The order price is invalid", "", 3, "The order price is invalid", "source=message"},
        {0, "bad price", "", 5, "bad price", "source=message"},
        {300402, "code=300402 x", "可用资金不足", 0, "可用资金不足", "source=tips"},
        {300403, "Quantity too small", "", 4, "Quantity too small", "source=message"},
        {300404, "{\"raw\":1}", "", 0, "下单失败", "no user-facing text"},
    };
    for (const Case &c : cases) {
        // A new capture for each row, so that a line logged for an earlier row cannot satisfy the
        // check.
        ZRTestLogCapture log;
        const ZROrderReceipt r = Mapper::makeFailure(c.code, c.raw, c.tips, 7);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.rawCode, c.code);
        EXPECT_EQ(r.action, c.action) << c.code;
        EXPECT_EQ(r.message, c.message) << c.code;
        EXPECT_EQ(r.tipsType, 7);
        EXPECT_TRUE(r.orderId.empty());
        EXPECT_TRUE(log.contains(c.logged)) << log.dump();
    }
}

TEST(OrderReceipt, DiagnosticTextsTable)
{
    // Texts that look like codes, JSON or transport errors are turned into an empty text, and some
    // of them differ in letter case. The word "json" alone is not enough, as the last sentence in
    // the next list passes.
    for (const char *diag : {"code=1 x", "JSON broken", "HTTP 500", "curl: (7)", "SSL handshake", "{\"a\":1}", "[1]",
                             "reply parse error", "Parse Failed here", "invalid JSON body", "request TIMEOUT"})
        EXPECT_EQ(Mapper::userFacingText(diag), "") << diag;
    for (const char *plain : {"Price out of range", "委托数量有误", "A json-free sentence"})
        EXPECT_EQ(Mapper::userFacingText(plain), plain);
    EXPECT_EQ(Mapper::userFacingText(""), "");
}

TEST(OrderReceipt, SuccessLocalAndSession)
{
    // With no text given, a success gets the standard one. The cancel text two checks below shows
    // that a given text replaces it.
    const ZROrderReceipt ok = Mapper::makeSuccess(0, "", "");
    EXPECT_TRUE(ok.ok);
    EXPECT_EQ(ok.message, "委托已提交");
    EXPECT_EQ(ok.orderId, "");
    EXPECT_EQ(Mapper::makeSuccess(0, "42", "撤单申请已提交").message, "撤单申请已提交");
    const ZROrderReceipt local = Mapper::makeLocalFailure("");
    EXPECT_FALSE(local.ok);
    EXPECT_EQ(local.message, "下单失败");
    EXPECT_EQ(local.action, 0);
    EXPECT_EQ(local.rawCode, 0);
    const ZROrderReceipt lost = Mapper::makeSessionExpired();
    // A lost session asks for a new login, so the caller can react to the action without comparing
    // message texts.
    EXPECT_EQ(lost.action, int32_t(EnZRReceiptAction::Relogin));
    EXPECT_EQ(lost.message, "交易会话已失效，请重新登录交易");
}

ZROrderRequest order(const char *market, const char *code, int type, const char *price, int tif = 0)
{
    ZROrderRequest r;
    r.marketCode = market;
    r.stockCode = code;
    r.orderType = type;
    r.price = price;
    r.quantity = "100";
    r.direction = 1;
    r.currency = "HKD";
    r.timeInForce = tif;
    return r;
}

TEST(OrderReceipt, WriteParameters)
{
    // For order type 2 the price goes out as "0" although the request says 385.2, and the time in
    // force of 5 is left out for this market.
    QJsonObject p = zrOrderCreateParams(order("hk", "00700", 2, "385.2", 5));
    EXPECT_EQ(p.value("price").toString(), "0");
    EXPECT_EQ(p.value("productType").toInt(), 5);
    EXPECT_FALSE(p.contains("timeInForce"));
    EXPECT_FALSE(p.contains("applyAccountId"));
    EXPECT_EQ(p.value("marketCode").toString(), "hk");

    ZROrderRequest us = order("US", "AAPL", 3, "190.5", 0);
    // A time in force of 0 is not sent at all, and neither is an empty applyAccountId. Both keys
    // appear only once they are set below.
    EXPECT_FALSE(zrOrderCreateParams(us).contains("timeInForce"));
    us.timeInForce = 4;
    us.applyAccountId = "S-1";
    p = zrOrderCreateParams(us);
    EXPECT_EQ(p.value("timeInForce").toInt(), 4);
    EXPECT_EQ(p.value("productType").toInt(), 6);
    EXPECT_EQ(p.value("marketCode").toString(), "us");
    EXPECT_EQ(p.value("applyAccountId").toString(), "S-1");
    EXPECT_EQ(p.value("price").toString(), "190.5");
    // The order type can overrule the request: type 9 gives 0 even in a market where the 4 would
    // otherwise be sent.
    EXPECT_EQ(zrOrderWireTimeInForce(order("us", "AAPL", 9, "", 4)), 0);

    // The market "A" is resolved with the help of the stock code, here 600519 to "sh". An unknown
    // market, below, is only put in lower case and gets no productType.
    p = zrOrderCreateParams(order("A", "600519", 3, "1700"));
    EXPECT_EQ(p.value("marketCode").toString(), "sh");
    EXPECT_EQ(p.value("productType").toInt(), 7);
    p = zrOrderCreateParams(order("XX", "1", 3, "1"));
    EXPECT_EQ(p.value("marketCode").toString(), "xx");
    EXPECT_FALSE(p.contains("productType"));

    ZROrderRequest modify = us;
    modify.orderId = "8800000000000000001";
    p = zrOrderModifyParams(modify);
    // The id travels as a string. As a JSON number, 8800000000000000001 would exceed what a double
    // holds exactly.
    EXPECT_EQ(p.value("orderId").toString(), "8800000000000000001");
    EXPECT_EQ(p.value("modifyType").toInt(), 1);
    EXPECT_EQ(p.value("timeInForce").toInt(), 4);
    // A modification is tied to its order by the id, so the fields that cannot change are not
    // sent.
    for (const char *absent : {"orderType", "direction", "marketCode", "stockCode"})
        EXPECT_FALSE(p.contains(absent)) << absent;
}

} // namespace
