/*
 * Arranges a main view and a drawer in a row without margins. Only an inline drawer joins the
 * layout; an overlay drawer is given the host's whole rectangle by hand, again on every resize.
 * The drawer's callback leads to syncDrawerVisibility, which shows or hides it. Both widgets are
 * held by QPointer, so one deleted elsewhere reads as null.
 */
#include "ZRStdUI/StdUI/ZRModuleHost.h"

#include "ZRStdUI/StdUI/ZRDrawer.h"

#include <QHBoxLayout>

ZRModuleHost::ZRModuleHost(QWidget *parent)
    : QWidget(parent)
{
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

void ZRModuleHost::setMainView(QWidget *view)
{
    if (view == m_mainView)
        return;
    if (QWidget *old = m_mainView) {
        // Leaves the layout at once, since deleteLater acts only when control returns to the event
        // loop.
        m_layout->removeWidget(old);
        old->deleteLater();
    }
    m_mainView = view;
    if (!view)
        return;
    if (view->parentWidget() != this)
        view->setParent(this);
    // In front of an inline drawer that is already there.
    m_layout->insertWidget(0, view, 1);
}

QWidget *ZRModuleHost::mainView() const
{
    return m_mainView;
}

void ZRModuleHost::setDrawer(ZRDrawer *drawer)
{
    if (drawer == m_drawer)
        return;
    if (ZRDrawer *old = m_drawer) {
        m_layout->removeWidget(old);
        // The callback captures this host, while the old drawer lives on and could still call it.
        old->setOpenedChangedCallback({});
        old->hide();
    }
    m_drawer = drawer;
    if (!drawer)
        return;
    if (drawer->parentWidget() != this)
        drawer->setParent(this);
    drawer->setOpenedChangedCallback([this](bool) { syncDrawerVisibility(); });
    applyDrawerMode();
    syncDrawerVisibility();
}

ZRDrawer *ZRModuleHost::drawer() const
{
    return m_drawer;
}

// Needs a drawer that is not null; setDrawer checks that before calling.
void ZRModuleHost::applyDrawerMode()
{
    m_layout->removeWidget(m_drawer);
    if (m_drawer->mode() == kDrawerInline) {
        m_layout->addWidget(m_drawer, 0);
    } else {
        m_drawer->setGeometry(rect());
        m_drawer->syncPanelGeometry();
    }
}

void ZRModuleHost::syncDrawerVisibility()
{
    if (!m_drawer)
        return;
    if (!m_drawer->isOpened()) {
        m_drawer->hide();
        return;
    }
    if (m_drawer->mode() == kDrawerOverlay) {
        // Size and stacking are settled before show, so the drawer appears in place above the main
        // view.
        m_drawer->setGeometry(rect());
        m_drawer->syncPanelGeometry();
        m_drawer->raise();
    }
    m_drawer->show();
}

void ZRModuleHost::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_drawer && m_drawer->mode() == kDrawerOverlay) {
        m_drawer->setGeometry(rect());
        m_drawer->syncPanelGeometry();
        if (m_drawer->isOpened())
            m_drawer->raise();
    }
}
