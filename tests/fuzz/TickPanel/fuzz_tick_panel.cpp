// Tick pages, pushed ticks and trade statistics replies: any bytes give rows,
// never a crash, an unbounded allocation or a bar wider than its cell.
#include "ZRFuzzSupport.h"

#include "ZRUIKit/TickPanel/ZRQuoteTickOrder.h"
#include "ZRUIKit/TickPanel/ZRQuoteTickRows.h"
#include "ZRUIKit/TickPanel/ZRQuoteTradestatsRows.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstring>

namespace {

// A value that is not an array gives an empty list, as toArray() then returns nothing. An element
// that is not an object still yields a tick, read from an empty object, so the list holds one tick
// per array element.
QList<ZRTradeDetail> fuzzTicksOf(const QJsonValue &value)
{
    QList<ZRTradeDetail> ticks;
    for (const QJsonValue &item : value.toArray())
        ticks.append(ZRTradeDetail::fromJson(item.toObject(), QStringLiteral("hk00700")));
    return ticks;
}

// Each part and their sum must fit the total. A negative total is held to the bound 0: with -5 all
// three widths must be 0, since none may be negative either.
void fuzzCheckBar(double a, double b, double c, int total)
{
    const std::array<int, 3> widths = splitTradestatsBar(a, b, c, total);
    for (const int w : widths)
        ZR_FUZZ_CHECK(w >= 0 && w <= std::max(total, 0));
    ZR_FUZZ_CHECK(widths[0] + widths[1] + widths[2] <= std::max(total, 0));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QJsonDocument doc = QJsonDocument::fromJson(zrfuzz::bytes(data, size));
    const QJsonObject object = doc.isObject() ? doc.object() : QJsonObject();

    // Tick pages and pushes.
    ZRTickPage page;
    // A top-level array is the tick page itself. The object is then empty, so the cursor, power,
    // pushes and previous close fall back to empty or 0.
    page.ticks = fuzzTicksOf(doc.isArray() ? QJsonValue(doc.array()) : object.value(QStringLiteral("ticks")));
    page.cursor = object.value(QStringLiteral("cursor")).toString();
    page.power = object.value(QStringLiteral("power")).toInt();
    const QList<ZRTradeDetail> pushed = fuzzTicksOf(object.value(QStringLiteral("push")));
    const QList<ZRTradeDetail> first = mergeTicks({}, page.ticks);
    ZR_FUZZ_CHECK(first.size() <= page.ticks.size());
    // Newest first: no tick may be newer than the one before it. Ticks that rank equal pass.
    for (qsizetype i = 1; i < first.size(); ++i)
        ZR_FUZZ_CHECK(!tickIsNewer(first.at(i), first.at(i - 1)));
    const QList<ZRTradeDetail> merged = mergeTicks(first, pushed);
    ZR_FUZZ_CHECK(merged.size() <= first.size() + pushed.size());
    // The page appended here already went into the merged list, so this step meets repeated ticks.
    // Just the upper bound on the size is checked.
    const QList<ZRTradeDetail> older = appendOlderTicks(merged, page);
    ZR_FUZZ_CHECK(older.size() <= merged.size() + page.ticks.size());
    for (const ZRMarketPrefix market : {kZRMarketUnknown, kZRMarketHk, kZRMarketUs, kZRMarketSh}) {
        const qint64 prevClose = object.value(QStringLiteral("pClose")).toInteger();
        const QList<ZRQuoteTickRow> rows = buildTickRows(first, page.power, prevClose, market);
        ZR_FUZZ_CHECK(rows.size() == first.size());
        for (const ZRQuoteTickRow &row : rows)
            ZR_FUZZ_CHECK(row.timeText.size() <= 8 && row.priceText.size() <= 48 && row.volumeText.size() <= 32
                          && row.side <= 2 && row.trend <= 2);
        // Updating the rows of one list to those of another must give what a full rebuild gives.
        // The rows passed in were built from the same list, power, previous close and market as
        // the call names.
        ZR_FUZZ_CHECK(updateTickRows(first, rows, older, page.power, prevClose, market)
                      == buildTickRows(older, page.power, prevClose, market));
    }

    // The same bytes as a statistics reply.
    const ZRTradestats stats = ZRTradestats::fromJson(object);
    const QList<ZRQuoteTradestatsRow> statRows = buildTradestatsSnapshot(stats, kZRMarketUs);
    ZR_FUZZ_CHECK(statRows.size() <= kZRTradestatsMaxRows);
    for (const ZRQuoteTradestatsRow &row : statRows)
        fuzzCheckBar(row.buyRatio, row.sellRatio, row.neutralRatio, 46);

    // Raw doubles from the bytes, NaN and infinities included.
    double shares[3] = {};
    // The copies go through memcpy because the input need not be aligned for a double. The
    // remainder keeps its sign, so totals run from -9999 to 9999 and negative widths are tried
    // too: -10001 becomes -1.
    if (size >= sizeof(shares) + sizeof(int)) {
        int total = 0;
        std::memcpy(shares, data, sizeof(shares));
        std::memcpy(&total, data + sizeof(shares), sizeof(int));
        fuzzCheckBar(shares[0], shares[1], shares[2], total % 10000);
    }
    return 0;
}
