#include "ZRCore/Analytics/ZRTrackerEventFilter.h"

#include "ZRCore/Analytics/ZRTrackEvent.h"
#include "ZRCore/Analytics/ZRTrackProperties.h"
#include "ZRCore/Analytics/ZRTracker.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QThread>
#include <QVariant>
#include <QWidget>

namespace {

constexpr const char *kPageProperty = "trackPageName";
constexpr const char *kNameProperty = "trackName";

} // namespace

ZRTrackerEventFilter &ZRTrackerEventFilter::instance()
{
    static ZRTrackerEventFilter filter;
    return filter;
}

ZRTrackerEventFilter::ZRTrackerEventFilter()
{
    if (QCoreApplication *app = QCoreApplication::instance(); app && thread() != app->thread())
        moveToThread(app->thread());
}

ZRTrackerEventFilter::~ZRTrackerEventFilter() = default;

void ZRTrackerEventFilter::install()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (m_installed || !app)
        return;
    app->installEventFilter(this);
    m_installed = true;
}

void ZRTrackerEventFilter::uninstall()
{
    if (!m_installed)
        return;
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(this);
    m_installed = false;
    m_visibleSince.clear();
}

bool ZRTrackerEventFilter::isInstalled() const
{
    return m_installed;
}

bool ZRTrackerEventFilter::eventFilter(QObject *watched, QEvent *event)
{
    // Every event of the main thread passes here: only the type is looked at for the rest.
    switch (event->type()) {
    case QEvent::Show: onShow(watched); break;
    case QEvent::Hide: onHide(watched); break;
    case QEvent::MouseButtonRelease: onMouseRelease(watched); break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

void ZRTrackerEventFilter::onShow(QObject *watched)
{
    if (!watched->property(kPageProperty).isValid())
        return;
    m_visibleSince.insert(watched, QDateTime::currentMSecsSinceEpoch());
    connect(watched, &QObject::destroyed, this, &ZRTrackerEventFilter::forget, Qt::UniqueConnection);
}

void ZRTrackerEventFilter::forget(QObject *object)
{
    m_visibleSince.remove(object);
}

void ZRTrackerEventFilter::onHide(QObject *watched)
{
    const auto it = m_visibleSince.constFind(watched);
    if (it == m_visibleSince.constEnd())
        return;
    const QString name = watched->property(kPageProperty).toString();
    const int64_t duration = QDateTime::currentMSecsSinceEpoch() - it.value();
    m_visibleSince.erase(it);
    if (name.isEmpty())
        return;
    ZRTrackProperties props;
    props.setString(kZRPropViewName, name.toStdString());
    props.setInt(kZRPropDuration, duration);
    ZRTracker::track(kZRTrackViewScreen, props);
}

void ZRTrackerEventFilter::onMouseRelease(QObject *watched)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget)
        return;
    const QString ownName = widget->property(kNameProperty).toString();
    // Plain widgets only by their own "trackName"; buttons by object name as well.
    if (ownName.isEmpty() && !qobject_cast<QAbstractButton *>(widget))
        return;
    const QString name = ownName.isEmpty() ? widget->objectName() : ownName;
    if (name.isEmpty())
        return;
    ZRTrackProperties props;
    props.setString(kZRPropWidgetName, name.toStdString());
    for (QObject *o = widget; o; o = o->parent()) {
        const QVariant page = o->property(kPageProperty);
        if (!page.isValid())
            continue;
        const QString pageName = page.toString();
        if (!pageName.isEmpty())
            props.setString(kZRPropViewName, pageName.toStdString());
        break;
    }
    ZRTracker::track(kZRTrackWidgetClick, props);
}
