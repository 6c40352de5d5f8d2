// Scrolling the performance demo's table (22 columns, 200 000 generated rows,
// its renderers, the frozen first column, thumbnails and switch widgets, rows
// 48 high) against a plain QTableView over a QAbstractTableModel holding the
// same values (default delegate; the thumbnail as a decoration image, the
// switch as a check state), both 1280 x 800 with the same column widths. A
// frame is one change of the vertical scroll value and a synchronous repaint
// of the viewport.
#include "ZRStdUI/StdUI/ZRTableView.h"
#include "ZRStdUI/TableDemo/ZRPerfDemoRowGenerator.h"
#include "ZRStdUI/TableDemo/ZRTableViewPerfDemo.h"

#include "../common/ZRBenchPair.h"

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kScrollRows = 200000;
constexpr int kSweepSteps = 201;

class PlainQuoteModel : public QAbstractTableModel
{
public:
    explicit PlainQuoteModel(QList<ZRTableRow> rows)
        : m_rows(std::move(rows))
    {
    }
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 22; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        const QVariant value = m_rows[index.row()].cell(index.column());
        if (index.column() == 20)
            return role == Qt::DecorationRole ? value : QVariant();
        if (index.column() == 21)
            return role == Qt::CheckStateRole ? QVariant(value.toBool() ? Qt::Checked : Qt::Unchecked) : QVariant();
        return role == Qt::DisplayRole ? value : QVariant();
    }

private:
    QList<ZRTableRow> m_rows;
};

struct Tables
{
    std::unique_ptr<ZRTableViewPerfDemo> demo;
    ZRTableView *table = nullptr;
    std::unique_ptr<PlainQuoteModel> plainModel;
    std::unique_ptr<QTableView> plain;
};

// Built once: the demo page generates and fills its rows as it does for a user.
// Freed while the application still exists.
Tables *g_tables = nullptr;

Tables &tables()
{
    if (!g_tables) {
        g_tables = new Tables;
        qAddPostRoutine([] {
            delete g_tables;
            g_tables = nullptr;
        });
        Tables &made = *g_tables;
        made.demo = std::make_unique<ZRTableViewPerfDemo>();
        made.demo->findChild<QLineEdit *>()->setText(QString::number(kScrollRows));
        QSignalSpy shown(made.demo.get(), &ZRTableViewPerfDemo::rowsShown);
        made.demo->resize(1296, 900);
        made.demo->show();
        shown.wait(120000);
        made.table = made.demo->table();
        made.table->setParent(nullptr);
        made.table->resize(1280, 800);
        made.table->show();

        made.plainModel = std::make_unique<PlainQuoteModel>(ZRPerfDemoRowGenerator::generate(kScrollRows));
        made.plain = std::make_unique<QTableView>();
        made.plain->setModel(made.plainModel.get());
        made.plain->verticalHeader()->setDefaultSectionSize(48);
        made.plain->verticalHeader()->hide();
        for (int c = 0; c < 22; ++c)
            made.plain->setColumnWidth(c, made.table->columnWidth(c));
        made.plain->resize(1280, 800);
        made.plain->show();
        QCoreApplication::processEvents();
    }
    return *g_tables;
}

void frame(QTableView *view, int value)
{
    view->verticalScrollBar()->setValue(value);
    view->viewport()->repaint();
    // Outside a running event loop closed widget cells would never be deleted
    // and their pending deletions would slow every later frame; a user's
    // event loop deletes them, so do the same here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_TableScrollOneRow(benchmark::State &state)
{
    Tables &t = tables();
    zrbench::PairedRun pair(state, 1);
    int value = 1000;
    for (auto _ : state) {
        ++value;
        pair.run([&] { frame(t.table, value); }, [&] { frame(t.plain.get(), value); });
    }
}

void BM_TableScrollSweep(benchmark::State &state)
{
    Tables &t = tables();
    zrbench::PairedRun pair(state, kSweepSteps);
    auto sweep = [](QTableView *view) {
        const int maximum = view->verticalScrollBar()->maximum();
        for (int k = 0; k < kSweepSteps; ++k) {
            frame(view, int(qint64(k) * maximum / (kSweepSteps - 1)));
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    };
    for (auto _ : state)
        pair.run([&] { sweep(t.table); }, [&] { sweep(t.plain.get()); });
}

// The demo's own scroll test, run inside the page, and its fill rate.
void BM_TablePerfDemoReport(benchmark::State &state)
{
    Tables &t = tables();
    auto demo = std::make_unique<ZRTableViewPerfDemo>();
    demo->findChild<QLineEdit *>()->setText(QString::number(kScrollRows));
    QSignalSpy shown(demo.get(), &ZRTableViewPerfDemo::rowsShown);
    demo->resize(1296, 900);
    demo->show();
    shown.wait(120000);
    for (auto _ : state)
        demo->runScrollTest();
    state.counters["demo_fps"] = demo->scrollFrameRate();
    state.SetLabel(demo->reportText().replace(QLatin1Char('\n'), QLatin1String(" | ")).toStdString());
    Q_UNUSED(t);
}

} // namespace

BENCHMARK(BM_TableScrollOneRow)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableScrollSweep)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TablePerfDemoReport)->Iterations(1)->Unit(benchmark::kMillisecond);
