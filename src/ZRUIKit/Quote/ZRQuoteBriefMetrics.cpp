/*
 * Static tables say which figures each security kind has and where they stand; they are resolved
 * once into a grid per kind and Hong Kong flag, which is then filled from a quote. briefTablesOf
 * does the resolving on first use: it filters the catalogue, builds the layout and joins the two
 * by key. briefMetricColumns walks the finished grid for each snapshot and adds what can change:
 * translated names, formatted values, trends and hint states. A layout key without a catalogue
 * entry for that kind gives no cell, so a new figure needs a line in both tables.
 */
#include "ZRUIKit/Quote/ZRQuoteBriefMetrics.h"

#include "ZRBaseBiz/Lang/IZRLang.h"

#include <QLatin1StringView>

#include <array>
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
    // This flag drops the definition, while the layout slot has a flag of its own; the two must
    // agree, as they do for dpsLfy, dyrStatic and fundAssetType.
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

// Text ids of the footnotes, which several cells may share: this one stands under dpsTTM, dyrTTM
// and peTTM.
constexpr unsigned kBriefTipTtm = 31065;
constexpr unsigned kBriefTipStatic = 31066;
constexpr unsigned kBriefTipDynamic = 31067;
constexpr unsigned kBriefTipLastYear = 31070;

// Turns the flat list of blocks into four columns, two blocks to a column in the order given. The
// lists passed in are only views of temporary arrays, so the slots are copied into QLists before
// the call ends.
QList<ZRQuoteBriefMetricLayoutColumn> briefBuildLayout(std::initializer_list<BriefLayoutBlock> blocks, bool hk)
{
    QList<ZRQuoteBriefMetricLayoutColumn> columns(4);
    int index = 0;
    for (const BriefLayoutBlock &block : blocks) {
        ZRQuoteBriefMetricBlock slots;
        for (const BriefLayoutSlot &entry : block)
            if (!entry.hkOnly || hk)
                slots.append(entry.slot);
        // Integer division pairs the blocks: 0 and 1 go to column 0, 2 and 3 to column 1, 6 and 7
        // to column 3. A ninth block would give index 4, past the end of the list, so a layout may
        // have at most eight.
        columns[index / 2].append(slots);
        ++index;
    }
    return columns;
}

// The slots for Hong Kong only close the second blocks of the third and fourth columns: with hk
// each second block has five cells, without it those two have four.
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

// No slot here is for Hong Kong only, so the flag is fixed to false and the same layout serves
// both table entries of this kind.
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

// hk adds only fundAssetType, the last cell of the fourth column, whose second block then has
// three cells instead of two.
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

// Looked up each time the columns are built, because the tables hold ids only: a text kept in them
// would stay in the language of their first use.
QString briefTextOf(unsigned id)
{
    return id == 0 ? QString() : IZRLang::tr(id);
}

QList<ZRQuoteBriefMetricDef> briefBuildCatalogue(int kind, bool hk)
{
    QList<ZRQuoteBriefMetricDef> catalogue;
    // Other kinds have no mask bit and get an empty catalogue; the check also keeps a negative
    // kind out of the shift below.
    if (kind < kZRSecurityKindStock || kind > kZRSecurityKindFund)
        return catalogue;
    const unsigned mask = 1u << kind;
    for (const BriefCatalogueRow &row : kBriefCatalogue)
        if ((row.kinds & mask) != 0 && (!row.hkOnly || hk))
            catalogue.append(row.def);
    return catalogue;
}

QList<ZRQuoteBriefMetricLayoutColumn> briefBuildLayoutOf(int kind, bool hk)
{
    switch (kind) {
    case kZRSecurityKindStock:
        return briefStockLayout(hk);
    case kZRSecurityKindIndex:
        return briefIndexLayout();
    // kZRSecurityKindOther lands here too. Its catalogue is empty, so no slot of the fund layout
    // finds a definition and its grid has four columns without blocks.
    default:
        return briefFundLayout(hk);
    }
}

// One cell of the grid with its definition found.
struct BriefResolvedCell
{
    ZRQuoteBriefMetricDef def;
    ZRQuoteBriefMetricSlot slot;
    QString key;
};

// The grid of one kind: columns of blocks of cells, blocks without a cell left out.
using BriefResolvedGrid = QList<QList<QList<BriefResolvedCell>>>;

// Kind values index the tables directly, which works while the fund has the highest value; a new
// kind above it needs this count raised.
constexpr int kBriefKinds = kZRSecurityKindFund + 1;

// Catalogue, layout and the grid they give, made once per kind and HK flag
// (thread-safe static initialisation) and read-only afterwards.
struct BriefKindTables
{
    QList<ZRQuoteBriefMetricDef> catalogue;
    QList<ZRQuoteBriefMetricLayoutColumn> layout;
    BriefResolvedGrid grid;
};

const BriefKindTables &briefTablesOf(int kind, bool hk)
{
    static const std::array<BriefKindTables, kBriefKinds * 2> kTables = [] {
        std::array<BriefKindTables, kBriefKinds * 2> tables;
        for (int k = 0; k < kBriefKinds; ++k) {
            for (const bool isHk : {false, true}) {
                // Two entries per kind, the plain one at the even index and the Hong Kong one
                // after it: kind 2 uses 4 and 5. The lookup at the end of the function must use
                // the same formula.
                BriefKindTables &t = tables[k * 2 + (isHk ? 1 : 0)];
                t.catalogue = briefBuildCatalogue(k, isHk);
                t.layout = briefBuildLayoutOf(k, isHk);
                for (const ZRQuoteBriefMetricLayoutColumn &column : t.layout) {
                    QList<QList<BriefResolvedCell>> blocks;
                    for (const ZRQuoteBriefMetricBlock &block : column) {
                        QList<BriefResolvedCell> cells;
                        // The catalogue is already filtered by kind, so a key that kBriefCatalogue
                        // lists twice, such as avg or nav, matches the one entry meant for this
                        // kind.
                        for (const ZRQuoteBriefMetricSlot &slot : block)
                            if (const auto def = findMetricDef(t.catalogue, slot.key))
                                cells.append({*def, slot, QString::fromLatin1(def->key)});
                        if (!cells.isEmpty())
                            blocks.append(cells);
                    }
                    // Appended even when blocks is empty, so the grid has four columns for every
                    // kind.
                    t.grid.append(blocks);
                }
            }
        }
        return tables;
    }();
    // A kind outside 0 to kBriefKinds - 1 is read as kZRSecurityKindOther instead of indexing past
    // the array.
    const int index = kind >= 0 && kind < kBriefKinds ? kind : kZRSecurityKindOther;
    return kTables[index * 2 + (hk ? 1 : 0)];
}

} // namespace

QList<ZRQuoteBriefMetricDef> metricCatalogue(int kind, bool hk)
{
    return briefTablesOf(kind, hk).catalogue;
}

QList<ZRQuoteBriefMetricLayoutColumn> metricLayout(int kind, bool hk)
{
    return briefTablesOf(kind, hk).layout;
}

std::optional<ZRQuoteBriefMetricDef> findMetricDef(const QList<ZRQuoteBriefMetricDef> &catalogue, const char *key)
{
    // strcmp compares the text, since equal keys in the two tables need not share an address. The
    // first match wins, so the list should hold the entries of one kind only.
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
    // Neither fixed nor compared: neutral whatever the value.
    if (def.fixedTrend == 0 && !def.comparePrevClose)
        return 0;
    const std::optional<double> value = jsonNumber(quote, def.key);
    // A number that formats to an empty text stays neutral too. The text is only tested here and
    // then dropped, so the market passed is a plain 0.
    if (!value || isEmptyBriefText(formatBriefValue(quote, def, 0)))
        return 0;
    // A fixedTrend of 1 gives 1 and any other non-zero value gives 2: high holds 1 and low holds 2
    // in the catalogue.
    if (def.fixedTrend != 0)
        return def.fixedTrend == 1 ? 1 : 2;
    if (!def.comparePrevClose)
        return 0;
    const std::optional<double> prevClose = jsonNumber(quote, "pClose");
    // With open at 10.5 and pClose at 10.2 the difference passed on is 0.3; without a pClose the
    // trend is neutral.
    return prevClose ? briefTrendOf(*value - *prevClose) : 0;
}

QList<ZRQuoteBriefMetricColumn> briefMetricColumns(const QJsonObject &quote, int kind, const QString &code,
                                                   int market, const ZRQuoteBriefForex &rates)
{
    const BriefResolvedGrid &grid = briefTablesOf(kind, code.startsWith(QLatin1StringView("hk"))).grid;
    const bool marketCapHint = forexReady(code, rates);
    QList<ZRQuoteBriefMetricColumn> columns;
    columns.reserve(grid.size());
    for (const QList<QList<BriefResolvedCell>> &blocks : grid) {
        ZRQuoteBriefMetricColumn column;
        column.groups.reserve(blocks.size());
        for (const QList<BriefResolvedCell> &cells : blocks) {
            ZRQuoteBriefMetricGroup group;
            group.metrics.reserve(cells.size());
            for (const BriefResolvedCell &cell : cells) {
                ZRQuoteBriefMetric metric;
                metric.key = cell.key;
                metric.label = briefTextOf(cell.def.labelId);
                metric.tip = briefTextOf(cell.slot.tipId);
                // With an empty quote the cells still get their names and tips, so the grid keeps
                // its shape until data comes.
                if (!quote.isEmpty())
                    metric.valueText = formatBriefValue(quote, cell.def, market);
                metric.hintKind = cell.slot.hint;
                metric.hintEnabled = cell.slot.hint == kZRBriefHintMarketCap ? marketCapHint
                                                                              : hintEnabledOf(cell.slot.hint, code, rates);
                metric.trend = metricTrend(quote, cell.def);
                group.metrics.append(std::move(metric));
            }
            column.groups.append(std::move(group));
        }
        columns.append(std::move(column));
    }
    return columns;
}
