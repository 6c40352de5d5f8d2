#include "Keystone/ZRHomePage.h"

#include "PluginCenter/CZRPluginCenter.h"
#include "ZRStdUI/StdUI/ZREmptyState.h"
#include "ZRWebView/IZRWebPageViews.h"

#include <QVBoxLayout>

ZRHomePage::ZRHomePage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("zrHomePage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (const std::shared_ptr<IZRWebPageViews> views = CZRPluginCenter::createInterface<IZRWebPageViews>())
        m_view = views->createPageView(this, QString::fromLatin1(kHomePath));
    if (m_view) {
        layout->addWidget(m_view);
        return;
    }
    m_empty = new ZREmptyState(this);
    m_empty->setKind(FEmptyStateKind::NoData);
    m_empty->showEmptyState();
    layout->addWidget(m_empty);
}

ZRHomePage::~ZRHomePage() = default;

bool ZRHomePage::isPageLoaded() const
{
    return m_view && m_view->property("loaded").toBool();
}

void ZRHomePage::reloadPage()
{
    if (m_view)
        QMetaObject::invokeMethod(m_view, "load");
}
