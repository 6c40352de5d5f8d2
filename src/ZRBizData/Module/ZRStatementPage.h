#pragma once

#include "ZRBizData/ZRBizDataGlobal.h"

#include <cstdint>
#include <string>

struct ZRUserInfo;

// The US stock-market statement page of the platform's web pages and the
// profile states that depend on it. When the page closes its opener posts
// message 24 with the page URL and an open key that ties it to the login.
namespace ZRStatementPage {

// Lower-case hexadecimal SHA-256 of "<uin>|<session>|<env key>|<h5 base URL>";
// empty when uin is 0 or the session is empty.
ZRBIZDATA_EXPORT std::string openKey(int64_t uin, const std::string &session, const std::string &envKey,
                                     const std::string &h5BaseUrl);

// The page URL names the statement page: path "/pages/agreement.html" with the
// fragment route "/usStockMarket" (a "?" query after it allowed). An absolute
// URL must also have the web pages' scheme and authority exactly.
ZRBIZDATA_EXPORT bool isStatementPage(const std::string &pageUrl, const std::string &h5BaseUrl);

// The US statement is still to take effect: US type 5 or 8 with quotationTag 0.
ZRBIZDATA_EXPORT bool statementPending(const ZRUserInfo &info);
// 4 while the statement is pending, else the US permission type.
ZRBIZDATA_EXPORT int32_t effectiveUsLevel(const ZRUserInfo &info);
// Any market permission type or the effective US level differs: the push
// channel must reconnect to be served at the new levels.
ZRBIZDATA_EXPORT bool quoteLevelsChanged(const ZRUserInfo &before, const ZRUserInfo &after);

} // namespace ZRStatementPage
