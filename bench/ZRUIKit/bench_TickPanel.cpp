// The tick panel under pushes: one new trade at a time merged into the kept
// ticks as the repository merges a push (the quote service's newest 100
// cached ticks, the new one among them, merged into the newest 300 kept, the
// rest kept in place), the rows updated as the provider does (only the new
// trade's row built, the others shared), a snapshot set, and what the panel
// marked for repaint painted and flushed at once (the rows that show another
// trade), at 390 x 272. Anchor: a QListView over a QStringListModel
// inserting the same row text at the top, laying its items out as its
// delayed layout would once the event loop runs (without it the repaint
// shows no row at all) and repainting its viewport. Both
// start again from the kept count every 200 pushes, untimed. Also the
// memory of 100 000 kept ticks with their rows, and the statistics tab:
// 5000 price rows built, listed and painted, then sorted the other way,
// against a QTableView over a QStandardItemModel of the same texts sorted by
// a numeric role.
#include "ZRUIKit/TickPanel/ZRQuoteTickOrder.h"
#include "ZRUIKit/TickPanel/ZRQuoteTickRepository.h"
#include "ZRUIKit/TickPanel/ZRQuoteTickRows.h"
#include "ZRUIKit/TickPanel/ZRQuoteTickWidget.h"
#include "ZRUIKit/TickPanel/ZRQuoteTradestatsRows.h"

#include "ZRStdUI/StdUI/ZRTableView.h"

#include "ZRBenchPair.h"
#include "ZRBenchSkinSession.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QListView>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <malloc.h>

namespace {

ZRTradeDetail benchTick(qint64 id)
{
    ZRTradeDetail tick;
    tick.id = id;
    tick.time = 93000000 + (id % 3600) * 1000;
    tick.price = 380000 + id % 40 * 20;
    tick.volume = 100 * (1 + id % 50);
    tick.dir = int(id % 3);
    return tick;
}

QList<ZRTradeDetail> benchTicks(qint64 newest, int count)
{
    QList<ZRTradeDetail> ticks;
    ticks.reserve(count);
    for (qint64 id = newest; id > newest - count; --id)
        ticks.append(benchTick(id));
    return ticks;
}

QString benchRowText(const ZRQuoteTickRow &row)
{
    return row.timeText + QLatin1Char(' ') + row.priceText + QLatin1Char(' ') + row.volumeText;
}

void BM_TickPanelPush(benchmark::State &state)
{
    zrbench::SkinSession session;
    const int kept = int(state.range(0));
    constexpr int kPrevClose = 380400;
    ZRQuoteTickWidget panel;
    panel.resize(390, 272);
    panel.show();
    const QList<ZRTradeDetail> startTrades = benchTicks(kept, kept);
    const ZRQuoteTickRowList startRows = buildTickRows(startTrades, 3, kPrevClose, kZRMarketHk);
    ZRQuoteTickSnapshot first;
    first.rows = startRows;
    panel.setSnapshot(first);

    QStringList texts;
    for (qsizetype i = 0; i < startRows.size(); ++i)
        texts << benchRowText(startRows.at(i));
    QStringListModel model(texts);
    QListView anchor;
    anchor.setModel(&model);
    anchor.setUniformItemSizes(true);
    anchor.resize(390, 272);
    anchor.show();
    QCoreApplication::processEvents();

    // The repository's own list: nobody else holds it between pushes.
    QList<ZRTradeDetail> trades = startTrades;
    trades.detach();
    ZRQuoteTickRowList rows = startRows;
    qint64 next = kept;
    zrbench::PairedRun pair(state, 1);
    for (auto _ : state) {
        // Back to the kept count now and then, untimed: pushes only add.
        if (next - kept == 200) {
            next = kept;
            trades = startTrades;
            trades.detach();
            rows = startRows;
            ZRQuoteTickSnapshot back;
            back.rows = rows;
            panel.setSnapshot(back);
            model.setStringList(texts);
            QCoreApplication::processEvents();
        }
        const ZRTradeDetail tick = benchTick(++next);
        // The service's cache as a push leaves it: its newest ticks, oldest first.
        const QList<ZRTradeDetail> cached = benchTicks(next, ZRQuoteTickRepository::kPushReadCount);
        const QList<ZRTradeDetail> oldestFirst(cached.crbegin(), cached.crend());
        pair.run(
            [&] {
                const std::optional<ZRTickListChange> change =
                    mergePushedTicksInto(trades, oldestFirst, ZRQuoteTickRepository::kPushMergeHead);
                if (change)
                    rows = updateTickRowList(rows, trades, *change, 3, kPrevClose, kZRMarketHk);
                ZRQuoteTickSnapshot snapshot;
                snapshot.rows = rows;
                panel.setSnapshot(snapshot);
                // What a push costs on screen: the region the panel marked, painted and flushed now.
                QCoreApplication::sendPostedEvents(&panel, QEvent::UpdateRequest);
            },
            [&] {
                model.insertRows(0, 1);
                model.setData(model.index(0), benchRowText(buildTickRows({tick}, 3, kPrevClose, kZRMarketHk).at(0)));
                anchor.doItemsLayout();
                anchor.viewport()->repaint();
            });
    }
    if (panel.tickRowCount() <= kept || trades.size() != rows.size())
        state.SkipWithError("the panel did not keep its rows");
}

void BM_TickPanelMemory(benchmark::State &state)
{
    constexpr int kKept = 100000;
    double bytesPerTick = 0;
    for (auto _ : state) {
        const size_t before = mallinfo2().uordblks;
        QList<ZRTradeDetail> trades = benchTicks(kKept, kKept);
        QList<ZRQuoteTickRow> rows = buildTickRows(trades, 3, 380400, kZRMarketHk);
        const size_t after = mallinfo2().uordblks;
        bytesPerTick = double(after - before) / kKept;
        benchmark::DoNotOptimize(rows);
    }
    state.counters["bytes_per_tick"] = bytesPerTick;
    state.counters["MB_at_100000"] = bytesPerTick * kKept / 1e6;
}

ZRTradestats benchStats()
{
    ZRTradestats stats;
    stats.power = 3;
    stats.pClose = 380000;
    for (int i = 0; i < kZRTradestatsMaxRows; ++i) {
        ZRTradestatsItem item;
        item.price = 330000 + (i * 7919) % kZRTradestatsMaxRows * 20;
        item.buy = 1000 + i % 977;
        item.sell = 800 + i % 613;
        item.neutral = i % 97;
        item.vol = item.buy + item.sell + item.neutral;
        item.rate = i % 150;
        stats.list.append(item);
    }
    return stats;
}

void BM_TradestatsBuildSortPaint(benchmark::State &state)
{
    zrbench::SkinSession session;
    const ZRTradestats stats = benchStats();
    ZRQuoteTickWidget panel;
    panel.resize(390, 272);
    panel.show();
    panel.setCurrentTab(1);
    auto *table = panel.findChild<ZRTableView *>(QStringLiteral("tickStatsTable"));

    QStandardItemModel model(0, 6);
    model.setSortRole(Qt::UserRole);
    QTableView anchor;
    anchor.setModel(&model);
    anchor.verticalHeader()->hide();
    anchor.verticalHeader()->setDefaultSectionSize(24);
    anchor.resize(390, 272);
    anchor.show();
    QCoreApplication::processEvents();

    bool ascending = false;
    zrbench::PairedRun pair(state, kZRTradestatsMaxRows);
    for (auto _ : state) {
        pair.run(
            [&] {
                ZRQuoteTradestatsSnapshot snapshot;
                snapshot.rows = buildTradestatsSnapshot(stats, kZRMarketHk);
                panel.setTradestatsSnapshot(snapshot);
                table->viewport()->repaint();
                ascending = !ascending;
                table->horizontalHeader()->setSortIndicator(0, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
                table->viewport()->repaint();
            },
            [&] {
                const QList<ZRQuoteTradestatsRow> rows = buildTradestatsSnapshot(stats, kZRMarketHk);
                model.removeRows(0, model.rowCount());
                for (const ZRQuoteTradestatsRow &row : rows) {
                    QList<QStandardItem *> items;
                    auto *price = new QStandardItem(row.priceText);
                    price->setData(row.price, Qt::UserRole);
                    items << price << new QStandardItem(row.buyText) << new QStandardItem(row.sellText)
                          << new QStandardItem(row.neutralText) << new QStandardItem(row.volumeText)
                          << new QStandardItem(row.rateText);
                    model.appendRow(items);
                }
                anchor.viewport()->repaint();
                model.sort(0, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
                anchor.viewport()->repaint();
            });
    }
    if (panel.statsRowCount() != kZRTradestatsMaxRows)
        state.SkipWithError("the table did not take the rows");
}

} // namespace

BENCHMARK(BM_TickPanelPush)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickPanelMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TradestatsBuildSortPaint)->UseManualTime()->Unit(benchmark::kMillisecond);
