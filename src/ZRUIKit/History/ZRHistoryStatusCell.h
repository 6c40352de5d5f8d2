#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QWidget>

struct ZROrder;
class ZRLabel;
class ZRSvgWidget;

// The status icon and text of a history row, by the securities or the wealth
// status table; follows language changes. Lets the mouse through.
class ZRUIKIT_EXPORT ZRHistoryStatusCell : public QWidget
{
    Q_OBJECT
public:
    explicit ZRHistoryStatusCell(QWidget *parent = nullptr);
    ~ZRHistoryStatusCell() override;

    // A null row shows status 0.
    void setOrder(const ZROrder *row, bool wealth);
    void refresh();
    ZRSvgWidget *icon() const { return m_icon; }
    ZRLabel *label() const { return m_label; }

protected:
    void changeEvent(QEvent *event) override;

private:
    ZRSvgWidget *m_icon = nullptr;
    ZRLabel *m_label = nullptr;
    int m_status = 0;
    int m_productType = 0;
    bool m_wealth = false;
};
