// The position panel view with 200 holdings (15 columns, a market tag and a
// delay badge on every row, name chips on some), in a 992 x 672 scroll area
// as its card holds it, each against a QTableView over a QStandardItemModel
// with the same texts and widths in the same run:
// - a frame: the scroll area moves one row down (back to the top at the
//   end), repainted at once, against the table's one-row step;
// - a sideways step of 40 px, repainted, against the table's horizontal bar;
// - rows: setRows and the first paint, against filling the model, setting
//   it and the first paint;
// - 999 of today's orders (icons on every row), setRows and the first paint;
//   the counter child_widgets is the view's number of child widgets then.
#include "ZRUIKit/Position/ZRPositionPanelView.h"
#include "ZRUIKit/Quote/ZROverlayScrollArea.h"

#include "../common/ZRBenchPair.h"
#include "ZRBenchSkinSession.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The benchmarks share PanelBenchViews, which holds the panel in a scroll area and a table filled
// from the same rows; each benchmark builds its own. The frame and sideways ones move an offset
// and repaint, wrapping to the start at the end. The other two go through panelBenchSetRows, which
// replaces the rows on both sides and then gives the table its original model back. Painting uses
// repaint() rather than update(), so it happens inside the measured call instead of in a later
// event loop pass.
constexpr int kPanelBenchHoldings = 200;
constexpr int kPanelBenchOrders = 999;
constexpr int kPanelBenchWidth = 992;
constexpr int kPanelBenchHeight = 672;
constexpr int kPanelBenchRowHeight = 32;
constexpr int kPanelBenchSideStep = 40;

using PanelRow = ZRPositionPanelView::Row;

// Gives differing but repeatable numbers: row 2, column 3 is 1000 + 74 + 33 with the row as two
// decimals, so 1107.02.
QString panelBenchText(int row, int column)
{
    return QStringLiteral("%1.%2").arg(1000 + row * 37 + column * 11).arg(row % 100, 2, 10, QLatin1Char('0'));
}

QList<PanelRow> panelBenchHoldings()
{
    QList<PanelRow> rows;
    for (int r = 0; r < kPanelBenchHoldings; ++r) {
        PanelRow row;
        row.cell0 = QStringLiteral("Trade");
        row.market = r % 2 ? 4 : 5;
        row.cell1 = QStringLiteral("%1").arg(700 + r, 5, 10, QLatin1Char('0'));
        row.cell2 = QStringLiteral("Security name number %1").arg(r);
        int column = 3;
        // The cells are listed in display order, not by member number, so the running column
        // number 3 to 14 equals the table column that panelBenchModel puts each text in.
        for (QString *cell : {&row.cell3, &row.cell4, &row.cell5, &row.cell6, &row.cell8, &row.cell9, &row.cell22,
                              &row.cell20, &row.cell21, &row.cell10, &row.cell11, &row.cell12})
            *cell = panelBenchText(r, column++);
        // The two trends are one step apart and so differ in every row: row 2 gets 2 and 0.
        row.trend8 = uint8_t(r % 3);
        row.trend9 = uint8_t((r + 1) % 3);
        // Rows divisible by 4 get this tag and rows divisible by 6 the accent one, so every
        // twelfth row carries both and many carry neither.
        row.tagText = r % 4 == 0 ? QStringLiteral("Margin") : QString();
        row.accentTagText = r % 6 == 0 ? QStringLiteral("Short") : QString();
        row.quoteDelayed = true;
        rows.append(row);
    }
    return rows;
}

QList<PanelRow> panelBenchOrders()
{
    QList<PanelRow> rows;
    for (int r = 0; r < kPanelBenchOrders; ++r) {
        PanelRow row;
        row.market = 4;
        row.cell1 = QStringLiteral("%1").arg(r, 5, 10, QLatin1Char('0'));
        row.cell2 = QStringLiteral("Order security %1").arg(r);
        row.cell13 = QStringLiteral("Queued");
        row.cell14 = QStringLiteral("Buy");
        row.cell15 = QStringLiteral("0/100");
        row.cell3 = QStringLiteral("100");
        row.cell4 = panelBenchText(r, 4);
        row.cell16 = QStringLiteral("2026-12-17 10:00:00");
        row.cell17 = QStringLiteral("Limit");
        row.statusIcon = QStringLiteral("icon_trade_status_wait_16.svg");
        row.hasDetail = row.canCancel = row.canModify = true;
        rows.append(row);
    }
    return rows;
}

// The same texts by column, in the positions tab's column order.
std::unique_ptr<QStandardItemModel> panelBenchModel(const QList<PanelRow> &rows)
{
    // Sized up front, so the loop below only fills cells and never inserts rows.
    auto model = std::make_unique<QStandardItemModel>(int(rows.size()), int(zr_position_panel::kPositionColumns.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const PanelRow &row = rows[r];
        // The order must follow kPositionColumns, as the same index picks the alignment below;
        // that table needs at least as many entries as there are texts here.
        const QString texts[] = {row.cell0, row.cell1, row.cell2,  row.cell3,  row.cell4,  row.cell5,  row.cell6, row.cell8,
                                 row.cell9, row.cell22, row.cell20, row.cell21, row.cell10, row.cell11, row.cell12};
        for (int c = 0; c < int(std::size(texts)); ++c) {
            auto *item = new QStandardItem(texts[c]);
            if (zr_position_panel::kPositionColumns[size_t(c)].rightAligned)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The model takes ownership of the item.
            model->setItem(r, c, item);
        }
    }
    return model;
}

std::unique_ptr<QTableView> panelBenchTable()
{
    auto table = std::make_unique<QTableView>();
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(kPanelBenchRowHeight);
    // Makes the horizontal bar count in px, so a step of kPanelBenchSideStep moves the table as
    // far as the panel.
    table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    table->resize(kPanelBenchWidth, kPanelBenchHeight);
    table->show();
    return table;
}

// Call this after setModel: the header ignores a width for a column it does not have yet.
void panelBenchWidths(QTableView *table, const ZRPositionPanelView &view)
{
    for (int c = 0; c < view.columnCount(); ++c)
        table->setColumnWidth(c, view.columnWidth(c));
}

struct PanelBenchViews
{
    // Declared first, so the session is set up before the views and outlives them.
    zrbench::SkinSession session{true};
    std::unique_ptr<ZROverlayScrollArea> area;
    // Handed to the area through setWidget; nothing here deletes it.
    ZRPositionPanelView *view = nullptr;
    // Declared before the table, so the table is destroyed first, while its model still exists.
    std::unique_ptr<QStandardItemModel> model;
    std::unique_ptr<QTableView> table;

    PanelBenchViews()
    {
        area = std::make_unique<ZROverlayScrollArea>();
        view = new ZRPositionPanelView;
        area->setWidget(view);
        area->resize(kPanelBenchWidth, kPanelBenchHeight);
        area->show();
        const QList<PanelRow> rows = panelBenchHoldings();
        view->setRows(rows);
        model = panelBenchModel(rows);
        table = panelBenchTable();
        table->setModel(model.get());
        panelBenchWidths(table.get(), *view);
        // Pending layout and the first paint of both sides are done here, so they do not fall into
        // the first timed run.
        QCoreApplication::processEvents();
        area->viewport()->repaint();
        table->viewport()->repaint();
    }
};

// Goes back to 0 as soon as a full step would pass the maximum, so a shorter last step is never
// taken: with a maximum of 100 and a step of 40 the values run 0, 40, 80, 0. Posted events go out
// before the repaint, so that layout work queued by the move is done and counted.
void panelBenchStep(QScrollBar *bar, int step, QWidget *viewport)
{
    bar->setValue(bar->value() + step > bar->maximum() ? 0 : bar->value() + step);
    QCoreApplication::sendPostedEvents();
    viewport->repaint();
}

void BM_PositionPanelFrame(benchmark::State &state)
{
    PanelBenchViews v;
    zrbench::PairedRun pair(state, 1);
    // The bars count in different units: 32 px for the panel, one item for the table.
    for (auto _ : state)
        pair.run([&] { panelBenchStep(v.area->verticalScrollBar(), kPanelBenchRowHeight, v.area->viewport()); },
                 [&] { panelBenchStep(v.table->verticalScrollBar(), 1, v.table->viewport()); });
}

void BM_PositionPanelSideways(benchmark::State &state)
{
    PanelBenchViews v;
    zrbench::PairedRun pair(state, 1);
    for (auto _ : state)
        pair.run(
            [&] {
                const int next = v.view->horizontalOffset() + kPanelBenchSideStep;
                // The wrap looks at the current offset, not the next one, so the last step may ask
                // for more than the limit: with 100 px hidden, an offset of 80 still asks for 120.
                // If everything fits, the offset stays 0.
                v.view->setHorizontalOffset(v.view->horizontalOffset() >= v.view->requiredWidth() - v.view->width()
                                                ? 0
                                                : next);
                QCoreApplication::sendPostedEvents();
                v.area->viewport()->repaint();
            },
            [&] { panelBenchStep(v.table->horizontalScrollBar(), kPanelBenchSideStep, v.table->viewport()); });
}

// setRows and the first paint against the model filled, set and painted.
void panelBenchSetRows(benchmark::State &state, PanelBenchViews &v, const QList<PanelRow> &rows)
{
    zrbench::PairedRun pair(state, 1);
    for (auto _ : state) {
        // Declared outside the timed lambda, so that destroying the filled model is not part of
        // the measured work.
        std::unique_ptr<QStandardItemModel> model;
        pair.run(
            [&] {
                v.view->setRows(rows);
                QCoreApplication::sendPostedEvents();
                v.area->viewport()->repaint();
            },
            [&] {
                model = panelBenchModel(rows);
                v.table->setModel(model.get());
                // Setting a model rebuilds the header's columns, so the widths have to be given
                // again on each run.
                panelBenchWidths(v.table.get(), *v.view);
                v.table->viewport()->repaint();
            });
        state.PauseTiming();
        // The table must let go of this run's model before it is deleted on the next line.
        v.table->setModel(v.model.get());
        model.reset();
        state.ResumeTiming();
    }
}

void BM_PositionPanelRows(benchmark::State &state)
{
    PanelBenchViews v;
    panelBenchSetRows(state, v, panelBenchHoldings());
}

void BM_PositionPanelOrders999(benchmark::State &state)
{
    PanelBenchViews v;
    // Switched before panelBenchSetRows starts, so the call is outside the timed runs.
    v.view->setCurrentTabId(2);
    panelBenchSetRows(state, v, panelBenchOrders());
    // Counts direct children only; widgets nested deeper are left out.
    state.counters["child_widgets"] = double(v.view->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).size());
}

} // namespace

// With manual time, MinTime counts the seconds reported for the iterations, not the wall clock, so
// a run can last longer than one second.
BENCHMARK(BM_PositionPanelFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_PositionPanelSideways)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_PositionPanelRows)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_PositionPanelOrders999)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
