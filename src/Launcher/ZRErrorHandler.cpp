/*
 * Turns launch results into a message for the user or a line in the log. For a non-zero launch
 * code, the locale name read through the dialog library picks one of three text pairs, which goes
 * to the modal box, or to stderr when the environment rules a box out or the library cannot show
 * it. The entry's own result is only logged.
 */
#include "Launcher/ZRErrorHandler.h"

#include "Launcher/ZRLaunchDialogLibrary.h"
#include "Launcher/ZRLauncherLog.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

// An unset variable reads as empty.
std::string_view environment(const char *name)
{
    const char *value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

// The order decides: "offscreen" gives false even with DISPLAY set, while another non-empty
// platform gives true without it.
bool dialogPossible()
{
    const std::string_view suppressed = environment("ZR_LAUNCHER_NO_DIALOG");
    if (!suppressed.empty() && suppressed != "0")
        return false;
    const std::string_view platform = environment("QT_QPA_PLATFORM");
    if (platform.starts_with("offscreen") || platform.starts_with("minimal"))
        return false;
    return !platform.empty() || !environment("DISPLAY").empty() || !environment("WAYLAND_DISPLAY").empty();
}

} // namespace

void ZRErrorHandler::handleLaunchError(int code) const
{
    if (code == 0)
        return;
    ZRLAUNCHER_LOG("ERROR", "handleLaunchError: 显示错误对话框");
    const ZRLaunchDialogLibrary dialog;
    const ZRLaunchErrorText texts = errorText(dialog.localeName());
    // The environment is checked first because a QApplication that cannot reach a display aborts
    // the process, and the text would then never get to stderr.
    if (!dialogPossible() || !dialog.show(texts.title, texts.text))
        std::fprintf(stderr, "%s: %s\n", texts.title, texts.text);
}

void ZRErrorHandler::reportResult(int result) const
{
    if (result == 0)
        return;
    const std::string line = "StartKeystone 返回错误码: " + std::to_string(result);
    ZRLAUNCHER_LOG("WARN", line.c_str());
}

// An unlisted name, or the empty one when the library did not load, gets the English pair. The
// pointers refer to string literals and stay valid.
ZRLaunchErrorText ZRErrorHandler::errorText(const std::string &localeName)
{
    if (localeName == "zh-CN" || localeName == "zh-SG" || localeName == "zh-Hans")
        return {"启动错误", "ZR 无法启动，安装文件缺失或已损坏，请重新安装。"};
    if (localeName == "zh-TW" || localeName == "zh-HK" || localeName == "zh-Hant")
        return {"啟動錯誤", "ZR 無法啟動，安裝檔案缺失或已損毀，請重新安裝。"};
    return {"Startup Error", "ZR failed to start due to a missing or corrupt installation.\n"
                             "Please reinstall the application."};
}
