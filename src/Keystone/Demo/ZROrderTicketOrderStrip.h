#pragma once

#include <QPointer>
#include <QWidget>

#include <vector>

#include "Keystone/Demo/KeystoneDemoGlobal.h"
#include "ZRBizData/Trade/Model/ZROrder.h"

class QVBoxLayout;
class ZROrderPanelWidget;

// Below the demo's ticket: the account's open orders, one row each with its
// side, code, quantity, price (or order type) and status, and the links the
// order list offers for it: Modify (the ticket's beginModify) and Cancel
// (trade unlock gate, cancel question, then the order service's cancel).
// Reloads after every order message; stands in for the order list of the
// trade-lists screens.
class KEYSTONEDEMO_EXPORT ZROrderTicketOrderStrip : public QWidget
{
public:
    ZROrderTicketOrderStrip(ZROrderPanelWidget *panel, QWidget *parent);
    ~ZROrderTicketOrderStrip() override;

    void reload();
    const std::vector<ZROrder> &orders() const { return m_orders; }
    // A row's text: "Buy 00700 200 @ 385.2 · status", the order type in
    // place of the price for an order without one.
    static QString rowText(const ZROrder &order);
    void modifyOrder(const ZROrder &order);
    void cancelOrder(const ZROrder &order);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showOrders(const std::vector<ZROrder> &orders);

    QPointer<ZROrderPanelWidget> m_panel;
    QVBoxLayout *m_rows = nullptr;
    std::vector<ZROrder> m_orders;
    quint64 m_generation = 0;
};
