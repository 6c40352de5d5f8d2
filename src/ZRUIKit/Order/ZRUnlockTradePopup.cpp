/*
 * Hosts the password form in an application-modal popup and keeps the panel as tall as the form
 * needs. The form's confirm signal is passed on as submitted, and the owner answers through
 * setSubmitting and setErrorText. Closing clears the password before closed is emitted.
 */
#include "ZRUIKit/Order/ZRUnlockTradePopup.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRUIKit/Order/ZRUnlockTradeView.h"

#include <QCloseEvent>
#include <QEvent>

ZRUnlockTradePopup::ZRUnlockTradePopup(QWidget *parent)
    : ZRPopup(parent)
{
    setObjectName(QStringLiteral("zrUnlockTradePopup"));
    setWindowModality(Qt::ApplicationModal);
    setNavigationVisible(false);
    setCloseVisible(true);
    setSeparatorVisible(true);
    m_view = new ZRUnlockTradeView(this);
    setContentWidget(m_view);
    setMinimumPanelSize(QSize(kWidth, panelHeight()));
    connect(m_view, &ZRUnlockTradeView::confirmClicked, this, &ZRUnlockTradePopup::submitted);
    IZRMessageDispatch::bind(kZRMsg_LanguageChanged,
                             [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { retranslate(); }, this);
    retranslate();
}

ZRUnlockTradePopup::~ZRUnlockTradePopup()
{
    IZRMessageDispatch::unBind(this);
}

// With no error line the form asks for 136, so the panel is 136 + 36 = 172 high.
int ZRUnlockTradePopup::panelHeight() const
{
    return m_view->sizeHint().height() + kTitleHeight;
}

// The form is reset before it is measured, so an old error line does not add to the height. Focus
// is set last, once the popup is shown.
void ZRUnlockTradePopup::openFor(QWidget *host)
{
    m_view->clearPassword();
    m_view->setErrorText(QString());
    m_view->setSubmitting(false);
    setMinimumPanelSize(QSize(kWidth, panelHeight()));
    applyLayout(host, kWidth, panelHeight());
    present();
    m_view->focusPasswordInput();
}

QString ZRUnlockTradePopup::password() const
{
    return m_view->password();
}

void ZRUnlockTradePopup::setErrorText(const QString &text)
{
    m_view->setErrorText(text);
    // While hidden only the text changes; openFor measures the panel when it shows it.
    if (!isVisible())
        return;
    setMinimumPanelSize(QSize(kWidth, panelHeight()));
    applyLayout(parentWidget() ? parentWidget()->window() : nullptr, kWidth, panelHeight());
    if (!text.isEmpty())
        m_view->focusPasswordInput();
}

void ZRUnlockTradePopup::setSubmitting(bool submitting)
{
    m_view->setSubmitting(submitting);
}

void ZRUnlockTradePopup::retranslate()
{
    setTitle(IZRLang::tr(60154));
}

void ZRUnlockTradePopup::changeEvent(QEvent *event)
{
    ZRPopup::changeEvent(event);
    if (event->type() == QEvent::StyleChange)
        retranslate();
}

void ZRUnlockTradePopup::closeEvent(QCloseEvent *event)
{
    // The base class goes first because it may refuse the close; closed is emitted only for an
    // accepted one.
    ZRPopup::closeEvent(event);
    // The password never outlives the popup's visible life.
    m_view->clearPassword();
    if (event->isAccepted())
        Q_EMIT closed();
}
