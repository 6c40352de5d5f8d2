#pragma once

#include <string>

// Title and text of the start-up error dialog.
struct ZRLaunchErrorText
{
    const char *title;
    const char *text;
};

// Tells the user that the program cannot start, and logs what the host
// library's entry returned. Holds no state.
class ZRErrorHandler
{
public:
    // Shows the start-up error dialog for a non-zero result of loadKeystone.
    // Where no dialog can be shown (no display, the offscreen platform, or
    // "ZR_LAUNCHER_NO_DIALOG" set to anything but "0"), or where the dialog's
    // library does not load (ZRLaunchDialogLibrary, which also gives the
    // user's locale that picks the texts), the title and text go to standard
    // error instead.
    void handleLaunchError(int code) const;
    // Logs a non-zero result of the entry.
    void reportResult(int result) const;

    // The texts for a locale name such as "zh-CN" (exact, case-sensitive).
    static ZRLaunchErrorText errorText(const std::string &localeName);
};
