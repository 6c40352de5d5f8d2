#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QWidget>

class QMenu;
class ZRDateRangeEdit;
class ZRFilterTabs;
class ZRPageTabs;
class ZRPositionFilterTrigger;
class ZRPositionSearchBox;
class ZRSvgWidget;

// The bar above the trade lists: a strip of page tabs (with an overflow menu
// when it does not fit, the tabs before its arrow shown whole) and the
// controls of the current tab (filter triggers, search box, date range,
// market chips), laid out for any width: beside the tabs, wrapped onto the
// rows under them that they need, or on a row of their own under the tabs.
// It filters nothing itself: it reports the user's actions as signals, and
// the host opens the menus, filters its lists and feeds texts back. Its
// height follows the layout (barHeightChanged). Main thread.
class ZRUIKIT_EXPORT ZRTableTopBar : public QWidget
{
    Q_OBJECT
public:
    enum Control {
        TypeFilter = 0,
        MarketFilter = 1,
        CurrencyFilter = 2,
        StatusFilter = 3,
        DirectionFilter = 4,
        Search = 5,
        DateRange = 6,
        MarketTabs = 7,
    };
    // The position panel's tab ids.
    enum StandardTab {
        PositionsTab = 1,
        TodayOrdersTab = 2,
        HistoryOrdersTab = 3,
        CashFlowTab = 4,
    };

    struct TabDef
    {
        int id = 0;
        QString text;
        // Shown while the tab is current, in this order; the rest are hidden.
        QList<Control> controls;
        // The controls take a row of their own under the tabs.
        bool controlsBelowTabs = false;
        // A chip's id is its index here.
        QStringList marketTabs;
    };

    explicit ZRTableTopBar(QWidget *parent = nullptr);
    ~ZRTableTopBar() override;

    // Keeps the current tab when the new list has it, else takes the first
    // (-1 for none). Emits nothing.
    void setTabs(const QList<TabDef> &tabs);
    void setCurrentTabId(int id);
    int currentTabId() const { return m_currentId; }
    void setTabText(int id, const QString &text);
    void setTabsBackgroundToken(const QString &token);
    // Remembers the chip of a tab (-1: none); re-selected without a signal.
    void setCurrentMarketTab(int tabId, int index);
    // The filter triggers only; the placeholder texts take the pale look.
    void setControlText(Control control, const QString &text);
    // The widest a filter trigger may be on that tab; 0 or less restores 200.
    void setControlMaxWidth(int tabId, Control control, int width);
    void setCompactPresentation(bool compact);

    void setSearchPlaceholder(const QString &text);
    // Without searchTextChanged.
    void setSearchText(const QString &text);
    QString searchText() const;
    void setDateRange(const QDate &from, const QDate &to);
    void setDefaultDateRange(const QDate &from, const QDate &to);
    void setDatePopupPlacement(Qt::AlignmentFlag alignment, int offset);

    int barHeight() const { return m_barHeight; }
    // The width the tabs and the current controls need on one row (or the
    // tabs and the row under them).
    int requiredWidth() const { return m_requiredWidth; }
    // Null for a value outside Control.
    QWidget *controlWidget(int control) const;
    static QList<Control> standardControls(StandardTab tab);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void currentTabChanged(int id);
    void typeFilterClicked();
    void marketFilterClicked();
    void currencyFilterClicked();
    void statusFilterClicked();
    void directionFilterClicked();
    void searchTextChanged(const QString &text);
    void dateRangeChanged(const QDate &from, const QDate &to);
    void marketTabClicked(int index);
    void barHeightChanged();
    void requiredWidthChanged();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    friend struct ZRTableTopBarPeer; // tests read the divider and open the tab menu

    struct Placed
    {
        Control control;
        int width = 0;
    };

    const TabDef *currentTab() const;
    QList<Placed> collectControls(const TabDef *tab);
    void syncMarketTabs(const TabDef &tab);
    void relayout();
    // True when the point (in the bar) lies on the visible overflow arrow.
    bool overArrow(const QPoint &pos) const;
    // Cursor and menu of the arrow; true when the event was the arrow's.
    bool handleArrowMouse(QMouseEvent *event, const QPoint &pos);
    void showTabMenu();
    void selectTab(int id);

    ZRPageTabs *m_tabs = nullptr;
    ZRSvgWidget *m_arrow = nullptr;
    QList<ZRPositionFilterTrigger *> m_triggers; // by Control, TypeFilter to DirectionFilter
    ZRPositionSearchBox *m_search = nullptr;
    ZRDateRangeEdit *m_dateRange = nullptr;
    ZRFilterTabs *m_marketTabs = nullptr;
    QPointer<QMenu> m_tabMenu;

    QHash<int, int> m_rememberedChip;            // tab id -> chip index
    QHash<int, QHash<int, int>> m_maxWidths;     // tab id -> control -> width
    QList<TabDef> m_tabDefs;
    int m_currentId = -1;
    int m_barHeight = 44;
    int m_requiredWidth = 32;
    bool m_compact = false;
    bool m_inLayout = false;
    QRect m_divider;
};
