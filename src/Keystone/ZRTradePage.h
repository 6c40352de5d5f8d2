#pragma once

#include "Keystone/KeystoneGlobal.h"

#include <QWidget>

class ZRAccountOpeningGuide;
class ZRAccountOverviewWidget;
class ZRCardFrame;
class ZROpenAccountEntry;
class ZROrderListWidget;
class ZROrderPanelWidget;
class ZRPositionPanelCard;

// The main window's trade page: a header with the open-account entry; the
// position card (holdings, today's orders, history orders, cash flow) above
// today's order list; beside them the order ticket over the asset overview's
// account cards (which scroll). The position card and the order list hand
// their trade and modify requests to the ticket. The account-opening guide
// picks what shows: everything of an opened account, the entry and the
// not-opened notice without one, nothing before a profile is known. The
// overview, the order list and the ticket run while the page is shown. The
// page's content is made when it is first shown or its ticket first asked
// for; until then the accessors below return null.
class KEYSTONE_EXPORT ZRTradePage : public QWidget
{
    Q_OBJECT
public:
    // The side column at least.
    static constexpr int kTicketWidth = 400;

    explicit ZRTradePage(QWidget *parent = nullptr);
    ~ZRTradePage() override;

    ZRPositionPanelCard *positionCard() const { return m_card; }
    ZRAccountOverviewWidget *overview() const { return m_overview; }
    ZROrderListWidget *orderList() const { return m_orders; }
    ZROrderPanelWidget *orderPanel() const { return m_ticket; }
    // The column of the ticket and the account cards, at the page's right.
    QWidget *sideColumn() const { return m_side; }

    // The ticket follows the code (an empty code keeps its own); an order
    // being modified keeps the ticket, against a holding's buy or sell too.
    void showOrderPanel(const QString &code);
    ZROpenAccountEntry *openAccountEntry() const { return m_entry; }
    ZRAccountOpeningGuide *guide() const { return m_guide; }

    void setVisible(bool visible) override;

Q_SIGNALS:
    // The page's content was made: the accessors above return it from now on.
    void built();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void build();
    // Gives the ticket's card the height its form asks for, up to the
    // column's, or the height the trader gave it by moving the line (never
    // less than the form's); the account cards under it take the rest.
    void fitTicket();
    void wireTicket();
    void applyGuideState();
    void stopAll();

    ZROpenAccountEntry *m_entry = nullptr;
    ZRAccountOverviewWidget *m_overview = nullptr;
    ZRPositionPanelCard *m_card = nullptr;
    ZROrderListWidget *m_orders = nullptr;
    ZRCardFrame *m_ticketCard = nullptr;
    ZROrderPanelWidget *m_ticket = nullptr;
    QWidget *m_side = nullptr;
    QWidget *m_trading = nullptr;
    ZRAccountOpeningGuide *m_guide = nullptr;
    bool m_running = false;
    bool m_fitPending = false;
    // The ticket card's height where the trader moved the line; 0: never moved.
    int m_traderTicketHeight = 0;
};
