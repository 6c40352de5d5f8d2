#pragma once

// The US extended-session blocks of the brief card (pre-market or
// after-hours, and night) and whether the user's channel trades the night
// session.
#include "ZRUIKit/Quote/ZRQuoteBriefSnapshot.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QJsonObject>
#include <QString>

#include <optional>
#include <string>
#include <utility>

struct ZRQuoteLabel;
struct ZRQuoteTick;
struct ZRSessionQuote;

// One block before formatting; prices in units of 10^-power.
struct ZRQuoteBriefSessionQuote {
    bool visible = false;
    bool placeholderMode = false; // announced without trades yet
    QString description;
    unsigned titleId = 0;
    qint64 price = 0;
    qint64 change = 0;
    qint64 high = 0;
    qint64 low = 0;
    qint64 turnover = 0;
    qint64 volume = 0;
    double changePercent = 0; // percent
    int power = 0;
    QString timeText; // "HH:mm" or empty
};

// (after-hours, night) for US stocks and funds by the market session.
ZRUIKIT_EXPORT std::pair<ZRQuoteBriefSessionQuote, ZRQuoteBriefSessionQuote>
sessionBlocksOf(const ZRQuoteTick &quote, bool nightSupported);
ZRUIKIT_EXPORT ZRQuoteBriefSessionQuote sessionQuoteOf(const ZRQuoteTick &quote, const ZRSessionQuote &session,
                                                       unsigned titleId, bool allowPlaceholder);
// "HH:mm" of an HHmmssSSS time; empty when it is no clock time.
ZRUIKIT_EXPORT QString sessionClockText(qint64 qtTime);
ZRUIKIT_EXPORT ZRQuoteBriefSessionSnapshot sessionSnapshotOf(const ZRQuoteBriefSessionQuote &record, int market);
// Upstream "AL" and "BT" (exactly) have flags of their own; anything else
// takes the general flag. The label decides once it carries any of them.
ZRUIKIT_EXPORT bool nightTradingSupported(const ZRQuoteTick &quote, const ZRQuoteLabel &label, bool labelReady,
                                          const std::optional<std::string> &upstream);
ZRUIKIT_EXPORT bool labelHasNightTradingKeys(const QJsonObject &labelJson);
