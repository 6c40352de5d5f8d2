/*
 * Builds an order ticket window whose look is driven by a column of check boxes. The boxes hold
 * the state: the ticket's lock, buy, sell and unlock clicks change a box, its toggled signal runs
 * applySwitches, and that writes the state to both headers and the form. The confirmation and the
 * two questions open as separate popups on fixed sample values. states() scripts the same path: an
 * entry resets the boxes through setSwitches, which closes open popups first, then opens a popup
 * if it needs one, and captureWindow draws everything into one image. createWindow has to run
 * before a state is entered.
 */
#include "Keystone/Demo/ZROrderFormDemo.h"
#include "ZRBaseBiz/Lang/IZRLang.h"

#include "ZRBizData/Trade/Model/ZROrder.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/StdUI/CZRQuestionPopup.h"
#include "ZRStdUI/StdUI/ZRButton.h"
#include "ZRStdUI/StdUI/ZRCheckBox.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"
#include "ZRUIKit/List/ZROrderDisplayTexts.h"
#include "ZRUIKit/List/ZRSecurityNames.h"
#include "ZRUIKit/Order/ZROrderActionConfirm.h"
#include "ZRUIKit/Order/ZROrderConfirmPopup.h"
#include "ZRUIKit/Order/ZROrderConfirmView.h"
#include "ZRUIKit/Order/ZROrderPanelHeader.h"
#include "ZRUIKit/Order/ZROrderPanelSupport.h"
#include "ZRUIKit/Order/ZROrderPanelView.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr unsigned int kOrderFormDemoCashAccount = 60057;
constexpr unsigned int kOrderFormDemoValidityText = 60123;
constexpr unsigned int kOrderFormDemoWholeSharesHint = 60251;
constexpr unsigned int kOrderFormDemoWholeSharesPlaceholder = 60246;
constexpr unsigned int kOrderFormDemoCommissionFreeTag = 60265;
constexpr unsigned int kOrderFormDemoPriceBelowHint = 60210;
constexpr unsigned int kOrderFormDemoLotHint = 60223;
constexpr unsigned int kOrderFormDemoFinancingHint = 60224;
constexpr unsigned int kOrderFormDemoNoPositionHint = 60225;

// The account as the ticket names it: its kind and the last digits of its number.
QString orderFormDemoAccountText()
{
    return IZRLang::tr(kOrderFormDemoCashAccount) + QStringLiteral(" (8821)");
}

// The security as the client's language names it once the directory has answered.
QString orderFormDemoName()
{
    // Asked again for every popup instead of being kept, so a popup opened later shows a name that
    // has arrived since.
    return ZRSecurityNames::instance()->nameOf("HK", "00700", QStringLiteral("Tencent"));
}

ZROrder orderFormDemoOrder()
{
    // The same sample as the form and the confirmation: 00700 at 423.200 for 100 shares. The
    // values are typed in separately in each place, so a change here has to be repeated in
    // fillForm and openConfirmation.
    ZROrder order;
    order.orderId = "9001";
    order.direction = 1;
    order.stockCode = "00700";
    order.marketCode = "HK";
    order.name = orderFormDemoName().toStdString();
    order.price = "423.200";
    order.quantity = "100";
    return order;
}

} // namespace

// The boxes are children of the window, which deletes them; this struct only points at them. The
// pointers are null until createWindow fills them and are not cleared when the window goes, so
// code that reads a box relies on the window still being there.
struct ZROrderFormDemo::Switches
{
    ZRCheckBox *locked = nullptr;
    ZRCheckBox *modifyLocked = nullptr;
    ZRCheckBox *sessionRow = nullptr;
    ZRCheckBox *compactHeader = nullptr;
    ZRCheckBox *priceHint = nullptr;
    ZRCheckBox *quantityHint = nullptr;
    ZRCheckBox *financingHint = nullptr;
    ZRCheckBox *submitHint = nullptr;
    ZRCheckBox *submitDisabled = nullptr;
    ZRCheckBox *sell = nullptr;

    // setSwitches resets exactly the boxes in this list. A switch added above but left out here
    // would keep its value from one state to the next.
    QList<ZRCheckBox *> all() const
    {
        return {locked,   modifyLocked,  sessionRow, compactHeader,  priceHint,
                quantityHint, financingHint, submitHint, submitDisabled, sell};
    }
};

ZROrderFormDemo::ZROrderFormDemo()
    : m_switches(std::make_unique<Switches>())
{
}

// Defaulted here, where Switches is a complete type: the header only declares it, and unique_ptr
// cannot delete an incomplete type.
ZROrderFormDemo::~ZROrderFormDemo() = default;

// The returned window has no parent, so its lifetime is the caller's matter. The demo keeps
// QPointers to the window and its main parts, which turn null when those are destroyed. The
// connected lambdas capture this, so the demo has to live as long as the window does.
QWidget *ZROrderFormDemo::createWindow(const QStringList &)
{
    auto *window = new QWidget;
    m_window = window;
    window->setObjectName(QStringLiteral("zrOrderFormDemo"));
    auto *columns = new QHBoxLayout(window);
    columns->setContentsMargins(0, 0, 16, 0);
    columns->setSpacing(16);

    auto *ticket = new QVBoxLayout;
    ticket->setContentsMargins(0, 0, 0, 0);
    ticket->setSpacing(0);
    m_header = new ZROrderPanelHeader(window);
    m_compactHeader = new ZROrderPanelHeader(window);
    m_compactHeader->setActionsOnly();
    // Both headers stay in the column for good and both receive the lock state; applySwitches
    // shows one and hides the other, so swapping them loses nothing.
    m_compactHeader->hide();
    m_form = new ZROrderPanelView(window);
    ticket->addWidget(m_header);
    ticket->addWidget(m_compactHeader, 0, Qt::AlignRight);
    ticket->addWidget(m_form);
    ticket->addStretch();
    columns->addLayout(ticket);

    auto *controls = new QVBoxLayout;
    controls->setContentsMargins(0, 16, 0, 16);
    controls->setSpacing(8);
    const auto addSwitch = [&](const char *text) {
        auto *box = new ZRCheckBox(QLatin1String(text), window);
        // Every box runs the same full applySwitches, so no box needs to know what it affects.
        // With the window as context, the connection ends when the window is destroyed.
        QObject::connect(box, &QAbstractButton::toggled, window, [this] { applySwitches(); });
        controls->addWidget(box);
        return box;
    };
    m_switches->locked = addSwitch("Trading locked");
    m_switches->modifyLocked = addSwitch("Modifying an order");
    m_switches->sessionRow = addSwitch("Session row");
    m_switches->compactHeader = addSwitch("Compact header");
    m_switches->priceHint = addSwitch("Price hint");
    m_switches->quantityHint = addSwitch("Quantity hint");
    m_switches->financingHint = addSwitch("Financing hint");
    m_switches->submitHint = addSwitch("Submit hint (mouse over)");
    m_switches->submitDisabled = addSwitch("Submit disabled");
    m_switches->sell = addSwitch("Sell");
    controls->addSpacing(8);
    // The slot parameter is auto because each caller passes a lambda of its own type. The
    // connection keeps a copy of it, so it may outlast this function, while the helper itself
    // refers to locals and may not.
    const auto addButton = [&](const char *text, auto slot) {
        auto *button = new ZRButton(window);
        button->setText(QLatin1String(text));
        button->setZrStyle(ZRButton::kOutline);
        QObject::connect(button, &QAbstractButton::clicked, window, slot);
        controls->addWidget(button);
    };
    addButton("Confirm order", [this] { openConfirmation(false); });
    addButton("Confirm order with session", [this] { openConfirmation(true); });
    addButton("Finish submitting", [this] {
        if (m_confirm)
            m_confirm->finish();
    });
    addButton("Cancel question", [this] { openCancelQuestion(); });
    addButton("Modify question", [this] { openModifyQuestion(); });
    m_settingsCount = new ZRLabel(window);
    controls->addSpacing(8);
    controls->addWidget(m_settingsCount);
    controls->addStretch();
    columns->addLayout(controls);

    IZRMessageDispatch::bind(kZRMsg_OpenTradeSettings,
                             [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) {
                                 ++m_settingsPosts;
                                 if (m_settingsCount)
                                     m_settingsCount->setText(
                                         QStringLiteral("Trade settings requests (message 18): %1").arg(m_settingsPosts));
                             },
                             window);
    m_settingsCount->setText(QStringLiteral("Trade settings requests (message 18): 0"));
    // The click flips the box and leaves the header alone. The box's toggled signal then updates
    // both headers and the form together, so the three cannot disagree about the lock.
    QObject::connect(m_header, &ZROrderPanelHeader::lockClicked, window,
                     [this] { m_switches->locked->setChecked(!m_switches->locked->isChecked()); });
    QObject::connect(m_compactHeader, &ZROrderPanelHeader::lockClicked, window,
                     [this] { m_switches->locked->setChecked(!m_switches->locked->isChecked()); });
    // setChecked emits toggled only on a change: pressing buy while buy is already selected runs
    // nothing, and pressing it while sell is selected runs applySwitches once.
    QObject::connect(m_form, &ZROrderPanelView::buyClicked, window, [this] { m_switches->sell->setChecked(false); });
    QObject::connect(m_form, &ZROrderPanelView::sellClicked, window, [this] { m_switches->sell->setChecked(true); });
    QObject::connect(m_form, &ZROrderPanelView::unlockClicked, window, [this] { m_switches->locked->setChecked(false); });
    QObject::connect(m_form, &ZROrderPanelView::submitClicked, window, [this] { openConfirmation(false); });

    // The page colour of the current skin behind the ticket and the switches.
    const auto paintPage = [window] {
        QPalette palette = window->palette();
        palette.setColor(QPalette::Window, zrColorOf(QStringLiteral("ct-block-page")));
        window->setPalette(palette);
    };
    window->setAutoFillBackground(true);
    paintPage();
    // paintPage is captured by copy because the local is gone once createWindow returns. It reads
    // the colour anew on each call, which is how a theme change reaches the palette.
    IZRMessageDispatch::bind(kZRMsg_ThemeChanged, [paintPage](ZRMsgId, std::shared_ptr<ZRMessageBody>) { paintPage(); },
                             window);

    fillForm();
    m_switches->sessionRow->setChecked(true);
    applySwitches();
    // Sets a minimum width only: a size hint of 650 by 600 becomes 720 by 600, while 800 by 600
    // stays as it is.
    window->resize(window->sizeHint().expandedTo(QSize(720, 0)));
    return window;
}

void ZROrderFormDemo::fillForm()
{
    // The form's texts as the ticket writes them, in the client's language.
    m_form->setAccountText(orderFormDemoAccountText());
    m_form->setCodeText(QStringLiteral("00700"));
    // Asks the directory now for the name the confirmation and the questions show.
    orderFormDemoName();
    m_form->setOrderTypeText(IZRLang::tr(zrOrderTypeTextId(zrDefaultOrderType(QStringLiteral("hk")))));
    m_form->setSessionText(zrTradeSessionText(0));
    m_form->setValidityText(IZRLang::tr(kOrderFormDemoValidityText));
    m_form->setPriceInputLimits(QStringLiteral("hk"));
    m_form->setQuantityInputLimits(8, 0);
    m_form->setQuantityIntegerHint(IZRLang::tr(kOrderFormDemoWholeSharesHint));
    m_form->setQuantityPlaceholder(IZRLang::tr(kOrderFormDemoWholeSharesPlaceholder));
    m_form->setPriceText(QStringLiteral("423.200"));
    m_form->setQuantityText(QStringLiteral("100"));
    // Written out, not calculated: 423.200 x 100 = 42,320.00. A new sample price or quantity needs
    // a new amount here and a new total in openConfirmation.
    m_form->setAmountText(QStringLiteral("42,320.00 HKD"));
    m_form->setCommissionTag(IZRLang::tr(kOrderFormDemoCommissionFreeTag));
    m_form->setCashBuyText(QStringLiteral("1,200"));
    m_form->setPositionSellText(QStringLiteral("500"));
    m_form->setMaxBuyText(QStringLiteral("2,400"));
}

// Writes the complete state from the boxes each time, whichever box changed. A switched-off hint
// is passed as an empty string so that the text of an earlier run does not stay behind. It can be
// run repeatedly with the same result.
void ZROrderFormDemo::applySwitches()
{
    // The form and the boxes go with the same window, so this test has to come before any box is
    // read.
    if (!m_form)
        return;
    const Switches &s = *m_switches;
    m_header->setLocked(s.locked->isChecked());
    m_compactHeader->setLocked(s.locked->isChecked());
    m_header->setVisible(!s.compactHeader->isChecked());
    m_compactHeader->setVisible(s.compactHeader->isChecked());
    m_form->setLocked(s.locked->isChecked());
    m_form->setModifyLocked(s.modifyLocked->isChecked());
    m_form->setSubmitLanguageKey(s.modifyLocked->isChecked() ? 60603 : 0);
    m_form->setSessionRowVisible(s.sessionRow->isChecked());
    m_form->setSellSelected(s.sell->isChecked());
    m_form->setPriceHint(
        s.priceHint->isChecked() ? IZRLang::tr(kOrderFormDemoPriceBelowHint).arg(QStringLiteral("2.10")) : QString(),
        false);
    m_form->setQuantityHint(s.quantityHint->isChecked() ? IZRLang::tr(kOrderFormDemoLotHint) : QString(), true);
    m_form->setFinancingHint(s.financingHint->isChecked() ? IZRLang::tr(kOrderFormDemoFinancingHint) : QString());
    // The submit hint belongs to a disabled button, so its switch disables the button too: with
    // the hint on and "Submit disabled" off, disabled is still true.
    const bool disabled = s.submitDisabled->isChecked() || s.submitHint->isChecked();
    m_form->setSubmitEnabled(!disabled);
    m_form->setSubmitHint(s.submitHint->isChecked() ? IZRLang::tr(kOrderFormDemoNoPositionHint) : QString());
    if (s.submitHint->isChecked()) {
        // What the pointer resting on the disabled button shows.
        QWidget *submit = m_form->findChild<QWidget *>(QStringLiteral("zrOrderSubmitButton"));
        if (submit) {
            // Stands in for a real pointer, so the hint can be shown without moving the mouse. It
            // is sent after setSubmitHint so that the text is already in place, and sendEvent
            // delivers it before returning, which lets the event live on the stack.
            QEvent enter(QEvent::Enter);
            QCoreApplication::sendEvent(submit, &enter);
        }
    }
}

void ZROrderFormDemo::openConfirmation(bool withSession)
{
    // One confirmation at a time. A popup that is hidden but not yet deleted does not count as
    // open, so it is simply replaced by a new one.
    if ((m_confirm && m_confirm->isVisible()) || !m_window)
        return;
    m_confirm = new ZROrderConfirmPopup(m_window);
    // Not modal here, so the demo's finish button stays usable while submitting.
    m_confirm->setWindowModality(Qt::NonModal);
    ZROrderConfirmView *view = m_confirm->view();
    view->setSecurityText(QStringLiteral("00700 ") + orderFormDemoName());
    // The side is read from the switch at opening time; toggling Sell afterwards changes the form
    // but not a confirmation already shown.
    view->setDirection(m_switches->sell->isChecked() ? ZROrderConfirmView::kSell : ZROrderConfirmView::kBuy);
    view->setTypeValue(IZRLang::tr(zrOrderTypeTextId(zrDefaultOrderType(QStringLiteral("hk")))));
    view->setSessionValue(withSession ? zrTradeSessionText(0) : QString());
    view->setPriceValue(QStringLiteral("423.200"));
    view->setQuantityValue(QStringLiteral("100"));
    view->setPeriodValue(IZRLang::tr(kOrderFormDemoValidityText));
    view->setAccountValue(orderFormDemoAccountText());
    view->setTotalValue(QStringLiteral("42,320.00 HKD"));
    m_confirm->openFor(m_window);
}

// Both questions are kept in m_question, so while either one is visible the other's button does
// nothing. The callbacks are empty: an answer changes no order.
void ZROrderFormDemo::openCancelQuestion()
{
    if ((m_question && m_question->isVisible()) || !m_window)
        return;
    m_question = ZROrderActionConfirm::confirmCancel(m_window, m_window, orderFormDemoOrder(), [] {});
}

void ZROrderFormDemo::openModifyQuestion()
{
    if ((m_question && m_question->isVisible()) || !m_window)
        return;
    // The new values differ from the sample order in both fields: price 423.200 to 425.000,
    // quantity 100 to 200.
    m_question = ZROrderActionConfirm::confirmModify(m_window, m_window, orderFormDemoOrder(), "425.000", "200",
                                                     [] {}, [] {});
}

void ZROrderFormDemo::closePopups()
{
    // Each deletes itself on the next turn; forget them now so the next state can open its own.
    if (m_confirm)
        m_confirm->finish();
    if (m_question)
        m_question->close();
    m_confirm = nullptr;
    m_question = nullptr;
}

// Puts the demo into a known state: the listed boxes and the session row are checked, all others
// unchecked. Passing modifyLocked and sell therefore leaves three boxes checked.
void ZROrderFormDemo::setSwitches(std::initializer_list<ZRCheckBox *> on)
{
    closePopups();
    // No caret or selection left over from the last state.
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    for (ZRCheckBox *box : m_switches->all()) {
        // Without the blocker each changed box would run applySwitches on a half-set mixture of
        // the old and new states. The single call after the loop applies the finished set.
        const QSignalBlocker blocker(box);
        box->setChecked(box == m_switches->sessionRow || std::find(on.begin(), on.end(), box) != on.end());
    }
    applySwitches();
}

QImage ZROrderFormDemo::captureWindow() const
{
    // The window and its own popups only: the client's main window may lie
    // under it on the same screen.
    if (!m_window)
        return {};
    QImage image = m_window->grab().toImage();
    QPainter painter(&image);
    // Popups are windows of their own and are missing from the window's grab, so each is drawn at
    // its offset from the window's corner. With the window at (100, 100) and a popup at (340,
    // 260), it lands at (240, 160). What reaches beyond the window is cut off.
    const QPoint origin = m_window->mapToGlobal(QPoint(0, 0));
    for (QWidget *popup : {static_cast<QWidget *>(m_confirm.data()), static_cast<QWidget *>(m_question.data())}) {
        if (popup && popup->isVisible())
            painter.drawPixmap(popup->mapToGlobal(QPoint(0, 0)) - origin, popup->grab());
    }
    return image;
}

QList<ZRDemo::State> ZROrderFormDemo::states()
{
    // The lambdas keep the struct's address and read the boxes only when a state is entered, not
    // while this list is being built.
    Switches *s = m_switches.get();
    // The returned check keeps the bare pointer to the name, so pass string literals only. A
    // missing form or bubble counts as not shown.
    const auto hintShown = [this](const char *name) {
        return [this, name] {
            QWidget *bubble = m_form ? m_form->findChild<QWidget *>(QLatin1String(name)) : nullptr;
            return bubble && bubble->isVisible();
        };
    };
    const auto stateOf = [this](const char *name, std::function<void()> enter, std::function<bool()> reached) {
        State state;
        state.name = QLatin1String(name);
        state.enter = std::move(enter);
        state.reached = std::move(reached);
        state.capture = [this] { return captureWindow(); };
        return state;
    };
    QList<State> list;
    list << stateOf("form", [this] { setSwitches({}); }, nullptr);
    list << stateOf("price-hint", [this, s] { setSwitches({s->priceHint}); }, hintShown("zrOrderPanelPriceHint"));
    list << stateOf("quantity-hint", [this, s] { setSwitches({s->quantityHint}); },
                    hintShown("zrOrderPanelQuantityHint"));
    list << stateOf("financing-hint", [this, s] { setSwitches({s->financingHint}); },
                    hintShown("zrOrderPanelFinancingHint"));
    list << stateOf("submit-hint", [this, s] { setSwitches({s->submitHint}); }, hintShown("zrOrderSubmitHint"));
    list << stateOf("locked", [this, s] { setSwitches({s->locked}); }, [this] { return m_form->isLocked(); });
    list << stateOf("modify-locked", [this, s] { setSwitches({s->modifyLocked, s->sell}); },
                    [this] { return m_form->isModifyLocked(); });
    list << stateOf("compact-header", [this, s] { setSwitches({s->compactHeader, s->locked}); },
                    [this] { return m_compactHeader->isVisible(); });
    list << stateOf("confirmation", [this] {
        // Has to come first: setSwitches closes any open popup, and openConfirmation reads the
        // Sell box that it sets.
        setSwitches({});
        openConfirmation(false);
    }, [this] { return m_confirm && m_confirm->isVisible(); });
    list << stateOf("confirmation-session", [this, s] {
        setSwitches({s->sell});
        openConfirmation(true);
    }, [this] { return m_confirm && m_confirm->isVisible(); });
    list << stateOf("submitting", [this] {
        setSwitches({});
        openConfirmation(false);
        // The user's click on the confirm button.
        ZROrderConfirmView *view = m_confirm->view();
        const QPointF at = view->confirmButtonRect().center();
        // Sent straight to the view at the centre of its confirm button, in the view's own
        // coordinates. Nothing here answers the submission; finish() is called by the demo's
        // button or by closePopups when the next state begins.
        QMouseEvent release(QEvent::MouseButtonRelease, at, view->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(view, &release);
    }, [this] { return m_confirm && m_confirm->isVisible() && m_confirm->view()->isSubmitting(); });
    list << stateOf("cancel-question", [this] {
        setSwitches({});
        openCancelQuestion();
    }, [this] { return m_question && m_question->isVisible(); });
    list << stateOf("modify-question", [this] {
        setSwitches({});
        openModifyQuestion();
    }, [this] { return m_question && m_question->isVisible(); });
    return list;
}
