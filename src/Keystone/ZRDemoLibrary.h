#pragma once

#include "Keystone/KeystoneGlobal.h"
#include "Keystone/ZRDemoLaunch.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

// Opens the developer runs' library, libKeystoneDemo.so beside the host, for
// a run that asks for one ("--demo=" or "--screenshots="), so that a trader's
// run never maps it, and starts the run through the library's own entry point.
class KEYSTONE_EXPORT ZRDemoLibrary
{
public:
    static constexpr char kFileName[] = "libKeystoneDemo.so";

    // Whether the arguments ask for a developer run.
    static bool wanted(const QStringList &arguments);
    // The run `launch` asks for, started; null with `error` set when the
    // library is missing, has no entry point of its own or knows no such demo.
    static std::unique_ptr<QObject> start(const QString &folder, const ZRDemoLaunch &launch, QString *error);
};
