/*
 * Exercises the table's value types, the vector-backed adapter and the model that owns it, with no
 * view involved. Bound joins an adapter to a model, so a change made through the adapter reaches
 * the model, which announces it through Qt's item model signals. QSignalSpy objects count those
 * signals, and they are created after the setup whose signals must not count. Other tests call the
 * model's notify functions directly, or read a drag payload back as bytes.
 */
#include "ZRStdUI/StdUI/VectorTableAdapter.h"
#include "ZRStdUI/StdUI/ZRColumnDescriptor.h"
#include "ZRStdUI/StdUI/ZRHeaderStyle.h"
#include "ZRStdUI/StdUI/ZRItemModel.h"
#include "ZRStdUI/StdUI/ZRTableColumn.h"
#include "ZRStdUI/StdUI/ZRTableModel.h"

#include <QDataStream>
#include <QMimeData>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Reads the rows back out of a row-drag payload.
QList<qint32> decodeRows(const QByteArray &bytes)
{
    // The payload holds bare 32-bit integers with no count in front, so reading runs to the end of
    // the bytes: 12 bytes give three rows.
    QList<qint32> rows;
    QDataStream stream(bytes);
    while (!stream.atEnd()) {
        qint32 row = 0;
        stream >> row;
        rows << row;
    }
    return rows;
}

// Gives a test a model together with a raw pointer to the adapter it owns. The pointer stays valid
// only while that adapter is installed in the model.
struct Bound
{
    Bound()
    {
        // The raw pointer has to be taken before the move, because owned is null afterwards.
        auto owned = std::make_unique<VectorTableAdapter>();
        adapter = owned.get();
        model.setAdapter(std::move(owned));
    }
    ZRTableModel model;
    VectorTableAdapter *adapter = nullptr;
};

} // namespace

TEST(TableValueTypes, RowCellsAndDefaults)
{
    ZRTableRow row;
    EXPECT_FALSE(row.cell(-1).isValid());
    EXPECT_FALSE(row.cell(0).isValid());
    // Writing past the end grows the row: cell 5 of an empty row makes six cells, and 0 to 4 stay
    // invalid.
    row.setCell(5, 7);
    EXPECT_EQ(row.cellCount(), 6);
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(row.cell(i).isValid()) << i;
    EXPECT_EQ(row.cell(5).toInt(), 7);
    // A negative column is ignored on writing, just as it reads as an invalid value.
    row.setCell(-1, 3);
    EXPECT_EQ(row.cellCount(), 6);

    const ZRTableRow shared{1, QStringLiteral("a")};
    ZRTableRow copy = shared;
    copy.setCell(0, 2);
    EXPECT_EQ(shared.cell(0).toInt(), 1) << "a write detaches the copy";
    ZRTableRow moved = std::move(copy);
    EXPECT_EQ(moved.cellCount(), 2);

    const ZRTableColumn column;
    EXPECT_EQ(column.width, 100);
    EXPECT_EQ(column.maxWidth, -1);
    EXPECT_EQ(column.resizeMode, 2);
    // 0x81 is Qt::AlignLeft (0x01) combined with Qt::AlignVCenter (0x80).
    EXPECT_EQ(int(column.alignment), 0x81);
    EXPECT_FALSE(column.headerPadding.has_value());
    EXPECT_FALSE(column.sortable);
    EXPECT_EQ(column.delegate, nullptr);
    ZRTableColumn withFactory;
    withFactory.widgetFactory = [](QWidget *) { return nullptr; };
    ZRTableColumn taken = std::move(withFactory);
    EXPECT_TRUE(bool(taken.widgetFactory));
    EXPECT_FALSE(bool(withFactory.widgetFactory)) << "moving leaves the source's factory empty";

    const ZRColumnDescriptor descriptor;
    EXPECT_EQ(descriptor.width, 100);
    EXPECT_FALSE(descriptor.stretchLast);

    const ZRHeaderStyle style;
    EXPECT_EQ(style.backgroundColor, QLatin1String("ct-block-page"));
    EXPECT_EQ(style.borderColor, QLatin1String("ct-line-list"));
    EXPECT_EQ(style.textColor, QLatin1String("ct-text-h3"));
    EXPECT_EQ(style.padding, QMargins(8, 4, 8, 4));
    EXPECT_EQ(style.height, -1);
    EXPECT_TRUE(style.borderVisible);
    EXPECT_EQ(style.contentStyle, 0);
}

TEST(VectorTableAdapterTest, RowsColumnsAndBounds)
{
    Bound b;
    // Bound has already installed the adapter, so the reset from that step is not in these counts.
    QSignalSpy inserted(&b.model, &QAbstractItemModel::rowsInserted);
    QSignalSpy resets(&b.model, &QAbstractItemModel::modelReset);
    b.adapter->setColumnCount(3);
    EXPECT_EQ(resets.count(), 1);
    b.adapter->addRow(ZRTableRow{1, 2, 3, 4, 5});
    EXPECT_EQ(b.adapter->columnCount(), 5) << "a wider row widens the adapter";
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(resets.count(), 1) << "widening announces no columns";
    // A negative count is clamped to 0. Going from 5 to 0 is a change and resets once; asking for
    // 0 again is not, so the total stops at 2.
    b.adapter->setColumnCount(-2);
    EXPECT_EQ(b.adapter->columnCount(), 0);
    b.adapter->setColumnCount(0);
    EXPECT_EQ(resets.count(), 2);
    EXPECT_FALSE(b.adapter->cellValue(0, 7).isValid());
    EXPECT_FALSE(b.adapter->cellValue(1, 0).isValid());
    EXPECT_FALSE(b.adapter->cellValue(-1, 0).isValid());
    // rowAt throws for a bad row, while cellValue answers with an invalid QVariant.
    EXPECT_THROW(b.adapter->rowAt(1), std::out_of_range);
    EXPECT_THROW(b.adapter->rowAt(-1), std::out_of_range);
    b.adapter->removeRow(3);
    EXPECT_EQ(b.adapter->rowCount(), 1);
}

TEST(VectorTableAdapterTest, MoveRowOnFiveRows)
{
    // A target is the row in front of which the moved row lands, counted before the move, so 0 to
    // 5 are valid for five rows. Moving 1 to 4 gives 0, 2, 3, 1, 4. Targets equal to the row or
    // one past it succeed without changing the order and without a signal.
    struct Case
    {
        qint64 from, to;
        bool result;
        QList<int> order;
        int moves;
    };
    const Case cases[] = {
        {2, 3, true, {0, 1, 2, 3, 4}, 0}, {2, 2, true, {0, 1, 2, 3, 4}, 0},
        {0, 5, true, {1, 2, 3, 4, 0}, 1}, {4, 0, true, {4, 0, 1, 2, 3}, 1},
        {5, 0, false, {0, 1, 2, 3, 4}, 0}, {0, 6, false, {0, 1, 2, 3, 4}, 0},
        {-1, 2, false, {0, 1, 2, 3, 4}, 0}, {1, 4, true, {0, 2, 3, 1, 4}, 1},
    };
    for (const Case &c : cases) {
        Bound b;
        // Each row stores its starting position, so reading column 0 back gives the permutation
        // directly.
        for (int i = 0; i < 5; ++i)
            b.adapter->addRow(ZRTableRow{i});
        QSignalSpy moved(&b.model, &QAbstractItemModel::rowsMoved);
        EXPECT_EQ(b.adapter->moveRow(c.from, c.to), c.result) << c.from << "->" << c.to;
        QList<int> order;
        for (int i = 0; i < 5; ++i)
            order << b.adapter->cellValue(i, 0).toInt();
        EXPECT_EQ(order, c.order) << c.from << "->" << c.to;
        EXPECT_EQ(moved.count(), c.moves) << c.from << "->" << c.to;
    }
}

// Copying an adapter must not copy its model link: the copy is owned by no model.
TEST(VectorTableAdapterTest, CopyStartsDetached)
{
    // Declared outside the block so that it outlives the model and can be changed after the model
    // is gone.
    auto copy = std::make_unique<VectorTableAdapter>();
    {
        Bound b;
        b.adapter->addRow(ZRTableRow{1});
        QSignalSpy inserted(&b.model, &QAbstractItemModel::rowsInserted);
        *copy = *b.adapter;
        VectorTableAdapter constructed(*b.adapter);
        EXPECT_EQ(copy->model(), nullptr);
        EXPECT_EQ(constructed.model(), nullptr);
        EXPECT_EQ(b.adapter->model(), &b.model);
        copy->addRow(ZRTableRow{2});
        constructed.addRow(ZRTableRow{3});
        EXPECT_EQ(inserted.count(), 0) << "the model owns neither copy";
        EXPECT_EQ(b.model.rowCount(), 1);
        EXPECT_EQ(copy->rowCount(), 2);
    }
    copy->addRow(ZRTableRow{4}); // the model is gone; nothing may be told
    EXPECT_EQ(copy->rowCount(), 3);
}

TEST(TableModelTest, NotifyCallsGiveExactlyTheirSignals)
{
    // The notify calls only announce; they do not touch the adapter, so the table keeps 5 rows and
    // 2 columns throughout.
    Bound b;
    for (int i = 0; i < 5; ++i)
        b.adapter->addRow(ZRTableRow{i, i * 10});
    QSignalSpy inserted(&b.model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&b.model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy moved(&b.model, &QAbstractItemModel::rowsMoved);
    QSignalSpy changed(&b.model, &QAbstractItemModel::dataChanged);
    QSignalSpy resets(&b.model, &QAbstractItemModel::modelReset);
    const auto counts = [&] {
        return QList<qsizetype>{inserted.count(), removed.count(), moved.count(), changed.count(), resets.count()};
    };

    // n is the row count of each call; zero or less must announce nothing.
    for (qint64 n : {0, -1}) {
        b.model.notifyRowsInserted(0, n);
        b.model.notifyRowsRemoved(0, n);
        b.model.notifyRowsMoved(0, 3, n);
    }
    EXPECT_EQ(counts(), (QList<qsizetype>{0, 0, 0, 0, 0}));

    // The arguments are first row and count, while the signal carries first and last row: 1 + 2 -
    // 1 = 2. Argument 0 of the signal is the parent.
    b.model.notifyRowsInserted(1, 2);
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 1);
    EXPECT_EQ(inserted.at(0).at(2).toInt(), 2);

    b.model.notifyRowsRemoved(3, 2);
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.at(0).at(1).toInt(), 3);
    EXPECT_EQ(removed.at(0).at(2).toInt(), 4);

    b.model.notifyRowsMoved(0, 3, 1); // in the numbering before the move
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved.at(0).at(1).toInt(), 0);
    EXPECT_EQ(moved.at(0).at(2).toInt(), 0);
    // Argument 3 is the destination parent, so the destination row is argument 4.
    EXPECT_EQ(moved.at(0).at(4).toInt(), 3);
    b.model.notifyRowsMoved(0, 1, 1); // directly after itself: refused, nothing announced
    EXPECT_EQ(moved.count(), 1);

    b.model.notifyCellChanged(2, 1);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<QModelIndex>(), b.model.index(2, 1));
    EXPECT_EQ(changed.at(0).at(2).value<QList<int>>(),
              (QList<int>{Qt::DisplayRole, Qt::EditRole, ZRTableModel::kCellValueRole}));
    b.model.notifyCellChanged(9, 0);
    b.model.notifyCellChanged(0, 2);
    EXPECT_EQ(changed.count(), 1) << "cells outside the table give nothing";

    b.model.notifyAllChanged();
    b.model.notifyColumnsChanged();
    EXPECT_EQ(resets.count(), 2);
    EXPECT_EQ(counts(), (QList<qsizetype>{1, 1, 1, 1, 2}));
}

TEST(TableModelTest, DataHeadersFlagsAndDragPayload)
{
    ZRTableModel empty;
    EXPECT_EQ(empty.rowCount(), 0);
    EXPECT_EQ(empty.columnCount(), 0);

    Bound b;
    for (int r = 0; r < 4; ++r)
        b.adapter->addRow(ZRTableRow{r, r * 1.5, QStringLiteral("t%1").arg(r), r});
    const QModelIndex cell = b.model.index(1, 1);
    EXPECT_EQ(b.model.data(cell, ZRTableModel::kCellValueRole), b.model.data(cell, Qt::DisplayRole));
    EXPECT_EQ(b.model.data(cell, Qt::EditRole).toDouble(), 1.5);
    EXPECT_FALSE(b.model.data(cell, Qt::ToolTipRole).isValid());
    EXPECT_EQ(b.model.rowCount(cell), 0);

    EXPECT_FALSE(b.model.headerData(0, Qt::Horizontal).isValid());
    // A title set under the edit role is read back under the display role, so the two roles must
    // lead to the same title.
    EXPECT_TRUE(b.model.setHeaderData(2, Qt::Horizontal, QStringLiteral("Name"), Qt::EditRole));
    EXPECT_EQ(b.model.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QLatin1String("Name"));
    EXPECT_FALSE(b.model.setHeaderData(0, Qt::Vertical, QStringLiteral("x"), Qt::DisplayRole));
    EXPECT_FALSE(b.model.setHeaderData(0, Qt::Horizontal, QStringLiteral("x"), Qt::ToolTipRole));
    EXPECT_EQ(b.model.headerData(0, Qt::Vertical, Qt::DisplayRole).toInt(), 1);

    EXPECT_EQ(b.model.flags(QModelIndex()), Qt::ItemIsDropEnabled);
    EXPECT_TRUE(b.model.flags(cell).testFlag(Qt::ItemIsDragEnabled));
    EXPECT_TRUE(b.model.flags(cell).testFlag(Qt::ItemIsSelectable));

    QModelIndexList selected;
    // Rows are picked out of order and with all four cells each, to show that the payload keeps
    // selection order and names a row once.
    for (int r : {2, 0, 3})
        for (int c = 0; c < 4; ++c)
            selected << b.model.index(r, c);
    // The item model is a child of b.model, which deletes it.
    for (QAbstractItemModel *model : {static_cast<QAbstractItemModel *>(&b.model),
                                      static_cast<QAbstractItemModel *>(new ZRItemModel(4, 4, &b.model))}) {
        QModelIndexList indexes;
        for (const QModelIndex &i : selected)
            indexes << model->index(i.row(), i.column());
        // mimeData passes ownership of its result to the caller.
        std::unique_ptr<QMimeData> mime(model->mimeData(indexes));
        ASSERT_EQ(model->mimeTypes().size(), 1);
        const QByteArray bytes = mime->data(model->mimeTypes().first());
        // Twelve cells collapse to three rows of four bytes.
        EXPECT_EQ(bytes.size(), 12);
        EXPECT_EQ(decodeRows(bytes), (QList<qint32>{2, 0, 3}));
    }
    EXPECT_EQ(ZRTableModel::dragDropFormat(), QLatin1String("application/x-zr-table-items"));
    EXPECT_EQ(ZRItemModel::dragDropFormat(), QLatin1String("application/x-zr-tableview-items"));
    ZRItemModel items(3, 1);
    EXPECT_FALSE(items.moveRows(QModelIndex(), 0, 1, QModelIndex(), 3));
}

namespace {

// Announces a reset from its destructor, as an adapter tearing itself down might.
class LoudAdapter : public VectorTableAdapter
{
public:
    // If the model were still linked at this point, it would get this call in the middle of the
    // replacement.
    ~LoudAdapter() override { notifyAllChanged(); }
};

} // namespace

TEST(TableModelTest, ReplacedAdapterIsDetachedBeforeItIsDeleted)
{
    ZRTableModel model;
    model.setAdapter(std::make_unique<LoudAdapter>());
    // The title belongs to the model and not to the adapter, so it survives the change of adapter.
    model.setHeaderData(0, Qt::Horizontal, QStringLiteral("Kept"), Qt::DisplayRole);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    auto next = std::make_unique<VectorTableAdapter>();
    next->addRow(ZRTableRow{1, 2});
    next->addRow(ZRTableRow{3, 4});
    next->addRow(ZRTableRow{5, 6});
    model.setAdapter(std::move(next));
    // One reset belongs to the replacement itself; a second would mean the old adapter still
    // reached the model from its destructor.
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QLatin1String("Kept"));
    model.setAdapter(nullptr);
    EXPECT_EQ(model.rowCount(), 0);
}
