#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include "ZRStdUI/StdUI/ZRTableCellRenderer.h"

// The one cell renderer of the trade-list tables. An adapter describes each
// cell as a QVariantMap:
//   "kind"      "action": an action cell
//   "a"         QStringList, the link texts of an action cell, left to right
//   "p", "s"    the first and the (optional) second line
//   "align"     "right" aligns both lines right, anything else left
//   "color"     colour token of the first line
//   "tone"      "up", "down" or "stable": trend colour of the texts
//   "direction" "buy" or "sell": trend colour when no tone is given
// Colours are resolved at paint time, so a skin or trend-scheme change needs
// only a repaint. Links are laid out by ZRTradeListSupport::actionRects, the
// layout the lists hit-test with. Stateless: one renderer serves every column.
class ZRUIKIT_EXPORT ZRTradeListCellRenderer : public ZRTableCellRenderer
{
    Q_OBJECT
public:
    explicit ZRTradeListCellRenderer(QObject *parent = nullptr);
    ~ZRTradeListCellRenderer() override;

protected:
    void paintContent(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
