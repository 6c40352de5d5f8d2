#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include "ZRBizData/Trade/Panel/EnZRTradePanelDataKind.h"
#include "ZRUIKit/Order/EnZROrderDirection.h"
#include "ZRUIKit/Position/ZRPositionPanelView.h"

#include <QDate>
#include <QSet>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

class QPoint;
class ZROrderDetailPopup;
struct ZRListSearchCandidate;
struct ZROrder;
template<typename T>
struct ZRListBase;

// The trading screen's position panel: holdings with their summary strip,
// today's securities or wealth orders, history orders and cash flow, in one
// ZRPositionPanelView under a title bar. The card keeps the data of each tab,
// shows the shared trade-panel store's snapshots at once and reloads when the
// account, the trade session, the trade preferences or the store change
// (debounced, only while shown). Replies of an older reload, of a hidden card
// or of other valuation settings are dropped. Its signals hand trading to the
// host. GUI thread only.
class ZRUIKIT_EXPORT ZRPositionPanelCard : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kCardWidth = 992;
    static constexpr int kTitleBarHeight = 36;
    static constexpr int kMaxTableHeight = 636;
    static constexpr int kReloadDelayMs = 200;
    static constexpr int kPageSize = 999;

    explicit ZRPositionPanelCard(QWidget *parent = nullptr);
    ~ZRPositionPanelCard() override;

    // Reloads the current tab and prefetches the order count.
    void reload();
    int requiredWidth() const;
    QSize sizeHint() const override;
    // Inside the account page: no title bar, the account page's background.
    void setAccountPagePresentation(bool on);
    // Trimmed and upper-cased; recomputes the strip on the positions tab.
    void setDisplayCurrency(const QString &currency);

    ZRPositionPanelView *view() const;

    // The count the orders tab's title shows, as the card asks for it: the
    // total of the account's open orders; -1 when the request fails. Main
    // thread; `done` runs once, also after the asker is gone.
    static void fetchOrderCount(std::function<void(int count)> done);

Q_SIGNALS:
    void closeRequested();
    void tradeRequested(const QString &fullCode);
    void positionTradeRequested(const QString &fullCode, EnZROrderDirection direction);
    void modifyRequested(const ZROrder &order);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct Private;
    struct TabSnapshot;

    void bindView();
    void layoutContent();
    void applyBackground();
    void retranslate();
    void reloadCurrentTab();
    void reloadHistoryWidget();
    void clearAccountRows();
    void clearQueryRows();
    void startReloadTimer();
    void acquireTracking();
    void releaseTracking();
    void onTradePreferenceChanged(uint64_t which);
    void onSnapshotInvalidated(EnZRTradePanelDataKind kind);

    bool syncSharedPanelAccount();
    bool cacheSharedPositions();
    bool cacheSharedOrders();
    bool restoreTabSnapshot(int tab);
    bool snapshotMatches(int tab) const;
    void saveTabSnapshot(int tab);
    void rememberSharedSnapshot(int tab);
    bool sharedSnapshotMatches(int tab) const;
    void onSharedSnapshotChanged(EnZRTradePanelDataKind kind);

    void fetchHoldings(uint64_t generation);
    void fetchPositionSummary(uint64_t generation);
    void fetchOrderPage(uint64_t generation, int start);
    void fetchWealthOrderPage(uint64_t generation, int start, bool within24Hours);
    void publishOrders(uint64_t generation);
    // A page of the open orders: the shared store's first page, or the service's.
    static void fetchOpenOrderPage(bool fromStore, int start,
                                   std::function<void(bool, const ZRListBase<ZROrder> &)> reply);
    void fetchHistory(uint64_t generation);
    void prefetchOrders();
    bool ordersWealthMode() const;

    void applyPositionSummary();

    // Filters
    void applyFilters();
    void updateFilterLabels();
    bool rowPassesFilters(int tab, int row) const;
    void applyHistoryFilters();
    void applyCashFlowFilters();
    void setPositionMarket(const QSet<QString> &markets, bool persist);
    void showFilterMenu(int kind, const QPoint &at = {});
    void showOrderFilterMenu(bool direction, const QPoint &at = {});
    void showHistoryFilterMenu(int kind);
    void showCashFlowFilterMenu(int kind);
    void showWealthStatusMenu(const QPoint &at = {});
    void onFilterChipClicked(int chip, const QString &value);
    void onDateRangeChanged(const QDate &from, const QDate &to);
    QWidget *filterAnchor(const char *objectName) const;

    // Search
    void applySearchText(const QString &text);
    void runSearchSuggest(const QString &text);
    QList<ZRListSearchCandidate> localSearchCandidates(const QString &keyword) const;
    void chooseSuggestion(const QString &key);
    void hideSuggestions();

    // Order actions
    void onActionClicked(int row);
    void emitPositionTrade(int row, bool close);
    void cancelOrder(int row);
    void submitCancel(const ZROrder &order);
    void modifyOrder(int row);
    void showOrderDetails(int row);
    void presentOrderDetails(uint64_t generation);
    ZROrderDetailPopup *ensureOrderDetails(bool compact);
    void openSecurity(int row);
    bool ensurePositionTradeAvailable(int row);
    void showMessage(const QString &text);
    const ZROrder *shownOrder(int row) const;
    void closeActionPopups();

    std::unique_ptr<Private> d;
};
