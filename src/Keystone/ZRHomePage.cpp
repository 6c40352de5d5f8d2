/*
 * Shows either a web view or an empty state in a layout without margins. The first paint queues
 * the request for the view, and a null view falls back to the empty state, so the page does not
 * stay blank.
 */
#include "Keystone/ZRHomePage.h"

#include "PluginCenter/CZRPluginCenter.h"
#include "ZRStdUI/StdUI/ZREmptyState.h"
#include "ZRWebView/IZRWebPageViews.h"

#include <QTimer>
#include <QVBoxLayout>

ZRHomePage::ZRHomePage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("zrHomePage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Without a module that offers a view the stand-in is there from the start.
    if (!CZRPluginCenter::hasInterface<IZRWebPageViews>())
        placeEmptyState();
}

ZRHomePage::~ZRHomePage() = default;

bool ZRHomePage::isPageLoaded() const
{
    // The view is known only as a QWidget, so its state is read by property name; a view without
    // that property counts as not loaded.
    return m_view && m_view->property("loaded").toBool();
}

void ZRHomePage::reloadPage()
{
    if (m_view)
        QMetaObject::invokeMethod(m_view, "load");
}

void ZRHomePage::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (m_viewAsked || m_empty)
        return;
    m_viewAsked = true;
    // After this frame has reached the screen.
    QTimer::singleShot(0, this, &ZRHomePage::placeView);
}

void ZRHomePage::placeView()
{
    if (const std::shared_ptr<IZRWebPageViews> views = CZRPluginCenter::createInterface<IZRWebPageViews>())
        m_view = views->createPageView(this, QString::fromLatin1(kHomePath));
    if (m_view)
        layout()->addWidget(m_view);
    else
        placeEmptyState();
}

void ZRHomePage::placeEmptyState()
{
    m_empty = new ZREmptyState(this);
    m_empty->setKind(FEmptyStateKind::NoData);
    m_empty->showEmptyState();
    layout()->addWidget(m_empty);
}
