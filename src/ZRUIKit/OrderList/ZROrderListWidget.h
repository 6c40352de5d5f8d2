#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include "ZRBizData/Trade/Model/ZROrder.h"

#include <QJsonObject>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

struct ZROrderSegment;

// Today's orders of the trading account: the open ones above the finished
// ones, searched by code or name, sorted by a header click, with modify and
// cancel links on open rows and a cancel-all button. Loads on start, follows
// the open-order tracking row by row while started, reloads 800 ms after the
// last order update. Every cancel passes the trade-unlock gate and the
// confirmation first. Main thread.
class ZRUIKIT_EXPORT ZROrderListWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ZROrderListWidget(QWidget *parent = nullptr);
    ~ZROrderListWidget() override;

    // Loads both tables and joins the open-order tracking.
    void start();
    // Closes the popups, stops the reload, drops the answers still on their
    // way and leaves the tracking.
    void stop();
    void refresh();
    // All open orders, also those the search hides.
    int openOrderCount() const;

    // The list state: search, sort and columns of the open table.
    QJsonObject saveState() const;
    // A state of any shape restores what still applies of it.
    void restoreState(const QJsonObject &state);

    // For the host's tests and demos: 0 the open, 1 the done segment.
    const ZROrderSegment &segment(int which) const;

Q_SIGNALS:
    void viewStateChanged();
    void modifyRequested(const ZROrder &order);
    void openOrderCountChanged(int count);

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Private;

    // Logout: stops and empties both tables, so nothing of the account stays.
    void clearAfterLogout();
    void requestOpenOrders();
    void requestDoneOrders();
    void cancelOne(int row);
    void cancelAll();
    void submitCancelOne(const ZROrder &order);
    void submitCancelAll(const std::vector<ZROrder> &orders);
    void upsertOpenOrder(const ZROrder &order);
    void eraseOpenOrder(const std::string &orderId);
    void notifyOpenOrderCount();
    void retranslate();
    void headerClicked(int which, int section);
    void actionClick(int which, const QModelIndex &index);
    void showColumnMenu();
    void setColumnVisible(int column, bool visible);
    void openResult(const char *objectName, unsigned int headingId, const QString &message, int status);

    std::unique_ptr<Private> d;
};
