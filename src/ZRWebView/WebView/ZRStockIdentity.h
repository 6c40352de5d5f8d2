#pragma once

#include "ZRWebView/ZRWebViewGlobal.h"

#include <QString>

// A security as platform pages name it ("hk00700"): a two-letter market
// prefix, any letter case, then the code; white space around it is ignored.
struct ZRWEBVIEW_EXPORT ZRStockIdentity
{
    enum class Status {
        Invalid,           // two characters or fewer once trimmed
        UnsupportedMarket, // a market the watch list does not take
        Usable,            // "hk" or "us"
    };
    // Market kinds of the prefixes.
    enum MarketKind { kOther = 0, kHk = 1, kUs = 2, kSh = 3, kSz = 4, kBj = 5 };

    Status status = Status::Invalid;
    QString market; // lower case; empty when invalid
    QString code;

    static ZRStockIdentity parse(const QString &stockId);
    static MarketKind marketKind(const QString &market);
};
