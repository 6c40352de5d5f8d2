#pragma once

#include "Keystone/Demo/ZRDemo.h"
#include "ZRUIKit/Order/ZROrderPreviewView.h"

#include <QPointer>

class ZROrderPreviewCard;

// "--demo=order-preview": the order preview view beside its side card, over
// sample Hong Kong and US orders. The states show the view with its fee rows
// and the commission tag, with a US session row, loading and failed; the card
// beside it shows the same order, fees and state.
class ZROrderPreviewDemo : public ZRDemo
{
public:
    QWidget *createWindow(const QStringList &arguments) override;
    QList<State> states() override;

private:
    void showOrder(bool us, ZROrderPreviewView::EnZRRequestState state);

    QPointer<QWidget> m_window;
    QPointer<ZROrderPreviewView> m_view;
    QPointer<ZROrderPreviewCard> m_card;
};
