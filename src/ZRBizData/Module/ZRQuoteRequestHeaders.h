#pragma once

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QMap>
#include <QString>

#include <string>

struct ZRLoginResultData;

// The headers the quote data service presents on its push handshake and its
// HTTP requests for a login session and its quote permission token
// (session3; empty: no quote permission).
ZRBIZDATA_EXPORT QMap<QString, QString> zrQuoteRequestHeaders(const ZRLoginResultData &session,
                                                               const std::string &session3);
