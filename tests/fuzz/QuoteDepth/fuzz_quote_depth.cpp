// Order book, broker queue and ranking, tick, trade statistics, capital flow
// and chip readers over one reply object: lists as long as their arrays and
// inspection texts with their caps.
#include "ZRFuzzSupport.h"

#include "ZRBizData/Quote/Model/ZRBrokerHold.h"
#include "ZRBizData/Quote/Model/ZRBrokerQueue.h"
#include "ZRBizData/Quote/Model/ZRCapDist.h"
#include "ZRBizData/Quote/Model/ZRCapitalFlow.h"
#include "ZRBizData/Quote/Model/ZRChipDist.h"
#include "ZRBizData/Quote/Model/ZROptOrderBook.h"
#include "ZRBizData/Quote/Model/ZROrderbook.h"
#include "ZRBizData/Quote/Model/ZRTradeDetail.h"
#include "ZRBizData/Quote/Model/ZRTradestats.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Counts the elements in the raw reply, apart from the model readers, so their list sizes have
// something to be checked against. A missing key or a value of another type counts as 0.
qsizetype arraySize(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1StringView(key));
    return v.isArray() ? v.toArray().size() : 0;
}

// Counts breaks plus one, so an empty text is one line and a trailing break would show up as an
// extra line.
qsizetype lineCount(const QString &text)
{
    return text.count(QLatin1Char('\n')) + 1;
}

} // namespace

// The same object is given to each reader in turn. Input that is not a JSON object is read as an
// empty one, which makes the expected array sizes 0.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QJsonDocument doc = QJsonDocument::fromJson(zrfuzz::bytes(data, size));
    const QJsonObject o = doc.isObject() ? doc.object() : QJsonObject();
    // A limit in characters that grows with the input: 100 bytes allow 65536 + 6400 = 71936. A
    // number in the reply cannot raise it.
    const qsizetype bound = 64 * 1024 + 64 * qsizetype(size);

    // The code is a fixed text without a line break, so it cannot disturb the line counts below.
    const ZROrderbook book = ZROrderbook::fromJson(o, QStringLiteral("c"));
    const qsizetype buys = arraySize(o, "buyOrders");
    const qsizetype sells = arraySize(o, "sellOrders");
    ZR_FUZZ_CHECK(book.buyOrders.size() == buys && book.sellOrders.size() == sells);
    // Header, four field lines, two side headers and at most ten levels a side.
    ZR_FUZZ_CHECK(lineCount(book.toDisplayString()) == 7 + qMin<qsizetype>(buys, 10) + qMin<qsizetype>(sells, 10));
    const ZROptOrderBook leg = ZROptOrderBook::fromJson(o);
    // The symbol is shown as received, so its own breaks are added to the six fixed lines.
    ZR_FUZZ_CHECK(lineCount(leg.toDisplayString()) == 6 + leg.rawSymbol.count(QLatin1Char('\n')));

    const ZRBrokerQueue queue = ZRBrokerQueue::fromJson(o, QStringLiteral("c"));
    ZR_FUZZ_CHECK(queue.buyBrokers.size() == arraySize(o, "buyBrokers"));
    ZR_FUZZ_CHECK(queue.sellBrokers.size() == arraySize(o, "sellBrokers"));
    // The whole reply also serves as a single group, so its ids come from the top-level "ids"
    // array.
    const ZRBrokerItem group = ZRBrokerItem::fromJson(o);
    ZR_FUZZ_CHECK(group.ids.size() == arraySize(o, "ids"));
    ZR_FUZZ_CHECK(queue.toDisplayString().size() < bound);
    ZR_FUZZ_CHECK(ZRBrokerHold::fromJson(o).toDisplayString().size() < bound);

    // The code must be the one passed in, whatever the reply holds.
    ZR_FUZZ_CHECK(ZRTradeDetail::fromJson(o, QStringLiteral("c")).code == QStringLiteral("c"));
    const ZRTradestats stats = ZRTradestats::fromJson(o);
    ZR_FUZZ_CHECK(stats.dateList.size() == arraySize(o, "dateList"));
    // Three fixed lines plus at most ten entries: 25 entries give 13 lines.
    ZR_FUZZ_CHECK(lineCount(stats.toDisplayString()) == 3 + qMin<qsizetype>(stats.list.size(), 10));
    ZR_FUZZ_CHECK(stats.toDisplayString().size() < bound);

    ZR_FUZZ_CHECK(ZRCapDist::fromJson(o).toDisplayString().size() < bound);
    const ZRCapitalFlow flow = ZRCapitalFlow::fromJson(o);
    ZR_FUZZ_CHECK(flow.list.size() == arraySize(o, "list"));
    // Past ten entries there is exactly one more line, however many are left out: 10 entries give
    // 11 lines, 11 or 500 give 12.
    ZR_FUZZ_CHECK(lineCount(flow.toDisplayString())
                  == 1 + qMin<qsizetype>(flow.list.size(), 10) + (flow.list.size() > 10 ? 1 : 0));
    const ZRChipDist chips = ZRChipDist::fromJson(o);
    // At most three entries are shown, so 5 give 4 lines.
    ZR_FUZZ_CHECK(lineCount(chips.toDisplayString()) == 1 + qMin<qsizetype>(chips.list.size(), 3));
    ZR_FUZZ_CHECK(chips.toDisplayString().size() < bound);
    return 0;
}
