#include "Keystone/Demo/ZRMainWindowDemo.h"

#include "Keystone/Demo/ZRSessionChartSteps.h"
#include "Keystone/Demo/ZRSessionOutageSteps.h"
#include "Keystone/ZRMainWindow.h"
#include "Keystone/ZRTitleSearch.h"
#include "Keystone/ZRTradePage.h"
#include "ZRBaseBiz/Auth/ZRSessionManager.h"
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
#include "ZRUIKit/Order/ZROrderConfirmPopup.h"
#include "ZRUIKit/Order/ZROrderConfirmView.h"
#include "ZRUIKit/Order/ZROrderPanelView.h"
#include "ZRUIKit/Order/ZROrderPanelWidget.h"
#include "ZRUIKit/Order/ZRUnlockTradePopup.h"
#include "ZRUIKit/Order/ZRUnlockTradeView.h"
#include "ZRUIKit/OrderList/ZROrderListWidget.h"
#include "ZRUIKit/OrderList/ZROrderSegment.h"
#include "ZRUIKit/Quote/ZRQuoteBriefWidget.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTableView>

#include <algorithm>

namespace {

// A key as the keyboard gives it, press and release, to the widget with the focus.
void zrMainDemoKey(QWidget *target, int key, const QString &text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

// Text typed character by character into the focused field.
void zrMainDemoType(QWidget *field, const QString &text)
{
    field->setFocus(Qt::OtherFocusReason);
    for (const QChar c : text)
        zrMainDemoKey(field, 0, QString(c));
}

} // namespace

ZRMainWindowDemo::ZRMainWindowDemo(ZRMainWindow *window)
    : m_window(window)
{
}

QWidget *ZRMainWindowDemo::createWindow(const QStringList &)
{
    // A common desktop size, whatever the (virtual) screen of the run offers.
    if (m_window)
        m_window->resize(kShotSize);
    return m_window;
}

QList<ZRDemo::State> ZRMainWindowDemo::states()
{
    State quote;
    quote.name = QStringLiteral("quote");
    quote.enter = [this] {
        if (m_window)
            m_window->navList()->setCurrentIndex(ZRMainWindow::kQuotePageIndex);
    };
    quote.reached = [this] {
        return m_window && quotePageShowsQuotes(m_window->pages()->widget(ZRMainWindow::kQuotePageIndex));
    };

    // A click on another row of the watch list: the page follows that security.
    State other;
    other.name = QStringLiteral("other");
    other.enter = [this] {
        QWidget *page = m_window ? m_window->pages()->widget(ZRMainWindow::kQuotePageIndex) : nullptr;
        for (QTableView *table : page ? page->findChildren<QTableView *>() : QList<QTableView *>()) {
            if (!table->isVisible() || !table->model() || table->model()->rowCount() < 3)
                continue;
            // The list announces a changed selection only: a row not selected yet.
            const int row = table->currentIndex().row() == 1 ? 2 : 1;
            const QPoint at = table->visualRect(table->model()->index(row, 0)).center();
            for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                QMouseEvent click(type, at, table->viewport()->mapToGlobal(at), Qt::LeftButton,
                                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(table->viewport(), &click);
            }
            return;
        }
    };
    other.reached = [this] {
        const QWidget *page = m_window ? m_window->pages()->widget(ZRMainWindow::kQuotePageIndex) : nullptr;
        const auto *chart = page ? page->findChild<ZRChartFrame *>() : nullptr;
        return chart && !chart->currentCode().isEmpty() && chart->currentCode() != QLatin1String(kSearchCode)
            && quotePageShowsQuotes(page);
    };

    // The title bar's search, typed as a person types: the list drops down
    // with the security among its first three rows.
    State search;
    search.name = QStringLiteral("search");
    search.enter = [this] {
        if (!m_window)
            return;
        m_window->titleBar()->searchEdit()->setText(QString());
        zrMainDemoType(m_window->titleBar()->searchEdit()->lineEdit(), QLatin1String(kSearchText));
    };
    search.reached = [this] {
        return m_window && m_window->titleSearch()->shownSymbols().mid(0, 3).contains(QLatin1String(kSearchSymbol));
    };

    // Down to the security's row and Return: the quote page follows it.
    State security;
    security.name = QStringLiteral("security");
    security.enter = [this] {
        if (!m_window)
            return;
        QWidget *field = m_window->titleBar()->searchEdit()->lineEdit();
        const qsizetype row = m_window->titleSearch()->shownSymbols().indexOf(QLatin1String(kSearchSymbol));
        for (qsizetype i = 0; i <= row; ++i)
            zrMainDemoKey(field, Qt::Key_Down);
        zrMainDemoKey(field, Qt::Key_Return);
    };
    security.reached = [this] {
        return m_window && m_window->pages()->currentIndex() == ZRMainWindow::kQuotePageIndex
            && quotePageFollows(m_window->pages()->widget(ZRMainWindow::kQuotePageIndex), QLatin1String(kSearchCode));
    };
    return QList<State>{quote, other, search, security} + zrSessionChartSteps(m_window, QLatin1String(kSearchCode))
        + tradeStates() + zrSessionOutageSteps(m_window);
}

QSet<QString> ZRMainWindowDemo::openOrderIds() const
{
    QSet<QString> ids;
    if (!m_window)
        return ids;
    const QString symbol = QLatin1String(kSearchCode).mid(2);
    for (const ZROrder &order : m_window->tradePage()->orderList()->segment(0).orders)
        if (QString::fromStdString(order.stockCode) == symbol)
            ids.insert(QString::fromStdString(order.orderId));
    return ids;
}

ZROrderPanelView *ZRMainWindowDemo::ticketForm() const
{
    ZROrderPanelWidget *ticket = m_window ? m_window->tradePage()->orderPanel() : nullptr;
    return ticket ? ticket->findChild<ZROrderPanelView *>() : nullptr;
}

QList<ZRDemo::State> ZRMainWindowDemo::tradeStates()
{
    // "Trade" in the chart's menu: the trade page with the ticket on the
    // security, its price and the account's buying power.
    State trade;
    trade.name = QStringLiteral("trade");
    trade.enter = [this] {
        auto *chart = m_window ? m_window->pages()->widget(ZRMainWindow::kQuotePageIndex)->findChild<ZRChartFrame *>()
                               : nullptr;
        if (chart)
            Q_EMIT chart->tradeRequested(chart->currentCode());
    };
    trade.reached = [this] {
        const ZROrderPanelView *form = ticketForm();
        const ZROrderPanelWidget *ticket = m_window ? m_window->tradePage()->orderPanel() : nullptr;
        const QWidget *cash = ticket ? ticket->findChild<QWidget *>(QStringLiteral("zrOrderPanelCashBuyText")) : nullptr;
        return form && cash && m_window->pages()->currentIndex() == ZRMainWindow::kTradePageIndex
            && ticket->currentCode() == QLatin1String(kSearchCode) && !form->priceText().isEmpty()
            && cash->property("text").toString() != QLatin1String("--");
    };

    // Buy at the ticket's price: locked, the trading password is asked for.
    State unlock;
    unlock.name = QStringLiteral("unlock");
    unlock.enter = [this] {
        // Each skin's walk starts locked.
        if (ZRSessionManager::instance().isTradeSessionAvailable()) {
            ZRSessionManager::instance().clearTradeSession();
            IZRMessageDispatch::sendSync(kZRMsg_TradeSessionChanged, std::make_shared<ZRMessageBody>());
        }
        if (ZROrderPanelView *form = ticketForm())
            Q_EMIT form->submitClicked();
    };
    unlock.reached = [this] { return zrShownChild<ZRUnlockTradePopup>(m_window) != nullptr; };

    // The password typed (ZR_TRADE_PASSWORD): the order's confirmation.
    State confirmation;
    confirmation.name = QStringLiteral("confirmation");
    confirmation.timeoutMs = 30000;
    confirmation.enter = [this] {
        ZRUnlockTradePopup *popup = zrShownChild<ZRUnlockTradePopup>(m_window);
        QLineEdit *field = popup ? popup->view()->findChild<QLineEdit *>() : nullptr;
        if (!field)
            return;
        zrMainDemoType(field, qEnvironmentVariable("ZR_TRADE_PASSWORD"));
        Q_EMIT popup->view()->confirmClicked();
    };
    confirmation.reached = [this] {
        if (!m_window)
            return false;
        // Warnings the order carries are accepted on the way.
        for (CZRQuestionPopup *q : m_window->findChildren<CZRQuestionPopup *>())
            if (q->isVisible() && (q->property("orderWarnings").isValid() || q->property("orderReminder").isValid()))
                q->confirmButton()->click();
        return zrShownChild<ZROrderConfirmPopup>(m_window) != nullptr;
    };

    // Confirmed: the order is among today's open orders.
    State order;
    order.name = QStringLiteral("order");
    order.timeoutMs = 30000;
    order.enter = [this] {
        m_openOrdersBefore = openOrderIds();
        if (ZROrderConfirmPopup *popup = zrShownChild<ZROrderConfirmPopup>(m_window))
            Q_EMIT popup->view()->confirmed();
    };
    order.reached = [this] {
        if (auto *result = zrShownChild<CZRNotificationPopup>(m_window, QStringLiteral("zrOrderResultDialog")))
            result->close();
        const QSet<QString> open = openOrderIds();
        return std::any_of(open.begin(), open.end(), [this](const QString &id) { return !m_openOrdersBefore.contains(id); });
    };
    return {trade, unlock, confirmation, order};
}

bool ZRMainWindowDemo::quotePageFollows(const QWidget *page, const QString &code)
{
    if (!quotePageShowsQuotes(page))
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
    for (const ZRQuoteBriefWidget *brief : briefs) {
        if (brief->isVisible() && brief->currentCode() != code)
            return false;
    }
    return true;
}

bool ZRMainWindowDemo::quotePageShowsQuotes(const QWidget *page)
{
    if (!page || !page->isVisible())
        return false;
    const auto *chart = page->findChild<ZRChartFrame *>();
    if (!chart || chart->barCount() == 0)
        return false;
    bool rows = false;
    for (const QTableView *table : page->findChildren<QTableView *>())
        rows = rows || (table->isVisible() && table->model() && table->model()->rowCount() > 0);
    if (!rows)
        return false;
    const auto briefs = page->findChildren<ZRQuoteBriefWidget *>();
    for (const ZRQuoteBriefWidget *brief : briefs) {
        if (brief->isVisible() && brief->snapshot().priceText.isEmpty())
            return false;
    }
    return true;
}
