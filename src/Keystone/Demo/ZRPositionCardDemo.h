#pragma once

#include "Keystone/Demo/ZRDemo.h"

#include <QPointer>

class ZRPositionPanelCard;

// --demo=position-card: the position panel card over the logged-in account's
// services; its states are the holdings with their summary, today's orders,
// the history and the cash flow, the loading and failed presentations, an
// open type filter menu and the search suggestions.
class ZRPositionCardDemo : public ZRDemo
{
public:
    QWidget *createWindow(const QStringList &arguments) override;
    QList<State> states() override;

private:
    QPointer<ZRPositionPanelCard> m_card;
};
