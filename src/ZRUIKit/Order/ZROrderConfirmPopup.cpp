/*
 * Wraps the confirmation view in an application-modal popup and turns its clicks into one answer
 * for the owner. The view's submitting flag and the two flags here decide together what a close
 * means: refused while submitting, silent after finish, otherwise a cancel.
 */
#include "ZRUIKit/Order/ZROrderConfirmPopup.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/Theme/ZRThemeManager.h"
#include "ZRUIKit/Order/ZROrderConfirmView.h"

#include <QCloseEvent>

ZROrderConfirmPopup::ZROrderConfirmPopup(QWidget *parent)
    : ZRPopup(parent)
{
    setObjectName(QStringLiteral("zrOrderConfirmPopup"));
    setWindowModality(Qt::ApplicationModal);
    setNavigationVisible(false);
    setCloseVisible(true);
    setSeparatorVisible(true);
    m_view = new ZROrderConfirmView;
    setContentWidget(m_view);
    setTitle(IZRLang::tr(60212));
    // The handler captures this, so the destructor has to unbind it.
    IZRMessageDispatch::bind(kZRMsg_LanguageChanged,
                             [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { setTitle(IZRLang::tr(60212)); }, this);

    connect(m_view, &ZROrderConfirmView::confirmed, this, [this] {
        if (m_view->isSubmitting())
            return;
        // Set before the signal: a slot may call finish at once, and setting the state afterwards
        // would undo the reset made there.
        m_view->setSubmitting(true);
        Q_EMIT confirmed();
    });
    connect(m_view, &ZROrderConfirmView::cancelled, this, &QWidget::close);
    connect(m_view, &ZROrderConfirmView::skipNoticeToggled, this, &ZROrderConfirmPopup::skipNoticeToggled);
}

ZROrderConfirmPopup::~ZROrderConfirmPopup()
{
    IZRMessageDispatch::unBind(this);
}

void ZROrderConfirmPopup::openFor(QWidget *anchor)
{
    // Clears the outcome of an earlier opening, so that a popup opened again can report cancelled
    // again.
    m_finished = false;
    m_cancelReported = false;
    applyLayout(anchor, ZROrderConfirmView::kWidth, -1);
    present();
}

void ZROrderConfirmPopup::finish()
{
    // Must precede close, or closeEvent would report cancelled.
    m_finished = true;
    m_view->setSubmitting(false);
    close();
}

void ZROrderConfirmPopup::closeEvent(QCloseEvent *event)
{
    if (m_view->isSubmitting() && !m_finished) {
        event->ignore();
        return;
    }
    ZRPopup::closeEvent(event);
    // One answer however often close is called before the deferred delete.
    if (!m_finished && !m_cancelReported) {
        // Set before the signal, so a slot that calls close again causes no second one.
        m_cancelReported = true;
        Q_EMIT cancelled();
    }
}

void ZROrderConfirmPopup::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::StyleChange && !ZRThemeManager::inSkinClearPass())
        setTitle(IZRLang::tr(60212));
    ZRPopup::changeEvent(event);
}
