#include "Launcher/ZRErrorHandler.h"

#include "Launcher/ZRLauncherLog.h"

#include <QApplication>
#include <QLocale>
#include <QMessageBox>
#include <QString>

#include <cstdio>
#include <string>

namespace {

bool dialogPossible()
{
    const QByteArray suppressed = qgetenv("ZR_LAUNCHER_NO_DIALOG");
    if (!suppressed.isEmpty() && suppressed != "0")
        return false;
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.startsWith("offscreen") || platform.startsWith("minimal"))
        return false;
    return !platform.isEmpty() || !qgetenv("DISPLAY").isEmpty() || !qgetenv("WAYLAND_DISPLAY").isEmpty();
}

} // namespace

void ZRErrorHandler::handleLaunchError(int code) const
{
    if (code == 0)
        return;
    ZRLAUNCHER_LOG("ERROR", "handleLaunchError: 显示错误对话框");
    const ZRLaunchErrorText texts = errorText(userLocaleName());
    if (!dialogPossible()) {
        std::fprintf(stderr, "%s: %s\n", texts.title, texts.text);
        return;
    }
    int argc = 1;
    char name[] = "Velmora";
    char *argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(texts.title), QString::fromUtf8(texts.text),
                    QMessageBox::Ok);
    box.exec();
}

void ZRErrorHandler::reportResult(int result) const
{
    if (result == 0)
        return;
    const std::string line = "StartKeystone 返回错误码: " + std::to_string(result);
    ZRLAUNCHER_LOG("WARN", line.c_str());
}

ZRLaunchErrorText ZRErrorHandler::errorText(const std::string &localeName)
{
    if (localeName == "zh-CN" || localeName == "zh-SG" || localeName == "zh-Hans")
        return {"启动错误", "ZR 无法启动，安装文件缺失或已损坏，请重新安装。"};
    if (localeName == "zh-TW" || localeName == "zh-HK" || localeName == "zh-Hant")
        return {"啟動錯誤", "ZR 無法啟動，安裝檔案缺失或已損毀，請重新安裝。"};
    return {"Startup Error", "ZR failed to start due to a missing or corrupt installation.\n"
                             "Please reinstall the application."};
}

std::string ZRErrorHandler::userLocaleName()
{
    return QLocale::system().name().replace(QLatin1Char('_'), QLatin1Char('-')).toStdString();
}
