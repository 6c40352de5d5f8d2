#pragma once

#include "ZRCore/Network/ZRHttpRequest.h"

#include <QString>

// One "http_request_" call of a page, as the proxy sends it (see
// ZRWebViewBridge::buildHttpRequest).
struct ZRH5ProxyRequest
{
    ZRHttpRequest http;
    QString pageMethod;      // "method" as the page gave it
    QString url;             // the final address, query items included
    bool hooked = false;     // a protection profile: sent through the request hooks
    bool tradeLogin = false; // the path ends with "/uc/v1/TradeLogin"
    bool verifyMode = false; // a trade login whose "params"."mode" is 1
    QString refusal;         // when set nothing is sent and the page gets -1 with this text
};
