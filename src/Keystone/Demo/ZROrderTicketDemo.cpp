/*
 * Builds the ticket window and then drives it through its own widgets and signals for a scripted
 * walk. createWindow sets up the panel, the order strip and the saving of the form; the other
 * methods look up views, popups and menus afresh by type or object name, so a widget that is gone
 * or not yet there reads as null. states() pairs an action with a check for each step, and several
 * checks act as well as look, so they are written to be called repeatedly. Steps use what earlier
 * ones leave behind (an open menu, a remembered price, an unlocked session), so their order
 * matters.
 */
#include "Keystone/Demo/ZROrderTicketDemo.h"

#include "Keystone/Demo/ZROrderTicketOrderStrip.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRCore/Component/IZRComponentModule.h"
#include "ZRBaseBiz/Auth/ZRSessionManager.h"
#include "ZRCore/Config/IZRConfig.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/Prefs/ZRTradePreferences.h"
#include "ZRStdUI/StdUI/CZRNotificationPopup.h"
#include "ZRStdUI/StdUI/CZRQuestionButton.h"
#include "ZRStdUI/StdUI/CZRQuestionPopup.h"
#include "ZRStdUI/Card/ZRCardFrame.h"
#include "ZRStdUI/StdUI/Menu/ZRMenuPopup.h"
#include "ZRStdUI/StdUI/ZRTooltipBubble.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"
#include "ZRUIKit/Order/ZROrderPanelView.h"
#include "ZRUIKit/Order/ZROrderPanelWidget.h"
#include "ZRUIKit/Order/ZROrderPreviewView.h"
#include "ZRUIKit/Order/ZROrderSearchResultRow.h"
#include "ZRUIKit/Order/ZROrderConfirmPopup.h"
#include "ZRUIKit/Order/ZROrderConfirmView.h"
#include "ZRUIKit/Order/ZROrderSecuritySearchPopup.h"
#include "ZRUIKit/Order/ZRUnlockTradePopup.h"
#include "ZRUIKit/Order/ZRUnlockTradeView.h"

#include <QApplication>
#include <QLineEdit>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

constexpr char kTicketDemoGroup[] = "demo";
constexpr char kTicketDemoStateKey[] = "orderTicketState";
constexpr unsigned int kTicketDemoTitleId = 60003; // "Trade"

// Stops the ticket when its window closes, before the window and the panel go.
class TicketDemoCloseWatch : public QObject
{
public:
    TicketDemoCloseWatch(ZROrderPanelWidget *panel, std::function<void()> save, QObject *parent)
        : QObject(parent), m_panel(panel), m_save(std::move(save))
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The form is saved before stop(), while the panel still runs. If the panel is already
        // gone, neither call is made.
        if (event->type() == QEvent::Close && m_panel) {
            m_save();
            m_panel->stop();
        }
        // The base filter returns false, so the close event still reaches the window and it closes
        // as usual.
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<ZROrderPanelWidget> m_panel;
    std::function<void()> m_save;
};

} // namespace

ZROrderTicketDemo::ZROrderTicketDemo() = default;

ZROrderTicketDemo::~ZROrderTicketDemo() = default;

// Fills the pointers that the states work on, so it has to run before any state is entered. The
// window has no parent and belongs to the caller; the card, panel and strip sit beneath it and go
// with it, which turns the QPointers null.
QWidget *ZROrderTicketDemo::createWindow(const QStringList &arguments)
{
    // Screenshots start from the same form each time and leave the user's alone.
    m_keepsForm = !std::any_of(arguments.begin(), arguments.end(),
                               [](const QString &a) { return a.startsWith(QLatin1String("--screenshots=")); });

    auto *window = new QWidget;
    m_window = window;
    window->setObjectName(QStringLiteral("zrOrderTicketDemo"));
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_card = new ZRCardFrame(nullptr, QStringLiteral("order"), IZRLang::tr(kTicketDemoTitleId), 0, window);
    m_card->setClosable(false);
    m_card->setGroupButtonVisible(false);
    layout->addWidget(m_card);
    m_panel = new ZROrderPanelWidget(m_card->body());
    m_card->body()->layout()->addWidget(m_panel);
    m_strip = new ZROrderTicketOrderStrip(m_panel, window);
    layout->addWidget(m_strip);

    if (m_keepsForm) {
        // Text that is not valid JSON, or whose top level is not an object, is passed over and the
        // panel keeps the form it was built with.
        const QByteArray saved = QByteArray::fromStdString(IZRConfig::getString(kTicketDemoGroup, kTicketDemoStateKey, {}));
        const QJsonDocument document = QJsonDocument::fromJson(saved);
        if (document.isObject())
            m_panel->restoreState(document.object());
        // Connected only after the restore, so signals sent while the old form is put back do not
        // write it out again. The window is the context object, so the connection ends with it.
        QObject::connect(m_panel, &ZROrderPanelWidget::viewStateChanged, window, [this] { saveForm(); });
        window->installEventFilter(new TicketDemoCloseWatch(m_panel, [this] { saveForm(); }, window));
    } else {
        window->installEventFilter(new TicketDemoCloseWatch(m_panel, [] {}, window));
    }
    m_panel->start();
    // The ticket keeps its whole form; the strip takes what is left.
    layout->setStretch(0, 0);
    layout->setStretch(1, 1);
    // Room for a US security's session and validity rows as well.
    constexpr int kUsRowsRoom = 2 * 62;
    // And for the open-order strip's rows.
    constexpr int kStripRoom = 160;
    // As wide as the confirmation that opens over the ticket, which the
    // trade page's window always is.
    const int width = std::max({400, m_card->sizeHint().width(), ZROrderConfirmView::kWidth});
    // The two 62-pixel rows make 124 and the strip adds 160, so a card asking for 600 pixels of
    // height gives a window of 884.
    window->resize(width, m_card->sizeHint().height() + kUsRowsRoom + kStripRoom);
    return window;
}

// Runs on each view state change and once more on close, writing the whole form as one JSON string
// under a single key. The m_keepsForm test holds for every caller, so a screenshot run cannot
// write.
void ZROrderTicketDemo::saveForm() const
{
    if (!m_panel || !m_keepsForm)
        return;
    const QByteArray json = QJsonDocument(m_panel->saveState()).toJson(QJsonDocument::Compact);
    IZRConfig::setString(kTicketDemoGroup, kTicketDemoStateKey, json.toStdString());
}

ZROrderPanelView *ZROrderTicketDemo::form() const
{
    return m_panel ? m_panel->findChild<ZROrderPanelView *>() : nullptr;
}

QWidget *ZROrderTicketDemo::codeEdit() const
{
    return m_panel ? m_panel->findChild<QWidget *>(QStringLiteral("zrOrderPanelCodeEdit")) : nullptr;
}

// Uses key events instead of a setter, so the box reacts as it does to typing. An empty text would
// only select the old content and remove nothing.
void ZROrderTicketDemo::typeCode(const QString &text)
{
    QWidget *edit = codeEdit();
    if (!edit || !m_window)
        return;
    m_window->activateWindow();
    edit->setFocus(Qt::OtherFocusReason);
    // What a person does: select what the box holds and type over it.
    QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    QCoreApplication::sendEvent(edit, &selectAll);
    // sendEvent delivers each event before it returns, so the characters arrive in order: "0070"
    // makes four press and release pairs. The key code is 0, and the character travels in the
    // event's text alone.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(edit, &release);
    }
}

bool ZROrderTicketDemo::searchRowShown(const QString &fullCode) const
{
    const ZROrderSecuritySearchPopup *popup = m_panel ? m_panel->findChild<ZROrderSecuritySearchPopup *>() : nullptr;
    if (!popup || !popup->isVisible())
        return false;
    const QList<ZROrderSearchResultRow *> rows = popup->findChildren<ZROrderSearchResultRow *>();
    // Hidden rows are passed over, so a row kept from an earlier search cannot satisfy the check.
    return std::any_of(rows.begin(), rows.end(), [&](const ZROrderSearchResultRow *row) {
        return row->isVisible() && (fullCode.isEmpty() || row->fullCode() == fullCode);
    });
}

bool ZROrderTicketDemo::searchShown(const QString &typed, const QString &fullCode)
{
    if (searchRowShown(fullCode))
        return true;
    // A window system may activate the window only now and take the focus
    // from the box, which then clears what it was given: type it again.
    const ZROrderPanelView *view = form();
    // Typing again waits for the window to be active and for the box to differ from the typed
    // text, so a search under way is not restarted. If "0070" was typed and the box is empty, the
    // text goes in again and this call still returns false; a later call finds the rows.
    if (view && m_window && m_window->isActiveWindow() && view->codeText() != typed)
        typeCode(typed);
    return false;
}

void ZROrderTicketDemo::chooseSearchRow(const QString &fullCode)
{
    ZROrderSecuritySearchPopup *popup = m_panel ? m_panel->findChild<ZROrderSecuritySearchPopup *>() : nullptr;
    if (!popup)
        return;
    // The first row with the code gets the click and the loop ends there, since the click may
    // change the popup and its rows. Without a match nothing happens.
    for (ZROrderSearchResultRow *row : popup->findChildren<ZROrderSearchResultRow *>()) {
        if (row->fullCode() != fullCode)
            continue;
        // The user's click on the row.
        const QPointF at = QRectF(row->rect()).center();
        // Only a release is sent, with no press before it, so this relies on the row acting on the
        // release.
        QMouseEvent release(QEvent::MouseButtonRelease, at, row->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(row, &release);
        return;
    }
}

bool ZROrderTicketDemo::quoteAndFundsShown(const QString &code) const
{
    const ZROrderPanelView *view = form();
    const QWidget *cash = m_panel ? m_panel->findChild<QWidget *>(QStringLiteral("zrOrderPanelCashBuyText")) : nullptr;
    // The panel needs no test of its own: view is non-null only while the panel exists. A cash
    // text of "--" counts as no figure yet, so quote and funds must both be in.
    return view && cash && m_panel->currentCode() == code && !view->priceText().isEmpty()
           && !view->amountText().isEmpty() && cash->property("text").toString() != QLatin1String("--");
}

ZRMenuPopup *ZROrderTicketDemo::openMenuUnder(QWidget *anchor)
{
    if (!anchor)
        return nullptr;
    for (ZRMenuPopup *menu : anchor->findChildren<ZRMenuPopup *>())
        if (menu->isVisible())
            return menu;
    return nullptr;
}

ZROrderPreviewView *ZROrderTicketDemo::shownPreview() const
{
    // A popup that still exists but is hidden counts as no preview, so an estimate from an earlier
    // opening cannot pass for the current one.
    const QWidget *popup = m_window ? m_window->findChild<QWidget *>(QStringLiteral("zrOrderPreviewPopup")) : nullptr;
    if (!popup || !popup->isVisible())
        return nullptr;
    return popup->findChild<ZROrderPreviewView *>();
}

QImage ZROrderTicketDemo::grabWithPreview() const
{
    return grabWithPopup(m_window ? m_window->findChild<QWidget *>(QStringLiteral("zrOrderPreviewPopup")) : nullptr);
}

// Places both widgets by their screen positions. A window at (100, 100) sized 400 x 800 and a
// popup at (510, 100) sized 300 x 500 give a 710 x 800 picture with the popup drawn at (410, 0).
// With a null or hidden popup the picture is the window alone.
QImage ZROrderTicketDemo::grabWithPopup(QWidget *popup) const
{
    if (!m_window)
        return {};
    const QRect frame(m_window->mapToGlobal(QPoint(0, 0)), m_window->size());
    const QRect area = popup && popup->isVisible() ? QRect(popup->mapToGlobal(QPoint(0, 0)), popup->size()) : QRect();
    const QRect whole = frame.united(area);
    // The image is sized in device pixels and given the same ratio, so painting stays in logical
    // coordinates: at a ratio of 2, 710 x 800 becomes 1420 x 1600 pixels.
    QImage image(whole.size() * m_window->devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(m_window->devicePixelRatioF());
    // A new QImage holds uninitialized pixels, and the two widgets may leave parts of the united
    // rectangle uncovered.
    image.fill(zrColorOf(QStringLiteral("ct-block-page")));
    QPainter painter(&image);
    painter.drawPixmap(frame.topLeft() - whole.topLeft(), m_window->grab());
    if (area.isValid())
        painter.drawPixmap(area.topLeft() - whole.topLeft(), popup->grab());
    return image;
}

// The lambdas capture the demo itself, so it must outlive the list it returns.
QList<ZRDemo::State> ZROrderTicketDemo::states()
{
    const auto stateOf = &zrDemoState;
    QList<State> list;
    list << stateOf("hk00700", [this] {
        if (QWidget *focused = QApplication::focusWidget())
            focused->clearFocus();
        if (m_panel)
            m_panel->followCode(QStringLiteral("hk00700"));
    }, [this] { return quoteAndFundsShown(QStringLiteral("hk00700")); });
    // The order-type menu open under its field.
    list << stateOf("order-type-menu", [this] {
        if (ZROrderPanelView *view = form())
            Q_EMIT view->orderTypeClicked();
    }, [this] { return openMenuUnder(form() ? form()->orderTypeAnchor() : nullptr) != nullptr; });
    // A price one digit off the tick, with the hint that says so.
    list << stateOf("off-tick", [this] {
        if (ZRMenuPopup *menu = openMenuUnder(form() ? form()->orderTypeAnchor() : nullptr))
            menu->closeAll();
        ZROrderPanelView *view = form();
        if (!view || view->priceText().isEmpty())
            return;
        // Kept for the preview state, which puts it back and does nothing if it is empty. Only the
        // last character changes, so 385.2 becomes 385.1.
        m_offTickPrice = view->priceText();
        QString price = m_offTickPrice;
        price[price.size() - 1] = u'1';
        view->setPriceText(price);
        Q_EMIT view->priceEdited();
    }, [this] {
        const auto *hint = m_panel ? m_panel->findChild<ZRTooltipBubble *>(QStringLiteral("zrOrderPanelPriceHint")) : nullptr;
        return hint && hint->isVisible() && hint->text() == IZRLang::tr(60222);
    });
    // The price back on the tick and the preview beside the ticket with the gateway's estimate.
    list << stateOf("preview", [this] {
        ZROrderPanelView *view = form();
        if (!view || m_offTickPrice.isEmpty())
            return;
        view->setPriceText(m_offTickPrice);
        Q_EMIT view->priceEdited();
        Q_EMIT view->sideEntryFirstClicked();
    }, [this] {
        const ZROrderPreviewView *preview = shownPreview();
        return preview && preview->requestState() == ZROrderPreviewView::Content && preview->feeRowCount() > 2;
    });
    // The popup stands beside the window: the picture takes in both.
    list.last().capture = [this] { return grabWithPreview(); };
    // These states submit the hk00700 form with the price the preview state put back, so they come
    // before the searches that change the security.
    addSubmitStates(list);
    list << stateOf("search", [this] {
        typeCode(QStringLiteral("0070"));
    },
                    [this] { return searchShown(QStringLiteral("0070"), {}); });
    list << stateOf("search-us", [this] { typeCode(QStringLiteral("AAPL")); },
                    [this] { return searchShown(QStringLiteral("AAPL"), QStringLiteral("usAAPL")); });
    list << stateOf("usAAPL", [this] {
        // Picks from the drop-down that the search-us state left open, so it has to follow that
        // state.
        chooseSearchRow(QStringLiteral("usAAPL"));
        if (QWidget *focused = QApplication::focusWidget())
            focused->clearFocus();
    }, [this] { return quoteAndFundsShown(QStringLiteral("usAAPL")); });
    return list;
}

// The body stands in this source file, so only code here can instantiate it.
template<typename T>
T *ZROrderTicketDemo::shownPopup(const QString &name) const
{
    return zrShownChild<T>(m_window, name);
}

void ZROrderTicketDemo::addSubmitStates(QList<State> &list)
{
    const auto stateOf = &zrDemoState;
    // Locked, a submit asks for the trading password; confirming an empty one says so.
    list << stateOf("unlock", [this] {
        if (QWidget *popup = m_window ? m_window->findChild<QWidget *>(QStringLiteral("zrOrderPreviewPopup")) : nullptr)
            popup->close();
        // The confirmation state waits for the confirmation popup, so the preference is switched
        // on whatever it was before. A session that is already unlocked is dropped below, so that
        // the submit meets the unlock popup.
        ZRTradePreferences::setOrderConfirmEnabled(true);
        if (ZRSessionManager::instance().isTradeSessionAvailable()) {
            ZRSessionManager::instance().clearTradeSession();
            // The ticket hears of the lock now, not on the message's later turn.
            IZRMessageDispatch::sendSync(kZRMsg_TradeSessionChanged, std::make_shared<ZRMessageBody>());
        }
        if (ZROrderPanelView *view = form())
            Q_EMIT view->submitClicked();
    }, [this] {
        ZRUnlockTradePopup *popup = shownPopup<ZRUnlockTradePopup>();
        if (!popup)
            return false;
        // The empty password is confirmed only while no error shows, so later checks do not
        // confirm it again. If the view sets the error at once, this same call already returns
        // true.
        if (popup->view()->errorText().isEmpty())
            Q_EMIT popup->view()->confirmClicked();
        return popup->view()->errorText() == IZRLang::tr(60173);
    });
    // The password from the environment unlocks; the flow goes on to the confirmation.
    list << stateOf("confirmation", [this] {
        if (ZRUnlockTradePopup *popup = shownPopup<ZRUnlockTradePopup>()) {
            popup->view()->findChild<QLineEdit *>()->setText(qEnvironmentVariable("ZR_TRADE_PASSWORD"));
            Q_EMIT popup->view()->confirmClicked();
        }
    }, [this] {
        // Warnings the order carries are accepted on the way.
        for (CZRQuestionPopup *q : m_window->findChildren<CZRQuestionPopup *>())
            if (q->isVisible() && (q->property("orderWarnings").isValid() || q->property("orderReminder").isValid()))
                q->confirmButton()->click();
        // One warning may follow another, so each check accepts the marked questions then showing,
        // and only the confirmation popup ends the wait.
        return shownPopup<ZROrderConfirmPopup>() != nullptr;
    });
    // Settings made through list.last() must come right after their state is appended, or they
    // land on another one.
    list.last().timeoutMs = 30000;
    // The confirmation is wider than the ticket: the picture takes in both.
    list.last().capture = [this] { return grabWithPopup(shownPopup<ZROrderConfirmPopup>()); };
    list << stateOf("result", [this] {
        // This lets the submit go through, so walking past this state places an order on the
        // unlocked account.
        if (ZROrderConfirmPopup *popup = shownPopup<ZROrderConfirmPopup>())
            Q_EMIT popup->view()->confirmed();
    }, [this] { return shownPopup<CZRNotificationPopup>(QStringLiteral("zrOrderResultDialog")) != nullptr; });
    list.last().timeoutMs = 30000;
    // The newest open order in modify mode: fixed security, "Modify" on the button.
    list << stateOf("modify", [this] {
        if (CZRNotificationPopup *popup = shownPopup<CZRNotificationPopup>(QStringLiteral("zrOrderResultDialog")))
            popup->close();
        if (m_strip)
            m_strip->reload();
    }, [this] {
        // reload() only sends the request, so the check does the rest: it returns false until the
        // strip holds an order, then starts modifying the first one, and leaves it alone once
        // modify mode is on.
        if (!m_strip || m_strip->orders().empty() || !m_panel)
            return false;
        if (!m_panel->isModifyMode())
            m_strip->modifyOrder(m_strip->orders().front());
        return m_panel->isModifyMode();
    });
    // Its cancel question, reached through the unlock gate.
    list << stateOf("cancel-question", [this] {
        // The question is only brought up. The next state closes it without confirming, so the
        // walk itself sends no cancel.
        if (m_strip && !m_strip->orders().empty())
            m_strip->cancelOrder(m_strip->orders().front());
    }, [this] { return shownPopup<CZRQuestionPopup>(QStringLiteral("zrOrderCancelConfirmation")) != nullptr; });
    list << stateOf("modify-ended", [this] {
        if (CZRQuestionPopup *popup = shownPopup<CZRQuestionPopup>(QStringLiteral("zrOrderCancelConfirmation")))
            popup->close();
        // Modify mode keeps the security fixed, so it ends before the search states type another
        // code.
        if (m_panel)
            m_panel->endModify();
    }, [this] { return m_panel && !m_panel->isModifyMode(); });
}
