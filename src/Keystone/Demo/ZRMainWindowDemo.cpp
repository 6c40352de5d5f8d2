/*
 * Drives the main window through a scripted session and defines the steps up to the first open
 * order. A step's enter acts on the widgets as a user would, and its reached reads them back until
 * they show the expected result; some reached functions also push the step along, by retyping a
 * search or accepting a question. Steps hand results on through members such as m_ticketPrice and
 * m_orderId, so their order in the list matters. quotePageFollows is the shared test for the quote
 * page having settled on one security.
 */
#include "Keystone/Demo/ZRMainWindowDemo.h"

#include "Keystone/Demo/ZRSessionChartSteps.h"
#include "Keystone/Demo/ZRSessionLayoutSteps.h"
#include "Keystone/Demo/ZRSessionOutageSteps.h"
#include "Keystone/Demo/ZRDemoInput.h"
#include "Keystone/ZRKeystoneQuotePage.h"
#include "Keystone/ZRMainWindow.h"
#include "Keystone/ZRTitleSearch.h"
#include "Keystone/ZRTradePage.h"
#include "ZRBaseBiz/Auth/ZRSessionManager.h"
#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/MessageCentre/IZRMessageCenterService.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Message/ZRMessageIds.h"
#include "ZRStdUI/Card/ZRCardFrame.h"
#include "ZRStdUI/StdUI/CZRNotificationPopup.h"
#include "ZRStdUI/StdUI/CZRQuestionButton.h"
#include "ZRStdUI/StdUI/CZRQuestionPopup.h"
#include "ZRStdUI/StdUI/ZRLineEdit.h"
#include "ZRStdUI/StdUI/ZRNavList.h"
#include "ZRStdUI/StdUI/ZRSearchEdit.h"
#include "ZRStdUI/StdUI/ZRTitleBar.h"
#include "ZRUIKit/Chart/ZRChartFrame.h"
#include "ZRUIKit/Order/ZROrderActionConfirm.h"
#include "ZRUIKit/Order/ZROrderConfirmPopup.h"
#include "ZRUIKit/Order/ZROrderConfirmView.h"
#include "ZRUIKit/Order/ZROrderPanelView.h"
#include "ZRUIKit/Order/ZROrderPanelWidget.h"
#include "ZRUIKit/Order/ZROrderPreviewView.h"
#include "ZRUIKit/Order/ZRUnlockTradePopup.h"
#include "ZRUIKit/Order/ZRUnlockTradeView.h"
#include "ZRUIKit/OrderList/ZROrderListWidget.h"
#include "ZRUIKit/OrderList/ZROrderSegment.h"
#include "ZRUIKit/Quote/ZRQuoteBriefWidget.h"

#include <QApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QStackedWidget>
#include <QStyle>
#include <QTableView>

#include <algorithm>
#include <cstdio>

namespace {

// What the screen the window is on leaves to windows; invalid without a screen.
QRect walkScreenArea(const QWidget *window)
{
    // A null window, or one without a screen, falls back to the primary screen. The callers test
    // the result with isValid, since there may be no screen at all.
    const QScreen *screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

ZRMainWindowDemo::ZRMainWindowDemo(ZRMainWindow *window, std::function<bool()> switchUser)
    : m_window(window)
    , m_switchUser(std::move(switchUser))
{
}

// The window belongs to the host, so nothing is created here: it is brought to the shot size and
// handed back. m_window is a QPointer and turns null if the host destroys the window, which is why
// the steps test it on every use.
QWidget *ZRMainWindowDemo::createWindow(const QStringList &)
{
    fitWindow(m_window, kShotSize);
    return m_window;
}

void ZRMainWindowDemo::fitWindow(QWidget *window, const QSize &size)
{
    if (!window)
        return;
    const QRect available = walkScreenArea(window);
    // With no free area there is nothing to centre in, so the size is applied as asked and the
    // position is left alone.
    if (!available.isValid()) {
        window->resize(size);
        return;
    }
    // Never past the screen's edges: a smaller screen gets a smaller window.
    window->setGeometry(
        QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size.boundedTo(available.size()), available));
}

// Uses the same bound as fitWindow, so a caller can learn the size that fitWindow will ask for.
// Width and height are limited separately: 1600x900 on a free area of 1280x1000 gives 1280x900,
// not a scaled-down 16:9.
QSize ZRMainWindowDemo::fittedSize(const QWidget *window, const QSize &size)
{
    const QRect available = walkScreenArea(window);
    return available.isValid() ? size.boundedTo(available.size()) : size;
}

QList<ZRDemo::State> ZRMainWindowDemo::states()
{
    State quote;
    quote.name = QStringLiteral("quote");
    quote.enter = [this] {
        // Without texts no label, link or button says anything, and later steps cannot find theirs.
        if (!IZRLang::hasTexts())
            std::fprintf(stderr, "walk: no interface texts loaded: no language pack could be read (see the log)\n");
        // The same constant indexes the navigation list and the page stack, so the two must keep
        // the same order.
        if (m_window)
            m_window->navList()->setCurrentIndex(ZRMainWindow::kQuotePageIndex);
    };
    // The title counts the message centre's unread messages (the platform gives each demo user some).
    quote.reached = [this] {
        // The service may be absent, which counts as no unread messages. The step asks for unread
        // > 0 because titleUnreadCount also returns 0 for a title without a number, and 0 == 0
        // would pass before anything had arrived.
        const IZRMessageCenterService *messages = IZRMessageCenterService::instance();
        const int unread = messages ? messages->unreadSummary().totalUnread : 0;
        return m_window && IZRLang::hasTexts()
            && ZRKeystoneQuotePage::showsQuotes(m_window->pages()->widget(ZRMainWindow::kQuotePageIndex))
            && unread > 0 && titleUnreadCount(m_window) == unread;
    };
    // A chart that holds bars but pictures none fails the step by name.
    quote.unmet = [this] {
        const QWidget *page = m_window ? m_window->pages()->widget(ZRMainWindow::kQuotePageIndex) : nullptr;
        const auto *chart = page ? page->findChild<ZRChartFrame *>() : nullptr;
        // An empty string means there is nothing to report: no chart was found, or it already
        // pictures bars.
        if (!chart || chart->shownBarCount() > 0)
            return QString();
        return QStringLiteral("walk: the quote page's chart of %1 pictures no bars (%2 held, %3)")
            .arg(chart->currentCode())
            .arg(chart->barCount())
            .arg(chart->inTimeShareMode() ? QStringLiteral("time share") : QStringLiteral("K-lines"));
    };

    // A click on another row of the watch list: the page follows that security.
    State other;
    other.name = QStringLiteral("other");
    other.enter = [this] {
        QWidget *page = m_window ? m_window->pages()->widget(ZRMainWindow::kQuotePageIndex) : nullptr;
        for (QTableView *table : page ? page->findChildren<QTableView *>() : QList<QTableView *>()) {
            // Three rows are needed because the click goes to row 1 or row 2. With no current row
            // the index is -1 and row 1 is taken; if row 1 is current, row 2 is.
            if (!table->isVisible() || !table->model() || table->model()->rowCount() < 3)
                continue;
            // The list announces a changed selection only: a row not selected yet.
            const int row = table->currentIndex().row() == 1 ? 2 : 1;
            // The click is sent to the viewport because visualRect answers in viewport coordinates
            // and a table view takes its mouse events there.
            zrDemoClick(table->viewport(), table->visualRect(table->model()->index(row, 0)).center());
            return;
        }
    };
    // A chart on kSearchCode does not count, so the search that follows has a real change of
    // security to show.
    other.reached = [this] {
        const QWidget *page = m_window ? m_window->pages()->widget(ZRMainWindow::kQuotePageIndex) : nullptr;
        const auto *chart = page ? page->findChild<ZRChartFrame *>() : nullptr;
        return chart && !chart->currentCode().isEmpty() && chart->currentCode() != QLatin1String(kSearchCode)
            && ZRKeystoneQuotePage::showsQuotes(page);
    };

    // The title bar's search, typed as a person types: the list drops down
    // with the security among its first three rows.
    State search;
    search.name = QStringLiteral("search");
    // Leaves room for several attempts: with a retype after 8000 ms without a result, about four
    // fit into 40000 ms after the first.
    search.timeoutMs = 40000;
    const auto typeSearch = [this] {
        if (!m_window)
            return;
        // Emptied first, since a retype would otherwise append to the old text and search for
        // "tengxuntengxun".
        m_window->titleBar()->searchEdit()->setText(QString());
        zrDemoType(m_window->titleBar()->searchEdit()->lineEdit(), QLatin1String(kSearchText));
        m_searchTypedAt = QDateTime::currentMSecsSinceEpoch();
    };
    search.enter = typeSearch;
    // This check has a side effect: once kSearchRetypeMs has passed it types the search again.
    // typeSearch renews m_searchTypedAt, so the next attempt waits the full interval.
    search.reached = [this, typeSearch] {
        if (!m_window)
            return false;
        if (m_window->titleSearch()->shownSymbols().mid(0, 3).contains(QLatin1String(kSearchSymbol)))
            return true;
        // A search that found nothing (seen now and then after a login,
        // while the directory refreshes) is typed again, as a person would.
        if (QDateTime::currentMSecsSinceEpoch() - m_searchTypedAt > kSearchRetypeMs)
            typeSearch();
        return false;
    };

    // Down to the security's row and Return: the quote page follows it.
    State security;
    security.name = QStringLiteral("security");
    security.enter = [this] {
        if (!m_window)
            return;
        QWidget *field = m_window->titleBar()->searchEdit()->lineEdit();
        // The first Down enters the list at row 0, so row + 1 presses are needed: a security at
        // index 2 takes three. If it is no longer listed, indexOf gives -1, the loop sends nothing
        // and just Return is pressed.
        const qsizetype row = m_window->titleSearch()->shownSymbols().indexOf(QLatin1String(kSearchSymbol));
        for (qsizetype i = 0; i <= row; ++i)
            zrDemoKey(field, Qt::Key_Down);
        zrDemoKey(field, Qt::Key_Return);
    };
    security.reached = [this] {
        return m_window && m_window->pages()->currentIndex() == ZRMainWindow::kQuotePageIndex
            && quotePageFollows(m_window->pages()->widget(ZRMainWindow::kQuotePageIndex), QLatin1String(kSearchCode));
    };
    // The order carries state. The layout, chart and trade steps work on the security the search
    // opened, and the user switch comes after the orders because it compares the new user's pages
    // with what the first user's showed.
    return QList<State>{quote, other, search, security} + zrSessionLayoutSteps(m_window, QLatin1String(kSearchCode))
        + zrSessionChartSteps(m_window, QLatin1String(kSearchCode))
        + tradeStates() + switchStates() + zrSessionOutageSteps(m_window);
}

// Each step leaves the window as the next one needs it: the ticket's price feeds the preview, the
// submit opens the unlock popup, and the password leads to the confirmation. The id found in the
// last step is what orderStates then modifies and cancels.
QList<ZRDemo::State> ZRMainWindowDemo::tradeStates()
{
    // "Trade" in the chart's menu: the trade page with the ticket on the
    // security, its price and the account's buying power.
    State trade;
    trade.name = QStringLiteral("trade");
    trade.enter = [this] {
        // Cleared on entry so that this run of the step may ask once. The request to show the
        // security is posted asynchronously, so the tradeFromChart call just below may find the
        // page not there yet and do nothing; reached tries again.
        m_tradeAsked = false;
        showOnQuotePage(m_window, QLatin1String(kSearchCode));
        tradeFromChart();
    };
    trade.reached = [this] {
        tradeFromChart();
        const ZROrderPanelView *form = ticketForm();
        const ZROrderPanelWidget *ticket = m_window ? m_window->tradePage()->orderPanel() : nullptr;
        // Found by object name and read through its "text" property, so the widget's class need
        // not be known here. "--" is taken as buying power that has not arrived.
        const QWidget *cash = ticket ? ticket->findChild<QWidget *>(QStringLiteral("zrOrderPanelCashBuyText")) : nullptr;
        return form && cash && m_window->pages()->currentIndex() == ZRMainWindow::kTradePageIndex
            && ticket->currentCode() == QLatin1String(kSearchCode) && !form->priceText().isEmpty()
            && cash->property("text").toString() != QLatin1String("--");
    };

    // A limit buy well under the bid (the ticket's price follows the best
    // bid, then steps down): its fee preview beside the ticket.
    State preview;
    preview.name = QStringLiteral("preview");
    preview.enter = [this] {
        priceTicketClearOfBook(false);
        if (ZROrderPanelView *form = ticketForm()) {
            // Kept before the preview is asked for, so that reached can tell a preview of this
            // price from one of another price.
            m_ticketPrice = form->priceText();
            Q_EMIT form->sideEntryFirstClicked();
        }
    };
    preview.reached = [this] {
        const ZROrderPreviewView *view = zrShownChild<ZROrderPreviewView>(m_window);
        return view && view->requestState() == ZROrderPreviewView::Content && view->feeRowCount() > 0
            && zrSameOrderValue(view->priceValue().toStdString(), m_ticketPrice.toStdString())
            && !view->estimatedValue().isEmpty();
    };

    // Buy at the ticket's price: locked, the trading password is asked for.
    State unlock;
    unlock.name = QStringLiteral("unlock");
    unlock.enter = [this] {
        // Each skin's walk starts locked.
        if (ZRSessionManager::instance().isTradeSessionAvailable()) {
            // The session is cleared first and the change announced next, both before the submit,
            // so that the submit meets a locked session and asks for the password.
            ZRSessionManager::instance().clearTradeSession();
            IZRMessageDispatch::sendSync(kZRMsg_TradeSessionChanged, std::make_shared<ZRMessageBody>());
        }
        if (ZROrderPanelView *form = ticketForm())
            Q_EMIT form->submitClicked();
    };
    unlock.reached = [this] { return zrShownChild<ZRUnlockTradePopup>(m_window) != nullptr; };

    // The user's trading password typed: the order's confirmation.
    State confirmation;
    confirmation.name = QStringLiteral("confirmation");
    confirmation.timeoutMs = 30000;
    confirmation.enter = [this] {
        ZRUnlockTradePopup *popup = zrShownChild<ZRUnlockTradePopup>(m_window);
        QLineEdit *field = popup ? popup->view()->findChild<QLineEdit *>() : nullptr;
        // Without the popup or its field nothing is typed, and the step then fails through
        // reached.
        if (!field)
            return;
        zrDemoType(field, tradePassword());
        Q_EMIT popup->view()->confirmClicked();
    };
    confirmation.reached = [this] {
        // Warnings the order carries are accepted on the way.
        acceptOrderQuestions();
        return zrShownChild<ZROrderConfirmPopup>(m_window) != nullptr;
    };

    // Confirmed: the order is among today's open orders.
    State order;
    order.name = QStringLiteral("order");
    order.timeoutMs = 30000;
    order.enter = [this] {
        // Taken before confirming; taken later, the set could already hold the new order and the
        // difference would be empty. With {A} before and {A, B} after, the walk's order is B.
        m_openOrdersBefore = orderIds(0);
        if (ZROrderConfirmPopup *popup = zrShownChild<ZROrderConfirmPopup>(m_window))
            Q_EMIT popup->view()->confirmed();
    };
    order.reached = [this] {
        acceptOrderQuestions();
        // Worked out again at each check. Until the order is listed the id is empty, and showOrder
        // answers false for an empty id.
        m_orderId = newOrderId(orderIds(0), m_openOrdersBefore);
        return showOrder(0, m_orderId);
    };
    // Passes the member's address because m_orderId is still unknown when the list of steps is
    // built; the function reads it when it is called.
    order.unmet = orderUnmet(0, &m_orderId);
    return QList<State>{trade, preview, unlock, confirmation, order} + orderStates();
}

void ZRMainWindowDemo::openOnQuotePage(const QString &code)
{
    auto body = std::make_shared<ZRMessageBody>();
    body->set_exdata(code.toStdString());
    // Posted, not sent: the page has not necessarily changed when this returns, so callers wait
    // for quotePageFollows.
    IZRMessageDispatch::postAsync(kZRMsg_OpenStockDetail, body);
}

void ZRMainWindowDemo::showOnQuotePage(const ZRMainWindow *window, const QString &code)
{
    if (window && !quotePageFollows(window->pages()->widget(ZRMainWindow::kQuotePageIndex), code))
        openOnQuotePage(code);
}

void ZRMainWindowDemo::tradeFromChart()
{
    QWidget *page = m_window ? m_window->pages()->widget(ZRMainWindow::kQuotePageIndex) : nullptr;
    auto *chart = page ? page->findChild<ZRChartFrame *>() : nullptr;
    // May be called at every check: it does nothing until the page follows the security, and
    // nothing again once the request has gone out.
    if (m_tradeAsked || !chart || !quotePageFollows(page, QLatin1String(kSearchCode)))
        return;
    // Set before the signal, so a nested call during the emit cannot ask twice.
    m_tradeAsked = true;
    Q_EMIT chart->tradeRequested(chart->currentCode());
}

// Cards without a code are passed over, and a single card on another code fails the page. Codes
// "hk00700", "" and "hk00700" count two following cards; with no card following at all the answer
// is false, so a page still loading does not pass.
bool ZRMainWindowDemo::quotePageFollows(const QWidget *page, const QString &code)
{
    if (!ZRKeystoneQuotePage::showsQuotes(page))
        return false;
    int following = 0;
    for (const ZRCardFrame *card : page->findChildren<ZRCardFrame *>()) {
        const QString current = card->currentCode();
        if (current.isEmpty())
            continue;
        if (current != code)
            return false;
        ++following;
    }
    const auto *chart = page->findChild<ZRChartFrame *>();
    if (following == 0 || !chart || chart->currentCode() != code)
        return false;
    const auto briefs = page->findChildren<ZRQuoteBriefWidget *>();
    // Hidden brief widgets may keep an older code without failing the page.
    for (const ZRQuoteBriefWidget *brief : briefs) {
        if (brief->isVisible() && brief->currentCode() != code)
            return false;
    }
    return true;
}

int ZRMainWindowDemo::titleUnreadCount(const QWidget *window)
{
    // The anchor accepts a count at the very end of the title alone: "Name (12)" gives 12, "Name
    // (12) x" gives 0. The expression is static, so it is built once.
    static const QRegularExpression count(QStringLiteral("\\((\\d+)\\)$"));
    const QRegularExpressionMatch match = window ? count.match(window->windowTitle()) : QRegularExpressionMatch();
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}
