// The watch-list table under heavy pushes: 1 000 rows in the split layout
// with all sixteen metrics, 1 280 x 800, at ten pushes a second per row, i.e.
// a view model with 100 changed rows every 10 ms, each followed by a
// synchronous repaint. Also the plan of 1 000 unchanged rows, a reset of
// 1 000 rows, the 200-row scroll down and back, and the first quotes of a
// list shown at start (its visible rows' cells opened and painted).
#include "ZRBenchPair.h"
#include "ZRBenchSkinSession.h"

#include "ZRQuote/WatchList/Table/ZRWatchListTable.h"

#include <QApplication>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>

#include <memory>

namespace {

constexpr int kTableBenchRows = 1000;
constexpr int kTableBenchChanged = 100;
constexpr int kTableBenchColumns = 21; // split layout: 5 + 16 metrics
const QSize kTableBenchSize(1280, 800);

QString tableBenchCode(int i)
{
    return QStringLiteral("hk%1").arg(i, 5, 10, QLatin1Char('0'));
}

// Row i at push generation g: the price, change and every metric move.
ZRWatchListRowSnapshot tableBenchRow(int i, int g)
{
    ZRWatchListRowSnapshot row;
    row.code = tableBenchCode(i);
    row.name = QStringLiteral("Name %1").arg(i);
    row.marketKind = 6;
    row.priceText = QStringLiteral("%1.%2").arg(100 + i % 400).arg(g % 1000, 3, 10, QLatin1Char('0'));
    row.changeText = QStringLiteral("+%1.%2%").arg(g % 9).arg(i % 100, 2, 10, QLatin1Char('0'));
    row.trend = 1 + g % 2;
    row.metricTexts = QStringList(18);
    for (int m = 2; m < 18; ++m)
        row.metricTexts[m] = QStringLiteral("%1.%2").arg(m * 10 + g % 10).arg(i % 100);
    row.flashPending = g % 2 == 1;
    return row;
}

struct TableBench
{
    zrbench::SkinSession skins;
    ZRWatchListTable table;
    ZRWatchListViewModel model;
    QStandardItemModel items{kTableBenchRows, kTableBenchColumns};
    QTableView plain;
    int generation = 0;

    TableBench()
    {
        QStringList all;
        for (int m = 2; m < 18; ++m)
            all.append(zrwatchlistcolumns::metricKey(m));
        table.setColumnLayout(1);
        table.setMetrics(all);
        table.resize(kTableBenchSize);
        table.show();
        for (int i = 0; i < kTableBenchRows; ++i)
            model.rows.append(tableBenchRow(i, 0));
        table.setViewModel(model);
        for (int i = 0; i < kTableBenchRows; ++i) {
            for (int c = 0; c < kTableBenchColumns; ++c)
                items.setItem(i, c, new QStandardItem(QStringLiteral("%1").arg(c)));
        }
        plain.setModel(&items);
        plain.resize(kTableBenchSize);
        plain.show();
        QApplication::processEvents();
    }

    // The next 100 rows (round robin) move.
    void push()
    {
        ++generation;
        const int first = (generation * kTableBenchChanged) % kTableBenchRows;
        for (int k = 0; k < kTableBenchChanged; ++k) {
            const int i = (first + k) % kTableBenchRows;
            model.rows[i] = tableBenchRow(i, generation);
        }
        table.setViewModel(model);
        table.viewport()->repaint();
    }

    void pushPlain()
    {
        const int first = (generation * kTableBenchChanged) % kTableBenchRows;
        for (int k = 0; k < kTableBenchChanged; ++k) {
            const int i = (first + k) % kTableBenchRows;
            const ZRWatchListRowSnapshot &row = model.rows.at(i);
            items.item(i, 0)->setText(row.code);
            items.item(i, 1)->setText(row.name);
            items.item(i, 3)->setText(row.priceText);
            items.item(i, 4)->setText(row.changeText);
            for (int m = 2; m < 18; ++m)
                items.item(i, 3 + m)->setText(row.metricTexts.at(m));
        }
        plain.viewport()->repaint();
    }
};

void BM_WatchListTablePushVersusItemModel(benchmark::State &state)
{
    TableBench bench;
    zrbench::PairedRun pair(state, 1);
    for (auto _ : state)
        pair.run([&] { bench.push(); }, [&] { bench.pushPlain(); });
}

// Unchanged rows: one comparison a row, nothing repainted; the anchor reads
// every shown text of the item model to find nothing changed.
void BM_WatchListTablePlanNone(benchmark::State &state)
{
    TableBench bench;
    zrbench::PairedRun pair(state, kTableBenchRows);
    int same = 0;
    for (auto _ : state)
        pair.run([&] { bench.table.setViewModel(bench.model); },
                 [&] {
                     for (int i = 0; i < kTableBenchRows; ++i)
                         for (int c = 0; c < kTableBenchColumns; ++c)
                             same += bench.items.item(i, c)->text().isEmpty() ? 0 : 1;
                 });
    benchmark::DoNotOptimize(same);
}

// A new order of all rows (a sort): model reset, cell widgets rebound,
// selection kept, repainted; the anchor refills the item model and repaints.
void BM_WatchListTableReset(benchmark::State &state)
{
    TableBench bench;
    zrbench::PairedRun pair(state, kTableBenchRows);
    for (auto _ : state)
        pair.run(
            [&] {
                std::reverse(bench.model.rows.begin(), bench.model.rows.end());
                bench.table.setViewModel(bench.model);
                bench.table.viewport()->repaint();
            },
            [&] {
                bench.items.clear();
                bench.items.setRowCount(kTableBenchRows);
                bench.items.setColumnCount(kTableBenchColumns);
                for (int i = 0; i < kTableBenchRows; ++i)
                    for (int c = 0; c < kTableBenchColumns; ++c)
                        bench.items.setItem(i, c, new QStandardItem(QStringLiteral("%1").arg(i)));
                bench.plain.viewport()->repaint();
            });
}

// 200 rows down and back in ten steps each way, repainted at each step.
void BM_WatchListTableScroll(benchmark::State &state)
{
    TableBench bench;
    zrbench::PairedRun pair(state, 20);
    const auto scroll = [](QAbstractItemView &view, int rowHeight) {
        QScrollBar *bar = view.verticalScrollBar();
        for (int step = 1; step <= 10; ++step) {
            bar->setValue(step * 20 * rowHeight);
            view.viewport()->repaint();
        }
        for (int step = 9; step >= 0; --step) {
            bar->setValue(step * 20 * rowHeight);
            view.viewport()->repaint();
        }
    };
    for (auto _ : state)
        pair.run([&] { scroll(bench.table, 48); }, [&] { scroll(bench.plain, bench.plain.rowHeight(0)); });
}

// The first quotes of a watch list at start: 40 rows (every third a US row
// with its extended session) in the default layout, 400 x 800, reach a list
// that was hidden while loading; the table takes them, shows, opens the
// visible rows' cells and paints. The anchor fills a hidden QTableView's
// item model with the same texts, shows and paints it. Both are new each run.
constexpr int kFirstQuoteRows = 40;
const QSize kFirstQuoteSize(400, 800);

ZRWatchListRowSnapshot firstQuoteRow(int i)
{
    ZRWatchListRowSnapshot row = tableBenchRow(i, 1);
    row.flashPending = false; // first quotes do not flash
    if (i % 3 == 0) {
        row.code = QStringLiteral("usSYM%1").arg(i);
        row.name = QStringLiteral("A Longer Company Name %1 Holdings").arg(i);
        row.marketKind = 7;
        row.extPriceText = QStringLiteral("%1.250").arg(100 + i);
        row.extChangeText = QStringLiteral("+0.%1%").arg(i % 100, 2, 10, QLatin1Char('0'));
        row.extSessionKind = 1;
        row.status = 2;
    }
    return row;
}

void BM_WatchListTableFirstQuotes(benchmark::State &state)
{
    zrbench::SkinSession skins;
    ZRWatchListViewModel quoted;
    for (int i = 0; i < kFirstQuoteRows; ++i)
        quoted.rows.append(firstQuoteRow(i));
    zrbench::PairedRun pair(state, 1);
    for (auto _ : state) {
        QWidget tableHost;
        tableHost.resize(kFirstQuoteSize);
        auto *table = new ZRWatchListTable(&tableHost);
        table->resize(kFirstQuoteSize);
        table->hide();
        tableHost.show();
        QWidget plainHost;
        plainHost.resize(kFirstQuoteSize);
        QStandardItemModel items(kFirstQuoteRows, 5);
        auto *plain = new QTableView(&plainHost);
        plain->setModel(&items);
        plain->resize(kFirstQuoteSize);
        plain->hide();
        plainHost.show();
        QApplication::processEvents();
        pair.run(
            [&] {
                table->setViewModel(quoted);
                table->show();
                tableHost.repaint();
            },
            [&] {
                for (int i = 0; i < kFirstQuoteRows; ++i) {
                    const ZRWatchListRowSnapshot &row = quoted.rows.at(i);
                    const QString texts[] = {row.name + QLatin1Char('\n') + row.code, row.priceText,
                                             row.extPriceText, row.changeText, row.extChangeText};
                    for (int c = 0; c < 5; ++c)
                        items.setItem(i, c, new QStandardItem(texts[c]));
                }
                plain->show();
                plainHost.repaint();
            });
    }
}

} // namespace

BENCHMARK(BM_WatchListTablePushVersusItemModel)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WatchListTablePlanNone)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WatchListTableReset)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WatchListTableScroll)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WatchListTableFirstQuotes)->UseManualTime()->Unit(benchmark::kMillisecond);
