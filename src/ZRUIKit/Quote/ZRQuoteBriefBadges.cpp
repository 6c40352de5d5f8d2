/*
 * Turns a quote and its label into a list of badges, and each badge into an icon, a text and a
 * translated tooltip. badgesOf decides which badges apply and stores raw keys and numbers;
 * attributeOfBadge translates them afterwards, so the list itself holds no translated text. Label
 * fields count only once labelReady is set; until then the quote decides alone. The badge kind is
 * also the index into the table of looks, so the two must keep the same order.
 */
#include "ZRUIKit/Quote/ZRQuoteBriefBadges.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/Order/CZRTradeCapability.h"
#include "ZRBizData/Quote/Model/ZRQuoteLabel.h"
#include "ZRBizData/Quote/Model/ZRQuoteTick.h"
#include "ZRUIKit/Quote/ZRQuoteBriefFormat.h"
#include "ZRUIKit/Quote/ZRMarketPrefixText.h"
#include "ZRUIKit/Quote/ZRQuoteBriefSessions.h"
#include "ZRUIKit/Quote/ZRSecurityCodeHelpers.h"

#include <QHash>
#include <QLatin1StringView>

#include <cmath>

namespace {

constexpr unsigned kBriefTextJoin = 31130;
constexpr unsigned kBriefTextOnlyInstitutional = 31134;
constexpr unsigned kBriefTextMarginRate = 31135;
constexpr unsigned kBriefTextShortRate = 31136;
constexpr unsigned kBriefTextMargin = 31051;
constexpr unsigned kBriefTextShortSelling = 31072;
constexpr char kBriefIconColorToken[] = "ct-icon-h2";
constexpr uint8_t kBriefIndexClass = 3;

// The tooltip id is read for kinds without a case of their own in attributeOfBadge; the others
// build their tooltip there.
struct BriefBadgeLook
{
    const char *icon;
    unsigned tooltipId;
};

// By badge kind; the market and Stock Connect tooltips are built apart.
constexpr BriefBadgeLook kBriefBadgeLooks[] = {
    {"", 0},
    {"badge_delay_16.svg", 31129},
    {"badge_level_lv1_16.svg", 31058},
    {"badge_level_lv2_16.svg", 31059},
    {"badge_hk_connect_16.svg", 0},
    {"badge_capability_16.svg", kBriefTextMargin},
    {"badge_night_16.svg", 31055},
    {"badge_odd_lot_16.svg", 31056},
    {"badge_dca_16.svg", 31057},
    {"badge_quote_short_16.svg", kBriefTextShortSelling},
    {"badge_grey_market_16.svg", 31073},
    {"badge_same_rights_16.svg", 31074},
    {"badge_profit_16.svg", 31075},
    {"badge_no_profit_16.svg", 31076},
};

bool briefCodeStarts(const QString &code, const char *prefix)
{
    return code.startsWith(QLatin1StringView(prefix), Qt::CaseInsensitive);
}

// A result of 0 means no text, and badgesOf then leaves the badge out, so a type added here also
// makes its badge appear.
unsigned briefConnectTextId(int connType)
{
    switch (connType) {
    case 1:
        return 31131;
    case 4:
        return 31132;
    case 5:
        return 31133;
    default:
        return 0;
    }
}

QString briefTrIfAny(unsigned id)
{
    return id == 0 ? QString() : IZRLang::tr(id);
}

// A name missing from the table gives 0, which the callers treat as having no translation.
unsigned briefTextIdIn(const QHash<QString, unsigned> &table, const QString &name)
{
    return table.value(name, 0);
}

} // namespace

// A code without a known prefix gets the mainland flag if the trade capability check accepts it,
// otherwise no icon. "sz000001" is settled by its prefix alone.
QString marketFlagIconOf(const QString &code)
{
    const QString market = zrCodeMarket(code);
    if (market == QLatin1String("us"))
        return QStringLiteral("badge_flag_us_16.svg");
    if (market == QLatin1String("hk"))
        return QStringLiteral("badge_flag_hk_16.svg");
    // Every other market a code names is a mainland one; so is the A-share key "a".
    if (!market.isEmpty() || CZRTradeCapability::isMainlandMarket(code.trimmed().toStdString()))
        return QStringLiteral("badge_flag_cn_16.svg");
    return {};
}

QString exchangeName(const QString &exchange)
{
    static const QHash<QString, unsigned> kTable = {
        {QStringLiteral("HKEX"), 31137}, {QStringLiteral("NASDAQ"), 31138}, {QStringLiteral("NYSE"), 31139},
        {QStringLiteral("AMEX"), 31140}, {QStringLiteral("OTC"), 31141},    {QStringLiteral("ARCA"), 31142},
        {QStringLiteral("SSE"), 31143},  {QStringLiteral("SZSE"), 31144},
    };
    // Upper case serves the lookup only: "nasdaq" finds its entry, while an unknown exchange is
    // returned just as it came in.
    const unsigned id = briefTextIdIn(kTable, exchange.toUpper());
    return id == 0 ? exchange : IZRLang::tr(id);
}

QString securityTypeName(const QString &secuType)
{
    static const QHash<QString, unsigned> kTable = {
        {QStringLiteral("stock"), 31145}, {QStringLiteral("cbbc"), 31146},  {QStringLiteral("warrant"), 31147},
        {QStringLiteral("inline"), 31148}, {QStringLiteral("bond"), 31149}, {QStringLiteral("fund"), 31150},
        {QStringLiteral("index"), 31151}, {QStringLiteral("option"), 31152},
    };
    // The table's keys are lower case to match this lookup. An unknown type gives an empty text,
    // and joinTexts then shows the exchange alone.
    return briefTrIfAny(briefTextIdIn(kTable, secuType.toLower()));
}

QString joinTexts(const QString &first, const QString &second)
{
    if (second.isEmpty())
        return first;
    // Passing both parts in one arg call fills the places together, so a "%2" inside the first
    // part is not replaced by the second.
    return IZRLang::tr(kBriefTextJoin).arg(first, second);
}

QString numberText(unsigned textId, std::optional<double> number)
{
    // A missing, infinite or NaN number gives an empty text, which makes joinTexts drop the whole
    // rate part.
    if (!number || !std::isfinite(*number))
        return {};
    QString digits = QString::number(*number, 'f', 2);
    // The decimal point stops this loop, so zeros of the whole part survive: 100 goes from
    // "100.00" to "100." and then "100", and 12.5 ends as "12.5".
    while (digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    if (digits.endsWith(QLatin1Char('.')))
        digits.chop(1);
    return IZRLang::tr(textId).arg(digits);
}

bool fractionalTradingSupported(const ZRQuoteTick &quote, const ZRQuoteLabel &label, bool labelReady,
                                const std::optional<std::string> &upstream)
{
    // The raw data is searched because a false flag alone does not tell whether the label carried
    // it. One of the two keys is enough to take both flags from the label: with just the alpha key
    // present, beta also comes from the label and not from the quote.
    const bool fromLabel = labelReady
        && (label.raw.contains(QLatin1StringView("alphaFractionalTrading"))
            || label.raw.contains(QLatin1StringView("betaFractionalTrading")));
    const bool alpha = fromLabel ? label.alphaFractionalTrading : quote.alphaFractionalTrading;
    const bool beta = fromLabel ? label.betaFractionalTrading : quote.betaFractionalTrading;
    // No upstream is treated like "AL"; a value other than "AL" or "BT" means no fractional
    // trading.
    if (!upstream || *upstream == "AL")
        return alpha;
    if (*upstream == "BT")
        return beta;
    return false;
}

QList<ZRQuoteBriefBadge> badgesOf(const ZRQuoteTick &quote, const ZRQuoteLabel &label, bool labelReady,
                                  const std::optional<std::string> &upstream)
{
    QList<ZRQuoteBriefBadge> badges;
    // The reference returned points into the list and may dangle after the next append, so a badge
    // must be filled in before another is added.
    const auto add = [&badges](int kind) -> ZRQuoteBriefBadge & {
        badges.append(ZRQuoteBriefBadge());
        badges.last().kind = kind;
        return badges.last();
    };

    // The label's exchange wins when it is ready and not empty; with neither source naming one,
    // there is no market badge.
    const QString exchange = labelReady && !label.exchange.isEmpty() ? label.exchange : quote.exchange;
    if (!exchange.isEmpty()) {
        ZRQuoteBriefBadge &market = add(kZRBadgeMarket);
        market.text = exchange;
        if (labelReady)
            market.subText = label.secuType;
    }

    // A delayed quote outranks the label's permission, so at most one of the delayed and level
    // badges is added. For a quote that is not delayed, permission 5 gives level 2, 4 gives level
    // 1, 0 gives delayed, and 1 gives none.
    if (quote.delay) {
        add(kZRBadgeDelayed);
    } else if (labelReady) {
        switch (label.permission) {
        case 5:
            add(kZRBadgeLevel2);
            break;
        case 3:
        case 4:
        case 6:
        case 7:
            add(kZRBadgeLevel1);
            break;
        case 0:
            add(kZRBadgeDelayed);
            break;
        default:
            break;
        }
    }

    if (briefCodeStarts(quote.code, "hk")) {
        // The label is asked only when the quote has 0. A quote type of 2 with a label type of 1
        // stays 2, which has no text, so no badge is added.
        const int connType = quote.connType != 0 ? quote.connType : (labelReady ? label.connType : 0);
        if (briefConnectTextId(connType) != 0) {
            ZRQuoteBriefBadge &connect = add(kZRBadgeConnect);
            connect.connType = connType;
            connect.onlyInstitutional = labelReady && label.onlyInst;
        }
    }

    const bool us = briefCodeStarts(quote.code, "us");
    if (us) {
        if (nightTradingSupported(quote, label, labelReady, upstream))
            add(kZRBadgeNight);
        if (fractionalTradingSupported(quote, label, labelReady, upstream))
            add(kZRBadgeFractional);
    }

    // The index class gets no margin badge even when a flag is set; for other classes a flag from
    // either source is enough.
    if (securityClassOfType3(quote.third) != kBriefIndexClass && (quote.isMargin || (labelReady && label.isMargin))) {
        ZRQuoteBriefBadge &margin = add(kZRBadgeMargin);
        // The rate is read from the label's raw data, so a badge added before the label is ready
        // gets none here.
        if (labelReady)
            margin.rate = jsonNumber(label.raw, "stockLongInitialMargin");
    }

    if (us && (quote.isSupportedDca || (labelReady && label.isSupportedDca)))
        add(kZRBadgeRegularInvestment);

    // The badges below depend on the label alone and have no fallback in the quote.
    if (labelReady) {
        if (label.shortable)
            add(kZRBadgeShortSelling).rate = jsonNumber(label.raw, "shortReferenceRate");
        if (label.GMTrade != 0)
            add(kZRBadgeGreyMarket);
        if (label.oneClassShare)
            add(kZRBadgeOneShareClass);
        // The key's presence separates unknown from false: without it neither profit badge is
        // added, with it exactly one is.
        if (label.raw.contains(QLatin1StringView("isProfit")))
            add(label.isProfit ? kZRBadgeProfitable : kZRBadgeNotProfitable);
    }
    return badges;
}

ZRQuoteBriefAttributeSnapshot attributeOfBadge(const ZRQuoteBriefBadge &badge, const QString &code)
{
    ZRQuoteBriefAttributeSnapshot attribute;
    attribute.iconColorToken = QString::fromLatin1(kBriefIconColorToken);
    if (badge.kind == kZRBadgeMarket) {
        attribute.icon = marketFlagIconOf(code);
        // Without a flag there are no icon colours to keep.
        attribute.keepIconColors = !attribute.icon.isEmpty();
        attribute.text = badge.text;
        attribute.tooltip = joinTexts(exchangeName(badge.text), securityTypeName(badge.subText));
        return attribute;
    }
    // A kind outside the table returns with nothing but the colour token set. This also guards the
    // index below, so a kind added at the end needs a new upper bound as well as a new row.
    if (badge.kind < kZRBadgeDelayed || badge.kind > kZRBadgeNotProfitable)
        return attribute;
    const BriefBadgeLook &look = kBriefBadgeLooks[badge.kind];
    attribute.icon = QString::fromLatin1(look.icon);
    attribute.keepIconColors = true;
    switch (badge.kind) {
    case kZRBadgeConnect: {
        const QString connect = briefTrIfAny(briefConnectTextId(badge.connType));
        // The restriction to institutions is appended to the connection text, and was recorded
        // only from a ready label.
        attribute.tooltip =
            badge.onlyInstitutional ? joinTexts(connect, IZRLang::tr(kBriefTextOnlyInstitutional)) : connect;
        break;
    }
    case kZRBadgeMargin:
        // With a rate of 30 the second part carries "30"; without one the tooltip is the margin
        // text alone.
        attribute.tooltip = joinTexts(IZRLang::tr(kBriefTextMargin), numberText(kBriefTextMarginRate, badge.rate));
        break;
    case kZRBadgeShortSelling:
        attribute.tooltip =
            joinTexts(IZRLang::tr(kBriefTextShortSelling), numberText(kBriefTextShortRate, badge.rate));
        break;
    default:
        attribute.tooltip = IZRLang::tr(look.tooltipId);
        break;
    }
    return attribute;
}
