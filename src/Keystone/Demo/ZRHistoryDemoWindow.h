#pragma once

#include "Keystone/Demo/KeystoneDemoGlobal.h"

#include "ZRUIKit/List/ZRListFilters.h"

#include <QWidget>

class QLabel;
class ZRHistoryOrderWidget;
class ZRTableTopBar;

// The history-orders tab as the position panel will host it: the trade-list
// top bar with the four standard tabs (history orders current) above the
// history list of the logged-in account. The product, market, direction and
// status triggers open the shared filter menus (the product menu's wealth
// row switches to wealth orders); the dates and the search box narrow the
// list; a status line shows the security a double click opens. Follows
// language changes.
class KEYSTONEDEMO_EXPORT ZRHistoryDemoWindow : public QWidget
{
    Q_OBJECT
public:
    explicit ZRHistoryDemoWindow(QWidget *parent = nullptr);
    ~ZRHistoryDemoWindow() override;

    ZRTableTopBar *topBar() const { return m_bar; }
    ZRHistoryOrderWidget *list() const { return m_list; }
    const ZRListFilters &filters() const { return m_filters; }
    void setFilters(const ZRListFilters &filters);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void openMenu(int control);
    void retranslate();
    void relabelTriggers();

    ZRTableTopBar *m_bar = nullptr;
    ZRHistoryOrderWidget *m_list = nullptr;
    QLabel *m_status = nullptr;
    ZRListFilters m_filters;
};
