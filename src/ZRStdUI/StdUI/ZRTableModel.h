#pragma once

#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QAbstractTableModel>
#include <QHash>

#include <memory>

class IZRTableAdapter;

// The item model behind a ZRTableView: owns one adapter and announces the
// changes the adapter reports, after the adapter made them.
class ZRSTDUI_EXPORT ZRTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int kCellValueRole = Qt::UserRole + 1; // 257: the raw cell value

    explicit ZRTableModel(QObject *parent = nullptr);
    ~ZRTableModel() override;

    // Resets; the old adapter is detached before it is deleted. Null gives an empty table.
    void setAdapter(std::unique_ptr<IZRTableAdapter> adapter);
    IZRTableAdapter *adapter() const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Horizontal titles are kept here, one value for the display and edit roles.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;

    static QString dragDropFormat();
    // The row-drag payload: the row of every column-0 index, in list order, as
    // 32-bit integers of a data stream.
    static QByteArray encodeRows(const QModelIndexList &indexes);
    // The first row of such a payload; -1 when it holds no whole integer.
    static int firstEncodedRow(const QByteArray &payload);

    void notifyAllChanged();
    void notifyColumnsChanged();
    void notifyCellChanged(qint64 row, int column);
    // Every cell of the rows first to last, in one signal.
    void notifyRowsChanged(qint64 first, qint64 last);
    void notifyRowsInserted(qint64 first, qint64 count);
    void notifyRowsRemoved(qint64 first, qint64 count);
    void notifyRowsMoved(qint64 from, qint64 to, qint64 count);

private:
    static const QList<int> &changedRoles();

    std::unique_ptr<IZRTableAdapter> m_adapter;
    QHash<int, QVariant> m_headerTexts;
};
