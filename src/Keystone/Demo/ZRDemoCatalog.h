#pragma once

#include "Keystone/Demo/KeystoneDemoGlobal.h"

#include <QString>
#include <QStringList>

#include <memory>

class ZRDemo;

// The developer windows the host can open by name ("--demo=NAME").
KEYSTONEDEMO_EXPORT std::unique_ptr<ZRDemo> zrCreateDemo(const QString &name);
KEYSTONEDEMO_EXPORT QStringList zrDemoNames();
