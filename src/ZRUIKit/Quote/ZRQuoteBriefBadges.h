#pragma once

// The badges under the brief card's price: market and exchange, quote level
// or delay, Stock Connect, US night and fractional trading, margin, regular
// investment, short selling, grey market, share structure, profitability.
#include "ZRUIKit/Quote/ZRQuoteBriefSnapshot.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QList>
#include <QString>

#include <optional>
#include <string>

struct ZRQuoteLabel;
struct ZRQuoteTick;

enum EnZRBriefBadgeKind : int {
    kZRBadgeMarket = 0,
    kZRBadgeDelayed = 1,
    kZRBadgeLevel1 = 2,
    kZRBadgeLevel2 = 3,
    kZRBadgeConnect = 4,
    kZRBadgeMargin = 5,
    kZRBadgeNight = 6,
    kZRBadgeFractional = 7,
    kZRBadgeRegularInvestment = 8,
    kZRBadgeShortSelling = 9,
    kZRBadgeGreyMarket = 10,
    kZRBadgeOneShareClass = 11,
    kZRBadgeProfitable = 12,
    kZRBadgeNotProfitable = 13,
};

struct ZRQuoteBriefBadge {
    int kind = kZRBadgeMarket;
    QString text; // the exchange of the market badge
    QString subText; // the label's security type of the market badge
    int connType = 0;
    bool onlyInstitutional = false;
    std::optional<double> rate; // margin or short reference rate
};

// In display order. Before the label is known only quote-based badges appear.
ZRUIKIT_EXPORT QList<ZRQuoteBriefBadge> badgesOf(const ZRQuoteTick &quote, const ZRQuoteLabel &label,
                                                 bool labelReady, const std::optional<std::string> &upstream);
ZRUIKIT_EXPORT ZRQuoteBriefAttributeSnapshot attributeOfBadge(const ZRQuoteBriefBadge &badge, const QString &code);
// The market's flag badge that shows beside a security: by the code's market
// prefix (a market key such as "hk" alone will do), HK, US or CN for the
// mainland markets (sh, sz, bj, cn, a); empty for any other.
ZRUIKIT_EXPORT QString marketFlagIconOf(const QString &code);
// The exchange's name when known (any case), else the exchange as given.
ZRUIKIT_EXPORT QString exchangeName(const QString &exchange);
// The security type's name when known (any case), else empty.
ZRUIKIT_EXPORT QString securityTypeName(const QString &secuType);
ZRUIKIT_EXPORT QString joinTexts(const QString &first, const QString &second);
// The number with at most two decimals put into the text; empty without one.
ZRUIKIT_EXPORT QString numberText(unsigned textId, std::optional<double> number);
ZRUIKIT_EXPORT bool fractionalTradingSupported(const ZRQuoteTick &quote, const ZRQuoteLabel &label, bool labelReady,
                                               const std::optional<std::string> &upstream);
