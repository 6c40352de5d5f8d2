#pragma once

#include "ZRQuote/WatchList/Cells/ZRWatchListRowSnapshot.h"
#include "ZRQuote/ZRQuoteGlobal.h"
#include "ZRStdUI/StdUI/ZRTableCellRenderer.h"

#include <QList>

// Paints one metric column's text, right-aligned and elided, in the
// metric's trend colour when the row carries one.
class ZRQUOTE_EXPORT ZRWatchListMetricRenderer : public ZRTableCellRenderer
{
    Q_OBJECT
public:
    ZRWatchListMetricRenderer(int metricId, const QList<ZRWatchListRowSnapshot> *rows, QObject *parent);
    ~ZRWatchListMetricRenderer() override;

    int metricId() const { return m_metricId; }
    void setRows(const QList<ZRWatchListRowSnapshot> *rows) { m_rows = rows; }

protected:
    void paintContent(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    int m_metricId;
    const QList<ZRWatchListRowSnapshot> *m_rows;
};
