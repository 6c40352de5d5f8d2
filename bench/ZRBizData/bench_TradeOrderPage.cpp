// Reading one order-list page of the trade gateway (999 rows, about 450 KiB),
// against its anchor in the same iteration: Qt's JSON parse of the same page
// alone. Reports rows per second of the whole read and the ratio read/anchor.
#include "ZRBizData/Trade/Model/ZRListBase.h"
#include "ZRBizData/Trade/Model/ZROrder.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>

#include <benchmark/benchmark.h>

namespace {

// A page shaped like the gateway's: mixed texts and numbers, half the rows
// without a timestamp (their wall time is converted in the market's zone).
QByteArray orderPage(int rows)
{
    // Indexed by i % 4 together with markets, so the two arrays must stay in step: row 1 is a US
    // row in EST, row 3 an SZ row in CST.
    static const char *const zones[] = {"HKT", "EST", "CST", "CST"};
    static const char *const markets[] = {"HK", "US", "SH", "SZ"};
    QJsonArray list;
    for (int i = 0; i < rows; ++i) {
        // The ids run across 2^53 = 9007199254740992, reached at i = 992. Row 995 has the odd id
        // 9007199254740995 and, as 995 % 5 is 0, sends it as a JSON number, so a reader that goes
        // through double would round it.
        const qint64 id = 9007199254740000LL + i;
        QJsonObject o{{"orderId", i % 5 == 0 ? QJsonValue(id) : QJsonValue(QString::number(id))},
                      {"orderNumber", QStringLiteral("N%1").arg(id)},
                      {"orderType", 1 + i % 3},
                      {"direction", 1 + i % 2},
                      {"marketCode", markets[i % 4]},
                      {"stockCode", QStringLiteral("%1").arg(700 + i % 50, 5, 10, QLatin1Char('0'))},
                      {"name", QStringLiteral("腾讯控股")},
                      {"currency", "HKD"},
                      {"price", i % 3 == 0 ? QJsonValue(385.2) : QJsonValue(QStringLiteral("385.200"))},
                      {"quantity", 100 * (1 + i % 9)},
                      {"filledQuantity", QStringLiteral("100")},
                      {"filledPrice", 385.2},
                      {"filledAmount", 1234567.5},
                      {"averageCost", 1234567.5},
                      {"orderStatus", 50},
                      {"isOpenOrder", 0},
                      {"timeZone", zones[i % 4]},
                      {"submittedTime", "2024-03-08 09:30:00"},
                      {"clientId", 1000000012},
                      {"accountId", 1000000011},
                      {"subAccountId", "S-alice-01"},
                      {"productType", 1},
                      {"source", 1},
                      {"power", 3},
                      {"feeDetail", QJsonObject{{"commissionCharge", "15.00"}, {"platformFee", 15}, {"total", "30.00"}}}};
        // Even rows are the HK and SH ones, so the rows left to zone conversion are US (EST) and
        // SZ (CST). The value counts seconds: 1709861400 is 09:30 on 2024-03-08 in Hong Kong, the
        // same moment as row 0's submittedTime.
        if (i % 2 == 0)
            o.insert("submittedTimestamp", 1709861400 + i);
        list.append(o);
    }
    return QJsonDocument(QJsonObject{{"start", 0}, {"count", rows}, {"total", rows}, {"list", list}})
        .toJson(QJsonDocument::Compact);
}

void BM_TradeOrderPageRead(benchmark::State &state)
{
    const QByteArray page = orderPage(999);
    double anchorNs = 0;
    double readNs = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        clock.start();
        QJsonDocument anchor = QJsonDocument::fromJson(page);
        benchmark::DoNotOptimize(anchor);
        anchorNs += double(clock.nsecsElapsed());

        // The read parses the text again itself, so a ratio of 1 would mean that filling the rows
        // costs nothing on top of the parse.
        clock.start();
        ZRListBase<ZROrder> read;
        zrParseListBase(QJsonDocument::fromJson(page).object(), read, &zrReadOrder);
        benchmark::DoNotOptimize(read);
        const double ns = double(clock.nsecsElapsed());
        readNs += ns;
        // Only the read goes into the reported time, in seconds; the anchor shows up in the
        // counters alone.
        state.SetIterationTime(ns / 1e9);
        // A page that lost rows would look fast, so the size is checked, after the time has been
        // taken.
        if (read.list.size() != 999)
            state.SkipWithError("page did not read");
    }
    state.SetItemsProcessed(state.iterations() * 999);
    state.SetBytesProcessed(state.iterations() * page.size());
    state.counters["anchor_ms"] = anchorNs / double(state.iterations()) / 1e6;
    // Both sums cover the same iterations, so their quotient needs no division by the count.
    state.counters["ratio"] = anchorNs > 0 ? readNs / anchorNs : 0;
}
BENCHMARK(BM_TradeOrderPageRead)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
