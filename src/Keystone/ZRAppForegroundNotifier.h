#pragma once

#include "Keystone/KeystoneGlobal.h"

#include <QObject>

// Posts message 20 each time the application becomes active again after it
// was inactive, hidden or suspended, so that modules can refresh what may
// have gone stale while the user was elsewhere.
class KEYSTONE_EXPORT ZRAppForegroundNotifier : public QObject
{
    Q_OBJECT
public:
    // Follows the application's state from the one it has now.
    explicit ZRAppForegroundNotifier(QObject *parent = nullptr);

public Q_SLOTS:
    void onApplicationStateChanged(Qt::ApplicationState state);

private:
    Qt::ApplicationState m_state;
};
