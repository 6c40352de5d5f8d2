#pragma once

#include "ZRStdUI/StdUI/ZRTableCellRenderer.h"
#include "ZRUIKit/TickPanel/ZRQuoteTradestatsRows.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QRectF>

// Paints one column of the statistics table from the panel's rows: price
// (trend colour), buy, sell, neutral, volume, and the three-colour share bar
// with the rate.
class ZRUIKIT_EXPORT ZRQuoteTradestatsCellRenderer : public ZRTableCellRenderer
{
    Q_OBJECT
public:
    static constexpr int kBarWidth = 48;
    static constexpr int kBarHeight = 4;
    static constexpr int kBarSegmentsWidth = 46; // the bar less the two 1-pixel gaps

    ZRQuoteTradestatsCellRenderer(int column, const QList<ZRQuoteTradestatsRow> *rows, QObject *parent);
    ~ZRQuoteTradestatsCellRenderer() override;

    // The bar of a cell: its top on a whole device pixel 2 pixels above the centre.
    static QRectF ratioBarRect(const QRect &cell, qreal devicePixelRatio);

protected:
    void paintContent(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    int m_column;
    const QList<ZRQuoteTradestatsRow> *m_rows;
};
