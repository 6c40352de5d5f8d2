#include "ZRUIKit/Quote/ZRQuoteBriefMetrics.h"

#include "ZRBaseBiz/Lang/IZRLang.h"

#include <QLatin1StringView>

#include <cstring>

namespace {

// Which security kinds carry a catalogue entry (bit per kind).
enum BriefKindMask : unsigned {
    kBriefForStock = 1u << kZRSecurityKindStock,
    kBriefForIndex = 1u << kZRSecurityKindIndex,
    kBriefForFund = 1u << kZRSecurityKindFund,
    kBriefForAll = kBriefForStock | kBriefForIndex | kBriefForFund,
};

struct BriefCatalogueRow
{
    ZRQuoteBriefMetricDef def;
    unsigned kinds;
    bool hkOnly;
};

constexpr unsigned kBriefStockFund = kBriefForStock | kBriefForFund;

// In display order of the catalogue; entries whose name or format differ
// for a fund come as a pair, the stock's first.
constexpr BriefCatalogueRow kBriefCatalogue[] = {
    {{"high", 31000, kZRBriefFormatPrice, false, 1}, kBriefForAll, false},
    {{"low", 31001, kZRBriefFormatPrice, false, 2}, kBriefForAll, false},
    {{"open", 31002, kZRBriefFormatPrice, true, 0}, kBriefForAll, false},
    {{"pClose", 31003, kZRBriefFormatPrice}, kBriefForAll, false},
    {{"vol", 31004, kZRBriefFormatBigWithUnit}, kBriefStockFund, false},
    {{"turnover", 31005, kZRBriefFormatPowerAmount}, kBriefForAll, false},
    {{"tor", 31006, kZRBriefFormatPercent}, kBriefStockFund, false},
    {{"peTTM", 31007, kZRBriefFormatNumber}, kBriefForStock, false},
    {{"premium", 31029, kZRBriefFormatSignedPercent}, kBriefForFund, false},
    {{"week52High", 31008, kZRBriefFormatPrice}, kBriefForAll, false},
    {{"week52Low", 31009, kZRBriefFormatPrice}, kBriefForAll, false},
    {{"mktCap", 31010, kZRBriefFormatHundredth}, kBriefForStock, false},
    {{"floatMktCap", 31011, kZRBriefFormatHundredth}, kBriefForStock, false},
    {{"totalShares", 31012, kZRBriefFormatBigAlt}, kBriefForStock, false},
    {{"floatShares", 31013, kZRBriefFormatBigAlt}, kBriefForStock, false},
    {{"peDynamic", 31014, kZRBriefFormatNumber}, kBriefForStock, false},
    {{"peStatic", 31015, kZRBriefFormatNumber}, kBriefForStock, false},
    {{"bidAskRatio", 31016, kZRBriefFormatPercent}, kBriefStockFund, false},
    {{"volRatio", 31017, kZRBriefFormatNumber}, kBriefStockFund, false},
    {{"amp", 31018, kZRBriefFormatPercent}, kBriefForAll, false},
    {{"avg", 31019, kZRBriefFormatPrice}, kBriefForStock | kBriefForIndex, false},
    {{"avg", 31071, kZRBriefFormatPrice}, kBriefForFund, false},
    {{"eps", 31020, kZRBriefFormatThreeDecimals}, kBriefForStock, false},
    {{"nav", 31021, kZRBriefFormatThreeDecimals}, kBriefForStock, false},
    {{"nav", 31031, kZRBriefFormatPrice}, kBriefForFund, false},
    {{"pb", 31022, kZRBriefFormatNumber}, kBriefForStock, false},
    {{"minTradeUnit", 31023, kZRBriefFormatBigWithUnit}, kBriefStockFund, false},
    {{"dyrTTM", 31024, kZRBriefFormatPercent}, kBriefForStock, false},
    {{"dpsTTM", 31025, kZRBriefFormatThreeDecimals}, kBriefForStock, false},
    {{"dpsLfy", 31026, kZRBriefFormatThreeDecimals}, kBriefForStock, true},
    {{"dyrStatic", 31027, kZRBriefFormatPercent}, kBriefForStock, true},
    {{"assetSize", 31032, kZRBriefFormatHundredthAlt}, kBriefForFund, false},
    {{"fundAssetType", 31033, kZRBriefFormatText}, kBriefForFund, true},
    {{"issueVol", 31034, kZRBriefFormatBig}, kBriefForFund, false},
    {{"currency", 31035, kZRBriefFormatText}, kBriefForFund, false},
    {{"equalCnt", 31037, kZRBriefFormatNumber}, kBriefForIndex, false},
    {{"raiseCnt", 31038, kZRBriefFormatNumber}, kBriefForIndex, false},
    {{"fallCnt", 31039, kZRBriefFormatNumber}, kBriefForIndex, false},
};

// A layout slot that exists only for Hong Kong codes.
struct BriefLayoutSlot
{
    ZRQuoteBriefMetricSlot slot;
    bool hkOnly = false;
};

using BriefLayoutBlock = std::initializer_list<BriefLayoutSlot>;

constexpr unsigned kBriefTipTtm = 31065;
constexpr unsigned kBriefTipStatic = 31066;
constexpr unsigned kBriefTipDynamic = 31067;
constexpr unsigned kBriefTipLastYear = 31070;

QList<ZRQuoteBriefMetricLayoutColumn> briefBuildLayout(std::initializer_list<BriefLayoutBlock> blocks, bool hk)
{
    QList<ZRQuoteBriefMetricLayoutColumn> columns(4);
    int index = 0;
    for (const BriefLayoutBlock &block : blocks) {
        ZRQuoteBriefMetricBlock slots;
        for (const BriefLayoutSlot &entry : block)
            if (!entry.hkOnly || hk)
                slots.append(entry.slot);
        columns[index / 2].append(slots);
        ++index;
    }
    return columns;
}

QList<ZRQuoteBriefMetricLayoutColumn> briefStockLayout(bool hk)
{
    return briefBuildLayout(
        {
            {{{"high"}}, {{"low"}}},
            {{{"week52High"}}, {{"week52Low"}}, {{"bidAskRatio"}}, {{"volRatio"}}, {{"dpsTTM", kBriefTipTtm}}},
            {{{"open"}}, {{"pClose"}}},
            {{{"mktCap", 0, kZRBriefHintMarketCap}}, {{"floatMktCap"}}, {{"amp"}}, {{"avg"}},
             {{"dyrTTM", kBriefTipTtm}}},
            {{{"vol"}}, {{"turnover"}}},
            {{{"totalShares"}}, {{"floatShares"}}, {{"eps", kBriefTipStatic}}, {{"nav"}},
             {{"dpsLfy", kBriefTipLastYear}, true}},
            {{{"tor"}}, {{"peTTM", kBriefTipTtm}}},
            {{{"peDynamic", kBriefTipDynamic}}, {{"peStatic", kBriefTipStatic}}, {{"pb", 0, kZRBriefHintPriceToBook}},
             {{"minTradeUnit"}}, {{"dyrStatic", kBriefTipLastYear}, true}},
        },
        hk);
}

QList<ZRQuoteBriefMetricLayoutColumn> briefIndexLayout()
{
    return briefBuildLayout(
        {
            {{{"high"}}, {{"low"}}},
            {{{"week52High"}}},
            {{{"open"}}, {{"pClose"}}},
            {{{"week52Low"}}},
            {{{"turnover"}}, {{"amp"}}},
            {{{"raiseCnt"}}},
            {{{"avg"}}, {{"equalCnt"}}},
            {{{"fallCnt"}}},
        },
        false);
}

QList<ZRQuoteBriefMetricLayoutColumn> briefFundLayout(bool hk)
{
    return briefBuildLayout(
        {
            {{{"high"}}, {{"low"}}},
            {{{"week52High"}}, {{"week52Low"}}, {{"assetSize"}}},
            {{{"open"}}, {{"pClose"}}},
            {{{"bidAskRatio"}}, {{"volRatio"}}, {{"issueVol"}}},
            {{{"vol"}}, {{"turnover"}}},
            {{{"amp"}}, {{"avg"}}, {{"currency"}}},
            {{{"tor"}}, {{"premium"}}},
            {{{"minTradeUnit"}}, {{"nav"}}, {{"fundAssetType"}, true}},
        },
        hk);
}

QString briefTextOf(unsigned id)
{
    return id == 0 ? QString() : IZRLang::tr(id);
}

} // namespace

QList<ZRQuoteBriefMetricDef> metricCatalogue(int kind, bool hk)
{
    QList<ZRQuoteBriefMetricDef> catalogue;
    if (kind < kZRSecurityKindStock || kind > kZRSecurityKindFund)
        return catalogue;
    const unsigned mask = 1u << kind;
    for (const BriefCatalogueRow &row : kBriefCatalogue)
        if ((row.kinds & mask) != 0 && (!row.hkOnly || hk))
            catalogue.append(row.def);
    return catalogue;
}

QList<ZRQuoteBriefMetricLayoutColumn> metricLayout(int kind, bool hk)
{
    switch (kind) {
    case kZRSecurityKindStock:
        return briefStockLayout(hk);
    case kZRSecurityKindIndex:
        return briefIndexLayout();
    default:
        return briefFundLayout(hk);
    }
}

std::optional<ZRQuoteBriefMetricDef> findMetricDef(const QList<ZRQuoteBriefMetricDef> &catalogue, const char *key)
{
    for (const ZRQuoteBriefMetricDef &def : catalogue)
        if (std::strcmp(def.key, key) == 0)
            return def;
    return std::nullopt;
}

bool hintEnabledOf(EnZRBriefHint hint, const QString &code, const ZRQuoteBriefForex &rates)
{
    switch (hint) {
    case kZRBriefHintMarketCap:
        return forexReady(code, rates);
    case kZRBriefHintPriceToBook:
        return true;
    default:
        return false;
    }
}

int metricTrend(const QJsonObject &quote, const ZRQuoteBriefMetricDef &def)
{
    const std::optional<double> value = jsonNumber(quote, def.key);
    if (!value || isEmptyBriefText(formatBriefValue(quote, def, 0)))
        return 0;
    if (def.fixedTrend != 0)
        return def.fixedTrend == 1 ? 1 : 2;
    if (!def.comparePrevClose)
        return 0;
    const std::optional<double> prevClose = jsonNumber(quote, "pClose");
    return prevClose ? briefTrendOf(*value - *prevClose) : 0;
}

QList<ZRQuoteBriefMetricColumn> briefMetricColumns(const QJsonObject &quote, int kind, const QString &code,
                                                   int market, const ZRQuoteBriefForex &rates)
{
    const bool hk = code.startsWith(QLatin1StringView("hk"));
    const QList<ZRQuoteBriefMetricDef> catalogue = metricCatalogue(kind, hk);
    const QList<ZRQuoteBriefMetricLayoutColumn> layout = metricLayout(kind, hk);
    QList<ZRQuoteBriefMetricColumn> columns;
    columns.reserve(layout.size());
    for (const ZRQuoteBriefMetricLayoutColumn &layoutColumn : layout) {
        ZRQuoteBriefMetricColumn column;
        for (const ZRQuoteBriefMetricBlock &block : layoutColumn) {
            ZRQuoteBriefMetricGroup group;
            for (const ZRQuoteBriefMetricSlot &slot : block) {
                const std::optional<ZRQuoteBriefMetricDef> def = findMetricDef(catalogue, slot.key);
                if (!def)
                    continue;
                ZRQuoteBriefMetric metric;
                metric.key = QString::fromLatin1(def->key);
                metric.label = briefTextOf(def->labelId);
                metric.tip = briefTextOf(slot.tipId);
                if (!quote.isEmpty())
                    metric.valueText = formatBriefValue(quote, *def, market);
                metric.hintKind = slot.hint;
                metric.hintEnabled = hintEnabledOf(slot.hint, code, rates);
                metric.trend = metricTrend(quote, *def);
                group.metrics.append(metric);
            }
            if (!group.metrics.isEmpty())
                column.groups.append(group);
        }
        columns.append(column);
    }
    return columns;
}
