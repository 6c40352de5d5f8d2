#pragma once

#include "Keystone/Demo/ZRDemo.h"

#include <QPointer>
#include <QSet>
#include <QSize>

class ZRMainWindow;
class ZROrderPanelView;

// The client's own screenshot walk ("--screenshots=DIR" without "--demo="):
// a trader's session in the main window itself, driven by its events: the
// quote page, another watch-list row, the title search for a security and
// the security opened, then the trade page's ticket on it, the unlock, the
// confirmation and the new open order. The window stays the host's.
class KEYSTONE_EXPORT ZRMainWindowDemo : public ZRDemo
{
public:
    static constexpr QSize kShotSize{1600, 900};

    explicit ZRMainWindowDemo(ZRMainWindow *window);

    QWidget *createWindow(const QStringList &arguments) override;
    QList<State> states() override;
    bool ownsWindow() const override { return false; }

    // The quote page shows a watch list with rows, a chart with bars and,
    // where there is a brief card, its price.
    static bool quotePageShowsQuotes(const QWidget *page);
    // The quote page follows `code` ("hk00700"): every card that follows a
    // code follows it, the chart has its bars and the brief card its price.
    static bool quotePageFollows(const QWidget *page, const QString &code);

    // What the session types in the title bar and the security it opens.
    static constexpr char kSearchText[] = "tengxun";
    static constexpr char kSearchSymbol[] = "00700";
    static constexpr char kSearchCode[] = "hk00700";

private:
    // The trade page's steps: ticket, unlock, confirmation, the open order.
    QList<State> tradeStates();
    ZROrderPanelView *ticketForm() const;

    QPointer<ZRMainWindow> m_window;
    // Today's open orders of the security, by id, as the order list shows them.
    QSet<QString> openOrderIds() const;
    QSet<QString> m_openOrdersBefore;
};
