#pragma once

#include "Keystone/Demo/ZRDemo.h"

#include <QPointer>
#include <QSet>
#include <QSize>

#include <functional>

class ZRMainWindow;
class ZROrderListWidget;
class ZROrderPanelView;

// The client's own screenshot walk ("--screenshots=DIR" without "--demo="):
// a trader's session in the main window itself, driven by its events: the
// quote page with the title's unread count, another watch-list row, the
// title search for a security and the security opened, the page in a smaller
// window and with its detail column collapsed, its chart on
// 5-minute bars dragged back to an older page with MACD added, then the trade
// page's ticket on it, the fee preview of a buy well under the bid, the
// unlock, the confirmation and the new open order; the order modified and
// cancelled from the order list, a buy over the ask that fills (position,
// cash, notification and badge move), and the other demo user logged in in
// place of the first, and last the platform's outage weathered. The window
// stays the host's. The runner walks the
// list twice, so the second pass runs as the other user and ends as the first.
class KEYSTONEDEMO_EXPORT ZRMainWindowDemo : public ZRDemo
{
public:
    // A common desktop size; a smaller screen gets its whole free area.
    static constexpr QSize kShotSize{1600, 900};
    // How far from the book the walk prices its buys, as a fraction: far more
    // than the platform's quotes move in the seconds between the ticket and
    // the order's arrival, so the first stays open and the second fills.
    static constexpr char kClearOfBook[] = "0.05";
    // The modify lowers the open order's price by this many steps.
    static constexpr int kModifyTicks = 2;
    // A title search with no drop-down after this long is typed again.
    static constexpr int kSearchRetypeMs = 8000;

    // `switchUser` logs the current user out and the other demo user in;
    // false when there is no other (then the walk's switch step fails).
    explicit ZRMainWindowDemo(ZRMainWindow *window, std::function<bool()> switchUser = {});

    QWidget *createWindow(const QStringList &arguments) override;
    QList<State> states() override;
    bool ownsWindow() const override { return false; }

    // The quote page follows `code` ("hk00700"): every card that follows a
    // code follows it, the chart has its bars and the brief card its price.
    static bool quotePageFollows(const QWidget *page, const QString &code);
    // The unread total of the title: the "(N)" after the window's name; 0 without one.
    static int titleUnreadCount(const QWidget *window);
    // Asks for `code` as a list asks for a security: the quote page follows
    // it and the rail goes to that page.
    static void openOnQuotePage(const QString &code);
    // openOnQuotePage unless the window's quote page follows `code` already:
    // a step of the walk on its own security finds it shown however the walk
    // began (a walk of named steps, a watch list that starts with another).
    static void showOnQuotePage(const ZRMainWindow *window, const QString &code);
    // `size`, but no larger than the screen the window is on leaves to windows.
    static QSize fittedSize(const QWidget *window, const QSize &size);
    // The window at fittedSize(size), centred on its screen's free area.
    static void fitWindow(QWidget *window, const QSize &size);

    // What the session types in the title bar and the security it opens.
    static constexpr char kSearchText[] = "tengxun";
    static constexpr char kSearchSymbol[] = "00700";
    static constexpr char kSearchCode[] = "hk00700";

private:
    // What the first user's pages showed, so that the next user's pages can
    // be checked to show none of it.
    struct UserTrace
    {
        qint64 uin = 0;
        QSet<QString> orderIds;
        QSet<QString> holdings;    // code, quantity and cost of each row
        QSet<QString> watchRows;   // the watch list's rows
        QSet<QString> cards;       // title and body of each notification card
        QString availableCash;
        QString ticketCash;
        int titleUnread = 0;
    };

    // The trade page's steps: ticket, fee preview, unlock, confirmation, the open order.
    QList<State> tradeStates();
    // The open order modified and cancelled from the order list, then a buy that fills.
    QList<State> orderStates();
    // The other demo user in place of this one.
    QList<State> switchStates();

    // "Trade" from the chart, once per step, when the quote page follows the walk's security.
    void tradeFromChart();
    ZROrderPanelView *ticketForm() const;
    ZROrderListWidget *orderList() const;
    // Today's open (`which` 0) or done (1) orders of the security, by id, as
    // the order list holds them.
    QSet<QString> orderIds(int which) const;
    // An id of `now` that `before` lacks; empty when there is none.
    static QString newOrderId(const QSet<QString> &now, const QSet<QString> &before);
    // The order list's table row of an open (0) or done (1) order; -1 when it is not listed.
    int orderRow(int which, const QString &orderId) const;
    // Scrolls the order's table to its row; true once the whole row is in sight.
    bool showOrder(int which, const QString &orderId) const;
    // A step's reason when the order `orderId` points to is not in sight.
    std::function<QString()> orderUnmet(int which, const QString *orderId) const;
    // The price of an open order as the order list holds it; empty when it is not open.
    QString openOrderPrice(const QString &orderId) const;
    // The security's quantity in the position card's holdings (0 without a row); -1 while none are shown.
    qint64 heldQuantity() const;
    int visibleCardCount() const;
    int messageBadge() const;
    // The ticket's price follows the bid (`ask` false) or the ask, then
    // steps kClearOfBook away from the book: down from the bid, up from the ask.
    void priceTicketClearOfBook(bool ask);
    void stepTicketPrice(bool up, int ticks);
    // Accepts the order warnings and reminders shown; closes the order results.
    void acceptOrderQuestions();
    UserTrace traceUser() const;
    bool showsNothingOf(const UserTrace &before) const;
    QString tradePassword() const;

    QPointer<ZRMainWindow> m_window;
    std::function<bool()> m_switchUser;
    // 0 the first demo user, 1 the second (ZR_TRADE_PASSWORD / ZR_TRADE_PASSWORD2).
    int m_user = 0;
    bool m_switching = false;
    bool m_tradeAsked = false;
    QSet<QString> m_openOrdersBefore;
    QSet<QString> m_doneOrdersBefore;
    qint64 m_searchTypedAt = 0;
    QString m_orderId;        // the walk's open order
    QString m_fillOrderId;    // the buy that fills
    QString m_modifiedPrice;
    QString m_ticketPrice;
    qint64 m_heldBefore = -1;
    qint64 m_fillQuantity = 0;
    QString m_cashBefore;
    int m_badgeBefore = 0;
    UserTrace m_previousUser;
};
