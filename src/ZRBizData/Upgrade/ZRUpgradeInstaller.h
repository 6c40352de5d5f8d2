#pragma once

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QString>
#include <QStringList>

// Hands a package to the installer of its kind. The command of a suffix comes
// from the setting "upgrade"/"installer_<suffix>" (a command line split at blanks,
// double quotes grouping; no shell expansion); the package path always follows as one last
// argument of its own, so no quoting is ever done by hand. Defaults: "msi" runs
// "msiexec /i", "deb" runs "pkexec apt-get install --yes"; any other package is
// started itself, without arguments.
namespace ZRUpgradeInstaller {

struct Command
{
    QString program;
    QStringList arguments;
};

ZRBIZDATA_EXPORT Command installerCommand(const QString &packagePath);
// Starts the installer detached (not waited for, no working folder); false for
// an empty path, a missing file, or a process that did not start.
ZRBIZDATA_EXPORT bool startInstallerProcess(const QString &packagePath);

} // namespace ZRUpgradeInstaller
