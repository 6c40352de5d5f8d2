#pragma once

#include "Keystone/KeystoneGlobal.h"

#include <QString>
#include <QStringList>

// The value of the first "--option=value" argument, empty without one;
// `option` includes the "=" ("--demo-bars=").
KEYSTONE_EXPORT QString zrDemoOptionValue(const QStringList &arguments, const char *option);
