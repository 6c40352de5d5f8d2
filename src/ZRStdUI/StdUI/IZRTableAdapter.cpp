/*
 * Passes an adapter's change notices on to the linked ZRTableModel with their row numbers
 * unchecked, and drops them while m_model is null, so data may be filled before a model is
 * attached.
 */
#include "ZRStdUI/StdUI/IZRTableAdapter.h"

#include "ZRStdUI/StdUI/ZRTableModel.h"

IZRTableAdapter::~IZRTableAdapter() = default;

bool IZRTableAdapter::sort(int, Qt::SortOrder)
{
    return false;
}

bool IZRTableAdapter::moveRow(qint64, qint64)
{
    return false;
}

void IZRTableAdapter::notifyAllChanged()
{
    // The forwarding bodies stay in this source file because they need the full ZRTableModel,
    // which the header only forward-declares.
    if (m_model)
        m_model->notifyAllChanged();
}

void IZRTableAdapter::notifyColumnsChanged()
{
    if (m_model)
        m_model->notifyColumnsChanged();
}

void IZRTableAdapter::notifyCellChanged(qint64 row, int column)
{
    if (m_model)
        m_model->notifyCellChanged(row, column);
}

void IZRTableAdapter::notifyRowsChanged(qint64 first, qint64 last)
{
    if (m_model)
        m_model->notifyRowsChanged(first, last);
}

void IZRTableAdapter::notifyRowsInserted(qint64 first, qint64 count)
{
    if (m_model)
        m_model->notifyRowsInserted(first, count);
}

void IZRTableAdapter::notifyRowsRemoved(qint64 first, qint64 count)
{
    if (m_model)
        m_model->notifyRowsRemoved(first, count);
}

void IZRTableAdapter::notifyRowsMoved(qint64 from, qint64 to, qint64 count)
{
    if (m_model)
        m_model->notifyRowsMoved(from, to, count);
}
