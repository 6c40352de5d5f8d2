#pragma once

#include "ZRWebView/IZRWebViewModule.h"
#include "ZRWebView/ZRWebViewGlobal.h"

#include <QJsonObject>
#include <QString>

// What a captcha page's report (the parameters of "command_captcha_result")
// means: a ticket with its random string, an empty report, or nothing usable.
struct ZRWEBVIEW_EXPORT ZRCaptchaReport
{
    EnZRCaptchaResult result = kZRCaptchaClosed;
    QString text; // "<ticket> <randstr>" when solved, else empty

    // The first rule that applies:
    // 1. "ticket" and "randstr" of the parameters, 2. of their "data" object;
    // 3. else the first non-empty string of "payload", "result", "value",
    //    "data"; none: closed when "data" holds nothing and neither "ticket"
    //    nor "randstr" is present, else no ticket;
    // 4. a string beginning with "{" read as an object: its ticket, or that of its "data";
    // 5. a string mentioning "error" (any case): no ticket;
    // 6. two or more words: the first two, joined by one space; else no ticket.
    static ZRCaptchaReport evaluate(const QJsonObject &params);
    // "<ticket> <randstr>" of an object when both are non-empty strings, else empty.
    static QString ticketText(const QJsonObject &object);
};
