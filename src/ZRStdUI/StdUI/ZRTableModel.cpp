#include "ZRStdUI/StdUI/ZRTableModel.h"

#include "ZRStdUI/StdUI/IZRTableAdapter.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>

ZRTableModel::ZRTableModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

ZRTableModel::~ZRTableModel()
{
    if (m_adapter)
        m_adapter->m_model = nullptr;
}

void ZRTableModel::setAdapter(std::unique_ptr<IZRTableAdapter> adapter)
{
    beginResetModel();
    if (m_adapter)
        m_adapter->m_model = nullptr;
    std::unique_ptr<IZRTableAdapter> old = std::exchange(m_adapter, std::move(adapter));
    old.reset();
    if (m_adapter)
        m_adapter->m_model = this;
    endResetModel();
}

IZRTableAdapter *ZRTableModel::adapter() const
{
    return m_adapter.get();
}

int ZRTableModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_adapter)
        return 0;
    return int(m_adapter->rowCount());
}

int ZRTableModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_adapter)
        return 0;
    return m_adapter->columnCount();
}

QVariant ZRTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_adapter)
        return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != kCellValueRole)
        return {};
    return m_adapter->cellValue(index.row(), index.column());
}

QVariant ZRTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && (role == Qt::DisplayRole || role == Qt::EditRole))
        return m_headerTexts.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool ZRTableModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::EditRole))
        return false;
    m_headerTexts.insert(section, value);
    Q_EMIT headerDataChanged(Qt::Horizontal, section, section);
    return true;
}

Qt::ItemFlags ZRTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return QAbstractTableModel::flags(index) | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

QString ZRTableModel::dragDropFormat()
{
    return QStringLiteral("application/x-zr-table-items");
}

QStringList ZRTableModel::mimeTypes() const
{
    return {dragDropFormat()};
}

QByteArray ZRTableModel::encodeRows(const QModelIndexList &indexes)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    for (const QModelIndex &index : indexes) {
        if (index.column() == 0)
            stream << qint32(index.row());
    }
    return bytes;
}

int ZRTableModel::firstEncodedRow(const QByteArray &payload)
{
    QDataStream stream(payload);
    qint32 row = -1;
    stream >> row;
    return stream.status() == QDataStream::Ok ? row : -1;
}

QMimeData *ZRTableModel::mimeData(const QModelIndexList &indexes) const
{
    auto *mime = new QMimeData;
    mime->setData(dragDropFormat(), encodeRows(indexes));
    return mime;
}

void ZRTableModel::notifyAllChanged()
{
    beginResetModel();
    endResetModel();
}

void ZRTableModel::notifyColumnsChanged()
{
    notifyAllChanged();
}

void ZRTableModel::notifyCellChanged(qint64 row, int column)
{
    const QModelIndex cell = index(int(row), column);
    if (!cell.isValid())
        return;
    Q_EMIT dataChanged(cell, cell, changedRoles());
}

void ZRTableModel::notifyRowsChanged(qint64 first, qint64 last)
{
    const QModelIndex topLeft = index(int(first), 0);
    const QModelIndex bottomRight = index(int(last), columnCount() - 1);
    if (!topLeft.isValid() || !bottomRight.isValid() || first > last)
        return;
    Q_EMIT dataChanged(topLeft, bottomRight, changedRoles());
}

const QList<int> &ZRTableModel::changedRoles()
{
    // One list for every call: a table's refresh notifies thousands of rows.
    static const QList<int> roles{Qt::DisplayRole, Qt::EditRole, kCellValueRole};
    return roles;
}

void ZRTableModel::notifyRowsInserted(qint64 first, qint64 count)
{
    if (count <= 0)
        return;
    beginInsertRows({}, int(first), int(first + count - 1));
    endInsertRows();
}

void ZRTableModel::notifyRowsRemoved(qint64 first, qint64 count)
{
    if (count <= 0)
        return;
    beginRemoveRows({}, int(first), int(first + count - 1));
    endRemoveRows();
}

void ZRTableModel::notifyRowsMoved(qint64 from, qint64 to, qint64 count)
{
    if (count <= 0)
        return;
    if (beginMoveRows({}, int(from), int(from + count - 1), {}, int(to)))
        endMoveRows();
}
