#pragma once

#include "ZRQuote/ZRQuoteGlobal.h"

#include <QString>

class QWidget;

// Posts message 518 for the code, with the feedback context of the widget's
// window, so the host's answer to the request lands there.
ZRQUOTE_EXPORT void zrPostTradeRequest(const QString &code, QWidget *origin);
