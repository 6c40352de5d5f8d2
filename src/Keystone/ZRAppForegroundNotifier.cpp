/*
 * Keeps the last application state seen and compares each change with it, so that a message is
 * posted only on the step from another state into active. It is posted asynchronously, so
 * receivers do not run inside Qt's state-change signal.
 */
#include "Keystone/ZRAppForegroundNotifier.h"

#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Message/IZRMessageDispatch.h"

#include <QGuiApplication>

ZRAppForegroundNotifier::ZRAppForegroundNotifier(QObject *parent)
    : QObject(parent)
    , m_state(QGuiApplication::applicationState())
{
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            &ZRAppForegroundNotifier::onApplicationStateChanged);
}

void ZRAppForegroundNotifier::onApplicationStateChanged(Qt::ApplicationState state)
{
    const bool cameBack = state == Qt::ApplicationActive && m_state != Qt::ApplicationActive;
    // Stored before the early return: leaving the active state must be remembered too, or the next
    // return would not count.
    m_state = state;
    if (!cameBack)
        return;
    ZRLOG_INFO(Core, "[host] application came to the foreground");
    IZRMessageDispatch::postAsync(kZRMsg_AppForeground, std::make_shared<ZRMessageBody>());
}
