/*
 * Runs a single-shot countdown that clears the trade session when it ends. The free functions find
 * the timer's owner among the application object's children, so callers share one countdown and
 * one revision without holding a pointer. Arming or stopping changes the revision, so a caller can
 * compare two readings to notice either.
 */
#include "ZRBaseBiz/Auth/CZRTradeSessionActivity.h"

#include "ZRBaseBiz/Auth/ZRSessionManager.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace {
constexpr char kActivityName[] = "zrTradeSessionActivity";
}

CZRTradeSessionActivity::CZRTradeSessionActivity(QObject *parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
{
    setObjectName(QLatin1String(kActivityName));
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, [] { ZRSessionManager::instance().clearTradeSession(); });
}

void CZRTradeSessionActivity::arm(int64_t delayMs)
{
    ++m_revision;
    // Clamping comes before the cast to int: -500 becomes 0 and 3000000000 becomes 2147483647.
    const int64_t clamped = std::clamp<int64_t>(delayMs, 0, std::numeric_limits<int32_t>::max());
    m_timer->start(int(clamped));
}

void CZRTradeSessionActivity::stop()
{
    ++m_revision;
    m_timer->stop();
}

CZRTradeSessionActivity *zrFindTradeSessionActivity(bool create)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return nullptr;
    auto *activity = app->findChild<CZRTradeSessionActivity *>(QLatin1String(kActivityName), Qt::FindDirectChildrenOnly);
    if (!activity && create)
        activity = new CZRTradeSessionActivity(app);
    return activity;
}

void zrArmTradeSessionTimer(int64_t delayMs)
{
    if (CZRTradeSessionActivity *activity = zrFindTradeSessionActivity(true))
        activity->arm(delayMs);
}

void zrStopTradeSessionTimer()
{
    // Looks up without creating, since an activity that does not exist has no timer to stop.
    if (CZRTradeSessionActivity *activity = zrFindTradeSessionActivity(false))
        activity->stop();
}

uint64_t zrTradeSessionRevision()
{
    const CZRTradeSessionActivity *activity = zrFindTradeSessionActivity(true);
    return activity ? activity->revision() : 0;
}
