#pragma once

// Quotes of one security per trading phase and per related listing, as the
// quote services cache them per code.

#include "ZRBizData/ZRBizDataGlobal.h"
#include "ZRBizData/Quote/Model/ZRSessionQuote.h"

#include <QJsonObject>
#include <QString>

struct ZRBIZDATA_EXPORT ZRQuoteSessionSlice {
    // The members of the object a slice reads, one bit each.
    enum Member : quint8 {
        kMktStatus = 0x01,
        kPower = 0x02,
        kPrepost = 0x04,
        kNightQuote = 0x08,
        kAdrQuote = 0x10,
        kAhQuote = 0x20,
        kDualCounterQuote = 0x40,
    };

    QString mktStatus;
    qint32 power = 0;
    ZRSessionQuote prepost;
    ZRSessionQuote nightQuote;
    ZRSessionQuote adrQuote;
    ZRSessionQuote ahQuote;
    ZRSessionQuote dualCounterQuote;
    // Which members the objects read so far named; the slice keeps no
    // object of its own.
    quint8 members = 0;
    // Read from an object with any member at all (the quote's other members count).
    bool fromObject = false;

    static ZRQuoteSessionSlice fromJson(const QJsonObject &o);
    // Nothing read yet, or only empty objects.
    bool isEmpty() const { return !fromObject; }
    // A newer slice laid over this one as its object would be over this
    // one's: the members it names replace these, and a market status it
    // lacks is taken away. An empty side leaves the newer slice.
    void mergeIn(const ZRQuoteSessionSlice &newer);

    friend bool operator==(const ZRQuoteSessionSlice &, const ZRQuoteSessionSlice &) = default;
};
