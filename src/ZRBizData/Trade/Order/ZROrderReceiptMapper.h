#pragma once

// The only producer of order receipts, and the wire parameters of the two
// write commands. Stateless; callable from any thread.

#include "ZRBizData/Order/ZROrderRequest.h"
#include "ZRBizData/Trade/Order/ZROrderReceipt.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>

#include <cstdint>
#include <string>

class ZRBIZDATA_EXPORT ZROrderReceiptMapper
{
public:
    ZROrderReceiptMapper() = delete;

    // An empty message reads "委托已提交".
    static ZROrderReceipt makeSuccess(int32_t rawCode, const std::string &orderId, const std::string &message);
    // Known codes take their fixed text and action; otherwise the tips, else
    // the raw text unless it is diagnostic, else "下单失败", with an action
    // guessed from keywords of the texts.
    static ZROrderReceipt makeFailure(int32_t code, const std::string &rawMessage, const std::string &tips,
                                      int32_t tipsType);
    // A refusal before any server call; an empty text reads "下单失败".
    static ZROrderReceipt makeLocalFailure(const std::string &message);
    static ZROrderReceipt makeSessionExpired();
    // A write or cancellation that got no readable verdict: possibly placed
    // (or in effect). `timedOut`: the answer did not come in time.
    static ZROrderReceipt makeResultUnknown(bool cancel, bool timedOut);
    // The text, or "" when it reads like a diagnostic (JSON, HTTP, time-out...).
    static std::string userFacingText(const std::string &text);
};

// Parameters of "OrderCreate" and "OrderModify" for a request.
ZRBIZDATA_EXPORT QJsonObject zrOrderCreateParams(const ZROrderRequest &request);
ZRBIZDATA_EXPORT QJsonObject zrOrderModifyParams(const ZROrderRequest &request);
// "0" for the order types without a price, else the request's price.
ZRBIZDATA_EXPORT std::string zrOrderWirePrice(const ZROrderRequest &request);
// A US priced order's positive time in force; 0 (none sent) otherwise.
ZRBIZDATA_EXPORT int32_t zrOrderWireTimeInForce(const ZROrderRequest &request);
