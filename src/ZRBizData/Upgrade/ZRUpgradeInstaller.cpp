/*
 * Turns a package path into a program with arguments, taken from a setting or a per-suffix
 * default, and starts it detached. The starter checks that the file exists before it asks for the
 * command.
 */
#include "ZRBizData/Upgrade/ZRUpgradeInstaller.h"

#include "ZRCore/Config/IZRConfig.h"

#include <QFileInfo>
#include <QProcess>

namespace ZRUpgradeInstaller {

namespace {

std::string defaultCommand(const QString &suffix)
{
    if (suffix == QLatin1String("msi"))
        return "msiexec /i";
    if (suffix == QLatin1String("deb"))
        return "pkexec apt-get install --yes";
    return {};
}

} // namespace

Command installerCommand(const QString &packagePath)
{
    const QString suffix = QFileInfo(packagePath).suffix().toLower();
    const std::string key = "installer_" + suffix.toStdString();
    const QString line = QString::fromStdString(IZRConfig::getString("upgrade", key, defaultCommand(suffix)));
    QStringList parts = QProcess::splitCommand(line);
    if (parts.isEmpty())
        return Command{packagePath, {}};
    // Braces evaluate left to right, so takeFirst has shortened the list before it is copied:
    // "msiexec /i" gives program "msiexec" and arguments {"/i"}.
    Command command{parts.takeFirst(), parts};
    command.arguments.append(packagePath);
    return command;
}

bool startInstallerProcess(const QString &packagePath)
{
    if (packagePath.isEmpty() || !QFileInfo(packagePath).isFile())
        return false;
    const Command command = installerCommand(packagePath);
    return QProcess::startDetached(command.program, command.arguments);
}

} // namespace ZRUpgradeInstaller
