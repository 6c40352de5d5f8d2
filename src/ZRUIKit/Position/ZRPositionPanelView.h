#pragma once

#include "ZRUIKit/Position/ZRPositionPanelColumns.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QDate>
#include <QList>
#include <QWidget>

#include <memory>
#include <string>

class QScrollBar;
class ZRCashFlowListWidget;
class ZRHistoryOrderWidget;
class ZRTableTopBar;

// The body of the position panel card: the trade-list top bar above either a
// painted table of the card's rows (tab 1 positions with its summary strip,
// tab 2 today's orders) or a hosted list (tab 3 history, tab 4 cash flow).
// It keeps no business data: the card pushes rows, tabs, the summary, the
// load state and filter texts in, and every gesture comes back as a signal
// carrying an index into the last setRows list. Main thread.
class ZRUIKIT_EXPORT ZRPositionPanelView : public QWidget
{
    Q_OBJECT
public:
    struct Tab
    {
        QString title; // ids 1-4 take the view's own texts
        int id = 0;
    };

    enum LoadState {
        kReady = 0,
        kLoading = 1,
        kFailed = 2,
    };

    // One position or order; every text is display-ready, empty paints "--".
    struct Row
    {
        QString cell0; // the positions action link; not painted on tab 2
        int32_t market = 7; // ZRMarketTag::Market
        QString cell1;      // code
        QString cell2;      // name
        QString cell3, cell4, cell5, cell6, cell7, cell8, cell9;
        QString cell22, cell20, cell21;
        QString cell10, cell11, cell12;
        uint8_t trend8 = kZRTrendFlat; // columns 7 and 8
        uint8_t trend9 = kZRTrendFlat;
        uint8_t trend22 = kZRTrendFlat;
        uint8_t trend20 = kZRTrendFlat;
        uint8_t trend21 = kZRTrendFlat;
        QString cell13; // order status
        QString cell14; // order side
        QString cell15, cell16, cell17;
        QString tagText;       // first chip after the name
        QString accentTagText; // second chip after the name
        QString statusIcon;      // SVG name, empty: none
        QString statusIconToken; // empty: "ct-icon-h3"
        uint8_t trend14 = kZRTrendFlat;
        bool canCancel = false;
        bool canModify = false;
        bool hasDetail = false;
        bool quoteDelayed = false;
        bool tradable = false; // read by the card, not the view
        int32_t side = 0;      // read by the card, not the view
        // The security as the gateway sent it: the view names it anew when
        // the directory's names come in or the language changes.
        std::string marketCode, stockCode;
        QString gatewayName;
    };

    explicit ZRPositionPanelView(QWidget *parent = nullptr);
    ~ZRPositionPanelView() override;

    // Empty: tabs 1-4.
    void setTabs(const QList<Tab> &tabs);
    // Ignored for an unknown id; keeps the offset and emits nothing.
    void setCurrentTabId(int id);
    void setRows(const QList<Row> &rows);
    void setSummary(const ZRPositionPanelSummary &summary);
    void setSummaryCurrency(const QString &currency);
    void setLoadState(LoadState state);
    // Negative: not known, the title reads "--".
    void setOrderCount(int count);
    void setDilutedCost(bool on);
    void setOrdersWealthMode(bool on);
    void setHistoryWealthMode(bool on);
    void setOrderStatusHeaderText(const QString &text);
    void setFilterChipValue(int tabId, const QString &value);
    // A text set here survives language changes.
    void setTypeFilterText(const QString &text);
    void setMarketFilterText(const QString &text);
    void setCurrencyFilterText(const QString &text);
    void setStatusFilterText(const QString &text);
    void setDirectionFilterText(const QString &text);
    void setSearchPlaceholder(const QString &text);
    void setDateRange(const QDate &from, const QDate &to);
    void setDefaultDateRange(const QDate &from, const QDate &to);
    void setAccountPagePresentation(bool on);
    // The card's bar replaces the internal one while it lives.
    void setExternalHorizontalScrollBar(QScrollBar *bar);
    // Clamped into the scrollable range.
    void setHorizontalOffset(int offset);

    int currentTabId() const;
    int horizontalOffset() const;
    int rowCount() const;
    // The rows last set, for the host's tests and demos.
    const QList<Row> &rows() const;
    int columnCount() const;
    // 0 outside the current column set.
    int columnWidth(int index) const;
    // The width the card's scroll area must offer.
    int requiredWidth() const;
    QString summaryCurrency() const;
    // The summary strip last set, for the host's tests and demos.
    const ZRPositionPanelSummary &summary() const;
    ZRTableTopBar *topBar() const;
    ZRHistoryOrderWidget *historyWidget() const;
    ZRCashFlowListWidget *cashFlowWidget() const;
    // Where a cell and a header cell lie now; null outside the table.
    QRect cellRect(int row, int column) const;
    QRect headerRect(int column) const;

    // Today's orders tab title with its count; a negative count reads "--".
    static QString ordersTabTitle(int count);
    static int designColumnWidth(int index);
    static int designPanelWidth() { return 992; }
    static int designViewportWidth() { return 960; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void currentTabChanged(int id);
    void typeFilterClicked();
    void marketFilterClicked();
    void currencyFilterClicked();
    void statusFilterClicked();
    void directionFilterClicked();
    void filterChipClicked(int tabId, const QString &value);
    void searchTextChanged(const QString &text);
    void dateRangeChanged(const QDate &from, const QDate &to);
    void actionClicked(int row);
    void positionTradeClicked(int row, bool close);
    void detailClicked(int row);
    void modifyClicked(int row);
    void rowActivated(int row);
    // The failed presentation's retry button was clicked.
    void retryRequested();

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct Private;

    void switchTab(int id, bool byUser);
    void renameRows();
    void retranslate();
    void rebuildColumnWidths();
    void applyUserColumnWidth(int index, int width);
    void layoutControls();
    void relayout();
    void updateEmptyState();
    void syncOrdersTitle();
    void syncHostedWidgets();
    void syncVisibleRowControls();
    void syncRowIcons();
    void layoutRowIcons();
    void placeRowBadges();
    void forgetHoveredIcon();
    void dispatchRowAction(int tab, int row, quint64 revision, const QVariant &value);
    int fitColumnWidth(int index) const;

    std::unique_ptr<Private> d;
};
