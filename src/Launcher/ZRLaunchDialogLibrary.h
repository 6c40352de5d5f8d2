#pragma once

#include <string>

// The start-up error dialog's library (Launcher/Dialog/ZRLaunchDialog.h),
// found beside the launcher through its run path and loaded when first
// needed; it stays loaded. Without it (an install that lacks it, or a Qt that
// does not load) the locale name is empty and no dialog can be shown.
class ZRLaunchDialogLibrary
{
public:
    ZRLaunchDialogLibrary();

    bool isLoaded() const { return m_localeName && m_show; }
    // The user's locale name, "-" between its parts; empty without the library.
    std::string localeName() const;
    // Shows the modal error box; false, showing nothing, without the library.
    bool show(const char *title, const char *text) const;

    static constexpr const char *kLibraryName = "libZRLaunchDialog.so";

private:
    bool (*m_localeName)(char *, size_t) = nullptr;
    void (*m_show)(const char *, const char *) = nullptr;
};
