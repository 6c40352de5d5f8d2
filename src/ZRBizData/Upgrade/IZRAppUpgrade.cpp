#include "ZRBizData/Upgrade/IZRAppUpgrade.h"

#include "ZRBizData/Upgrade/ZRUpgradeInstaller.h"
#include "ZRCore/Log/ZRLogMacros.h"

#include <QFileInfo>

namespace {
IZRAppUpgrade *g_appUpgrade = nullptr;
}

IZRAppUpgrade *IZRAppUpgrade::instance()
{
    return g_appUpgrade;
}

void IZRAppUpgrade::setInstance(IZRAppUpgrade *service)
{
    g_appUpgrade = service;
}

void IZRAppUpgrade::launchInstallerAt(const std::string &path)
{
    if (path.empty()) {
        ZRLOG_WARN(BizData, "[upgrade] launchInstallerAt skipped: empty path");
        return;
    }
    const QString file = QString::fromStdString(path);
    if (!QFileInfo(file).isFile()) {
        ZRLOG_WARN(BizData, "[upgrade] launchInstaller skipped: package missing at {}", path);
        return;
    }
    const bool started = ZRUpgradeInstaller::startInstallerProcess(file);
    ZRLOG_INFO(BizData, "[upgrade] launchInstaller {} path={}", started ? "ok" : "failed", path);
}
