// One repaint of a trade list: a 1280 x 800 viewport of 16 rows of 12
// two-line cells painted by the trade-list cell renderer from cell maps,
// against a QTableView over a QStandardItemModel holding the same texts
// (both lines in one item) and text colours, with the default delegate.
#include "ZRStdUI/StdUI/VectorTableAdapter.h"
#include "ZRStdUI/StdUI/ZRTableView.h"
#include "ZRUIKit/List/ZRTradeListCellRenderer.h"

#include "../common/ZRBenchPair.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// At 48 pixels a row the 16 rows take 768 of the 800 pixels of height, so the rows need no
// vertical scrolling as long as the header and frame fit in the other 32.
constexpr int kRepaintRows = 16;
constexpr int kRepaintColumns = 12;
constexpr int kRowHeight = 48;
constexpr int kViewWidth = 1280;
constexpr int kViewHeight = 800;

struct RepaintCell
{
    QString primary;
    QString secondary;
    const char *tone;
    QColor color;
};

// Depends on nothing but row and column, so both tables get the same cell. Row 2, column 3 gives
// 17, 211 and 02, hence "17,211.02", and tone index 5 % 4 = 1, "down", with the green colour.
// "stable" and the empty tone share the dark grey.
RepaintCell repaintCell(int row, int column)
{
    static const char *const kTones[] = {"up", "down", "stable", ""};
    const char *tone = kTones[(row + column) % 4];
    const QColor color = QString::fromLatin1(tone) == QLatin1String("up")     ? QColor(0xE0, 0x30, 0x30)
                         : QString::fromLatin1(tone) == QLatin1String("down") ? QColor(0x20, 0xA0, 0x50)
                                                                              : QColor(0x20, 0x20, 0x20);
    return {QStringLiteral("%1,%2.%3").arg(row * 7 + column).arg(100 + column * 37).arg(row % 100, 2, 10, QLatin1Char('0')),
            QStringLiteral("Tencent %1-%2").arg(row).arg(column), tone, color};
}

// Members are destroyed in reverse order, so the anchor view goes before the model it shows, which
// it does not own.
struct RepaintViews
{
    std::unique_ptr<ZRTableView> subject;
    std::unique_ptr<QStandardItemModel> model;
    std::unique_ptr<QTableView> anchor;
};

RepaintViews *g_repaintViews = nullptr;

RepaintViews &repaintViews()
{
    // The benchmark library may call the benchmark function several times to settle its iteration
    // count; the tables are built in the first call only.
    if (g_repaintViews)
        return *g_repaintViews;
    g_repaintViews = new RepaintViews;
    // Widgets must be destroyed while the application object still exists. A post routine runs
    // during its destruction, whereas a static object would outlive main.
    qAddPostRoutine([] {
        delete g_repaintViews;
        g_repaintViews = nullptr;
    });
    RepaintViews &v = *g_repaintViews;

    v.subject = std::make_unique<ZRTableView>();
    auto *renderer = new ZRTradeListCellRenderer(v.subject.get());
    QList<ZRTableColumn> columns;
    for (int c = 0; c < kRepaintColumns; ++c) {
        ZRTableColumn column;
        column.column = c;
        column.title = QStringLiteral("Column %1").arg(c);
        column.width = kViewWidth / kRepaintColumns;
        column.resizeMode = 0;
        column.delegate = renderer;
        columns.append(column);
    }
    v.subject->setColumns(columns);
    auto adapter = std::make_unique<VectorTableAdapter>();
    QList<ZRTableRow> rows;
    for (int r = 0; r < kRepaintRows; ++r) {
        ZRTableRow row;
        for (int c = 0; c < kRepaintColumns; ++c) {
            const RepaintCell cell = repaintCell(r, c);
            QVariantMap map{{QStringLiteral("p"), cell.primary}, {QStringLiteral("s"), cell.secondary}};
            // Where (row + column) % 4 is 3 the map gets no "tone" key at all, rather than an
            // empty text.
            if (*cell.tone)
                map.insert(QStringLiteral("tone"), QString::fromLatin1(cell.tone));
            // The first three columns keep the default alignment; the anchor's items below split
            // at the same column, so both sides lay out alike.
            if (c >= 3)
                map.insert(QStringLiteral("align"), QStringLiteral("right"));
            row.setCell(c, map);
        }
        rows.append(row);
    }
    adapter->appendRows(std::move(rows));
    v.subject->setAdapter(std::move(adapter));
    v.subject->verticalHeader()->setDefaultSectionSize(kRowHeight);
    v.subject->resize(kViewWidth, kViewHeight);
    v.subject->show();

    v.model = std::make_unique<QStandardItemModel>(kRepaintRows, kRepaintColumns);
    for (int r = 0; r < kRepaintRows; ++r) {
        for (int c = 0; c < kRepaintColumns; ++c) {
            const RepaintCell cell = repaintCell(r, c);
            auto *item = new QStandardItem(cell.primary + QLatin1Char('\n') + cell.secondary);
            item->setForeground(cell.color);
            if (c >= 3)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            v.model->setItem(r, c, item);
        }
    }
    v.anchor = std::make_unique<QTableView>();
    v.anchor->setModel(v.model.get());
    v.anchor->verticalHeader()->hide();
    v.anchor->verticalHeader()->setDefaultSectionSize(kRowHeight);
    for (int c = 0; c < kRepaintColumns; ++c)
        v.anchor->setColumnWidth(c, kViewWidth / kRepaintColumns);
    v.anchor->resize(kViewWidth, kViewHeight);
    v.anchor->show();
    // Handles the pending show and layout events now, so that their one-time cost does not fall
    // into the first measured repaint.
    QCoreApplication::processEvents();
    return v;
}

void BM_TradeListRepaint(benchmark::State &state)
{
    RepaintViews &v = repaintViews();
    zrbench::PairedRun pair(state, 1);
    // repaint() paints before it returns, unlike update(), so each lambda spans one whole paint.
    // It needs visible widgets, hence the show() calls during set-up.
    for (auto _ : state)
        pair.run([&] { v.subject->viewport()->repaint(); }, [&] { v.anchor->viewport()->repaint(); });
}

} // namespace

BENCHMARK(BM_TradeListRepaint)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
