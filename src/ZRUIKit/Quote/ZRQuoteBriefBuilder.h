#pragma once

// Turns one security's market data into the brief card's snapshot of final
// display texts. Keeps no state: every field is recomputed from the inputs;
// bad server values end as "--", an empty text or a hidden block.
#include "ZRUIKit/Quote/ZRQuoteBriefHelpers.h"
#include "ZRUIKit/Quote/ZRQuoteBriefSnapshot.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QList>
#include <QString>

#include <optional>
#include <string>

struct ZRQuoteLabel;
struct ZRQuoteSessionSlice;
struct ZRQuoteTick;

// What the data provider decides about the status line.
struct ZRQuoteBriefStatusInput {
    QString statusOverride;
    QString statusFallback;
    qint64 date = 0; // yyyyMMdd
    qint64 time = 0; // HHmmss or HHmmssSSS
    bool showTime = false; // the provider wants the date and time
};

enum EnZRQuoteZone : int {
    kZRQuoteZoneNone = 0,
    kZRQuoteZoneUsEastern = 1,
    kZRQuoteZoneHongKong = 2, // also mainland codes
};

struct ZRQuoteBriefStatusLine {
    QString text;
    unsigned textId = 0;
    bool normalTrading = false;
    bool timeExpected = false; // the line waits for a date and time
    QString dateText; // "MM/dd"
    QString timeText; // "HH:mm:ss"
    int zone = kZRQuoteZoneNone;
    bool delayed = false;
};

// A date and time with the milliseconds flag they are read with.
struct ZRQuoteBriefStampInput {
    qint64 date = 0;
    qint64 time = 0;
    bool milliseconds = false;
};

// Prices in units of 10^-power of their own; percents as percent.
struct ZRQuoteBriefRelations {
    bool hasAdr = false;
    qint64 adrPrice = 0;
    qint64 adrChange = 0;
    int adrPower = 0;
    bool hasDiff = false;
    qint64 diff = 0;
    double diffPercent = 0;
    int diffPower = 0;
    bool hasDual = false;
    QString dualName;
    qint64 dualPrice = 0;
    qint64 dualChange = 0;
    double dualChangePercent = 0;
    int dualPower = 0;
};

ZRUIKIT_EXPORT ZRQuoteBriefSnapshot buildBriefSnapshot(const ZRQuoteTick &quote, const ZRQuoteSessionSlice &slice,
                                                       const ZRQuoteLabel &label, bool labelReady,
                                                       const ZRQuoteBriefStatusInput &status,
                                                       const std::optional<std::string> &upstream,
                                                       const ZRQuoteBriefForex &rates);

ZRUIKIT_EXPORT ZRQuoteBriefStatusLine statusLineOf(const ZRQuoteTick &quote, const ZRQuoteSessionSlice &slice,
                                                   const ZRQuoteBriefStatusInput &status);
// Leaves the status line alone while it waits for a time.
ZRUIKIT_EXPORT void applyStatusLine(ZRQuoteBriefSnapshot &snapshot, const ZRQuoteBriefStatusLine &line,
                                    const ZRQuoteLabel &label, bool labelReady);
// The text id of a trade status other than normal trading, else 0.
ZRUIKIT_EXPORT unsigned tradeStatusTextId(int tradeStatus);
ZRUIKIT_EXPORT int quoteZoneOfCode(const QString &code);
// The quote's own stamp, or for US codes in an extended session that
// session's stamp when it is valid.
ZRUIKIT_EXPORT ZRQuoteBriefStampInput sessionStampOf(const ZRQuoteTick &quote, const ZRQuoteSessionSlice &slice);
// The ADR compared with the share in the share's currency, at the rate
// between the two (one share an ADR); no comparison without that rate.
ZRUIKIT_EXPORT ZRQuoteBriefRelations relationsOf(const ZRQuoteTick &quote, const ZRQuoteSessionSlice &slice,
                                                 const ZRQuoteBriefForex &rates);
// The home-currency row and one per other currency; none unless both rates
// are known.
ZRUIKIT_EXPORT QList<ZRQuoteBriefMarketCapRow> marketCapRowsOf(const ZRQuoteTick &quote, const QString &code,
                                                               const ZRQuoteBriefForex &rates);
