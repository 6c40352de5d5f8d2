// Rows reaching a table: a block of rows through the vector adapter and its
// model against a bare QAbstractTableModel over the same vector, each with a
// QTableView attached; and the adapter's stable sort against std::stable_sort
// of the same rows followed by the same model reset.
#include "ZRStdUI/StdUI/VectorTableAdapter.h"
#include "ZRStdUI/StdUI/ZRTableModel.h"

#include "../common/ZRBenchPair.h"

#include <QAbstractTableModel>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int kRows = 200000;

QList<ZRTableRow> makeRows()
{
    QList<ZRTableRow> rows;
    rows.reserve(kRows);
    for (int i = 0; i < kRows; ++i)
        rows.append(ZRTableRow{(i * 7919) % kRows, QStringLiteral("name"), i * 0.5});
    return rows;
}

// The bare Qt way: a table model over its own vector that announces an append.
class BareModel : public QAbstractTableModel
{
public:
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(rows.size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 3; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || role != Qt::DisplayRole)
            return {};
        return rows[size_t(index.row())].cell(index.column());
    }
    void append(QList<ZRTableRow> &&block)
    {
        const int first = int(rows.size());
        beginInsertRows({}, first, first + int(block.size()) - 1);
        rows.reserve(rows.size() + size_t(block.size()));
        for (ZRTableRow &row : block)
            rows.push_back(std::move(row));
        endInsertRows();
    }
    void sortByFirst()
    {
        beginResetModel();
        std::stable_sort(rows.begin(), rows.end(), [](const ZRTableRow &a, const ZRTableRow &b) {
            return a.cell(0).toDouble() < b.cell(0).toDouble();
        });
        endResetModel();
    }
    std::vector<ZRTableRow> rows;
};

void BM_TableAppendRows(benchmark::State &state)
{
    zrbench::PairedRun pair(state, kRows);
    for (auto _ : state) {
        QList<ZRTableRow> subjectRows = makeRows();
        QList<ZRTableRow> anchorRows = makeRows();
        QTableView subjectView;
        QTableView anchorView;
        ZRTableModel model;
        auto adapter = std::make_unique<VectorTableAdapter>();
        VectorTableAdapter *vector = adapter.get();
        model.setAdapter(std::move(adapter));
        subjectView.setModel(&model);
        BareModel bare;
        anchorView.setModel(&bare);
        pair.run([&] { vector->appendRows(std::move(subjectRows)); }, [&] { bare.append(std::move(anchorRows)); });
    }
}

void BM_TableSortRows(benchmark::State &state)
{
    zrbench::PairedRun pair(state, kRows);
    for (auto _ : state) {
        ZRTableModel model;
        auto adapter = std::make_unique<VectorTableAdapter>();
        VectorTableAdapter *vector = adapter.get();
        model.setAdapter(std::move(adapter));
        vector->appendRows(makeRows());
        BareModel bare;
        bare.append(makeRows());
        pair.run([&] { vector->sort(0, Qt::AscendingOrder); }, [&] { bare.sortByFirst(); });
    }
}

} // namespace

BENCHMARK(BM_TableAppendRows)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableSortRows)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
