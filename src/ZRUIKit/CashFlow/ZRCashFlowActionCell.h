#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QWidget>

class ZRSvgWidget;

// The detail cell of a cash-flow row: a 16 px icon near the left edge; a left
// release on it (or within 4 px of it) reports the row.
class ZRUIKIT_EXPORT ZRCashFlowActionCell : public QWidget
{
    Q_OBJECT
public:
    explicit ZRCashFlowActionCell(QWidget *parent = nullptr);
    ~ZRCashFlowActionCell() override;

    void setRow(int row) { m_row = row; }
    int row() const { return m_row; }
    void setIconVisible(bool visible);
    ZRSvgWidget *icon() const { return m_icon; }

Q_SIGNALS:
    void clicked(int row);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool overIcon(const QPoint &pos) const;

    ZRSvgWidget *m_icon = nullptr;
    int m_row = -1;
};
