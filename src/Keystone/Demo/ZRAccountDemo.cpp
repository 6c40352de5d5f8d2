/*
 * Builds the account demo window over wrapped data services and describes its views as a list of
 * named states. `createWindow` puts wrappers around the trade and user services, through which the
 * states force a failed request or an unopened account. In a state, `enter` triggers the change
 * and `reached` tells whether the window shows it. Order matters, because later states use what
 * earlier ones leave behind, such as loaded data or an open popup. The destructor puts the real
 * services back.
 */
#include "Keystone/Demo/ZRAccountDemo.h"

#include "Keystone/Demo/ZRAccountDemoTradeService.h"
#include "Keystone/Demo/ZRAccountDemoUserService.h"
#include "Keystone/Demo/ZRAccountDemoWindow.h"
#include "ZRBizData/Trade/Panel/CZRTradePanelDataStore.h"
#include "ZRStdUI/StdUI/Popup/ZRPopup.h"
#include "ZRStdUI/StdUI/ZRButton.h"
#include "ZRUIKit/Account/ZRAccountOpeningGuide.h"
#include "ZRUIKit/Account/ZRAccountOverviewWidget.h"
#include "ZRUIKit/Account/ZRDownloadQrPopup.h"
#include "ZRUIKit/Account/ZROpenAccountEntry.h"

#include <QApplication>
#include <QMouseEvent>

namespace {

constexpr QSize kAccountDemoSize(420, 860);

// False for a missing window or overview. A total of "--" counts as not loaded, even when neither
// the loading nor the failure view is showing.
bool accountDemoHasData(const ZRAccountDemoWindow *window)
{
    const ZRAccountOverviewWidget *overview = window ? window->overview() : nullptr;
    return overview && !overview->isLoadingView() && !overview->isFailureView() &&
           overview->totalAssetsText() != QLatin1String("--");
}

// Sends only the press, directly and synchronously, so it works for widgets that react to the
// press itself. `pos` is in the widget's own coordinates.
void accountDemoClick(QWidget *widget, const QPoint &pos)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(pos), widget->mapToGlobal(QPointF(pos)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

} // namespace

ZRAccountDemo::ZRAccountDemo() = default;

ZRAccountDemo::~ZRAccountDemo()
{
    // The client's own services again, before the stand-ins go.
    if (m_trade && IZRTradeDataService::instance() == m_trade.get())
        IZRTradeDataService::setInstance(m_trade->real());
    if (m_user && IZRUserDataService::instance() == m_user.get())
        IZRUserDataService::setInstance(m_user->real());
}

QWidget *ZRAccountDemo::createWindow(const QStringList &)
{
    // The wrappers go in before the window is built, so a lookup during its construction already
    // finds them. Without a real service there is nothing to wrap and the member stays null, which
    // the states check for.
    if (IZRTradeDataService *real = IZRTradeDataService::instance()) {
        m_trade = std::make_unique<ZRAccountDemoTradeService>(real);
        IZRTradeDataService::setInstance(m_trade.get());
    }
    if (IZRUserDataService *real = IZRUserDataService::instance()) {
        m_user = std::make_unique<ZRAccountDemoUserService>(real);
        IZRUserDataService::setInstance(m_user.get());
    }
    m_window = new ZRAccountDemoWindow;
    m_window->resize(kAccountDemoSize);
    return m_window;
}

QList<ZRDemo::State> ZRAccountDemo::states()
{
    // The lambdas copy these pointers now, so `createWindow` must have run first. The window
    // pointer clears itself when the window is deleted; the two service pointers are raw, so the
    // states must not outlive this object.
    const QPointer<ZRAccountDemoWindow> window = m_window;
    ZRAccountDemoTradeService *trade = m_trade.get();
    ZRAccountDemoUserService *user = m_user.get();
    // The flag is changed first so that the two refreshes can see the new value. Without a user
    // wrapper the widgets are still refreshed.
    const auto setOpened = [window, user](bool opened) {
        if (user)
            user->setNotOpened(!opened);
        if (!window)
            return;
        window->guide()->refreshState();
        window->entry()->refreshState();
    };
    QList<State> states;

    State loading;
    loading.name = QStringLiteral("loading");
    // Undoes a failure or unopened account left by another state, then resets the overview with
    // false. The "data" state calls `start` itself, whereas "failure" resets with true and makes
    // no such call.
    loading.enter = [window, trade, setOpened] {
        setOpened(true);
        if (trade)
            trade->setFailing(false);
        if (window)
            window->resetOverview(false);
    };
    loading.reached = [window] { return window && window->overview()->isLoadingView(); };
    states.append(loading);

    State data;
    data.name = QStringLiteral("data");
    data.enter = [window] {
        if (window)
            window->overview()->start();
    };
    data.reached = [window] { return accountDemoHasData(window); };
    states.append(data);

    State expanded;
    expanded.name = QStringLiteral("expanded");
    // Clicks only while the card is collapsed, so entering the state again sends no second click.
    expanded.enter = [window] {
        if (!window)
            return;
        ZRAccountOverviewWidget *overview = window->overview();
        if (!overview->isCardExpanded(ZRAccountOverviewWidget::kUniversal))
            accountDemoClick(overview, overview->cardExpandHitRect(ZRAccountOverviewWidget::kUniversal).center());
    };
    // Also requires loaded data, so an expanded card in a loading or failed overview does not
    // count.
    expanded.reached = [window] {
        return accountDemoHasData(window) &&
               window->overview()->isCardExpanded(ZRAccountOverviewWidget::kUniversal);
    };
    states.append(expanded);

    State masked;
    masked.name = QStringLiteral("masked");
    masked.enter = [window] {
        if (window)
            window->overview()->setAmountVisible(false);
    };
    masked.reached = [window] { return window && !window->overview()->isAmountVisible(); };
    states.append(masked);

    State failure;
    failure.name = QStringLiteral("failure");
    // The failure flag has to be set before the reset, so that requests made by the new overview
    // already fail. Without a trade wrapper the state cannot be produced and nothing is changed.
    failure.enter = [window, trade] {
        if (!window || !trade)
            return;
        trade->setFailing(true);
        // Without the shared snapshot the new overview has to fetch.
        if (CZRTradePanelDataStore *store = CZRTradePanelDataStore::instance())
            store->clear();
        window->resetOverview(true);
    };
    failure.reached = [window] { return window && window->overview()->isFailureView(); };
    states.append(failure);

    State guide;
    guide.name = QStringLiteral("guide");
    // Clears the failure first, so the guide is not shown over a service that still refuses
    // requests.
    guide.enter = [window, trade, setOpened] {
        if (trade)
            trade->setFailing(false);
        setOpened(false);
        if (window)
            window->guide()->showIntroFor(window);
    };
    guide.reached = [window] { return window && window->guide()->isIntroPopupVisible(); };
    states.append(guide);

    State qr;
    qr.name = QStringLiteral("qr");
    // Relies on the popup opened by the "guide" state. Without that popup, or a button of this
    // object name inside it, nothing happens and `reached` stays false unless the QR popup is
    // already visible.
    qr.enter = [window] {
        if (!window || !window->guide()->introPopup())
            return;
        if (auto *open = window->guide()->introPopup()->findChild<ZRButton *>(QStringLiteral("zrGuideOpenButton")))
            open->click();
    };
    qr.reached = [window] { return window && window->guide()->isQrPopupVisible(); };
    states.append(qr);
    return states;
}
