#pragma once

#include "Keystone/KeystoneGlobal.h"

#include <QString>
#include <QStringList>

#include <memory>

class ZRDemo;

// The developer windows the host can open by name ("--demo=NAME").
KEYSTONE_EXPORT std::unique_ptr<ZRDemo> zrCreateDemo(const QString &name);
KEYSTONE_EXPORT QStringList zrDemoNames();
