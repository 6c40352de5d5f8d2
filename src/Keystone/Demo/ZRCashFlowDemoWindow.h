#pragma once

#include "Keystone/Demo/KeystoneDemoGlobal.h"

#include <QWidget>

class ZRCashFlowListWidget;
class ZRTableTopBar;

// The cash-flow tab as the position panel will host it: the trade-list top
// bar with the four standard tabs (cash flow current) above the cash-flow
// list of the logged-in account. The bar's currency, direction and type
// triggers open the cash-flow filter menus and show their texts; the date
// range and the search box narrow the list; a row's icon opens its detail.
// The other tabs only show their own controls. Follows language changes.
class KEYSTONEDEMO_EXPORT ZRCashFlowDemoWindow : public QWidget
{
    Q_OBJECT
public:
    explicit ZRCashFlowDemoWindow(QWidget *parent = nullptr);
    ~ZRCashFlowDemoWindow() override;

    ZRTableTopBar *topBar() const { return m_bar; }
    ZRCashFlowListWidget *list() const { return m_list; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void retranslate();
    void relabelTriggers();

    ZRTableTopBar *m_bar = nullptr;
    ZRCashFlowListWidget *m_list = nullptr;
};
