#pragma once

#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QVariant>
#include <Qt>

class ZRTableModel;

// The data source of a ZRTableView. An adapter changes its data first and then
// makes the matching notify call; while no model holds it, the calls do nothing.
class ZRSTDUI_EXPORT IZRTableAdapter
{
public:
    IZRTableAdapter() = default;
    // A copy starts detached: only the model that owns an adapter may be told
    // about its rows, and that model does not own the copy.
    IZRTableAdapter(const IZRTableAdapter &) {}
    IZRTableAdapter &operator=(const IZRTableAdapter &) { return *this; }
    virtual ~IZRTableAdapter();

    virtual qint64 rowCount() const = 0;
    virtual int columnCount() const = 0;
    virtual QVariant cellValue(qint64 row, int column) const = 0;
    // Sorting and moving are optional; the defaults refuse and change nothing.
    virtual bool sort(int column, Qt::SortOrder order);
    virtual bool moveRow(qint64 from, qint64 to);

    void notifyAllChanged();
    void notifyColumnsChanged();
    void notifyCellChanged(qint64 row, int column);
    void notifyRowsChanged(qint64 first, qint64 last);
    void notifyRowsInserted(qint64 first, qint64 count);
    void notifyRowsRemoved(qint64 first, qint64 count);
    // `to` is the destination in the numbering before the move.
    void notifyRowsMoved(qint64 from, qint64 to, qint64 count);

    ZRTableModel *model() const { return m_model; }

private:
    friend class ZRTableModel; // sets and clears the link
    ZRTableModel *m_model = nullptr;
};
