/*
 * Loads the library on construction and resolves its entries by name; the calls go through only
 * when both were found.
 */
#include "Launcher/ZRLaunchDialogLibrary.h"

#include <dlfcn.h>

ZRLaunchDialogLibrary::ZRLaunchDialogLibrary()
{
    // The handle is never closed, which keeps the resolved pointers valid. RTLD_LOCAL keeps the
    // library's symbols out of later loads' lookups.
    void *handle = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return;
    m_localeName = reinterpret_cast<bool (*)(char *, size_t)>(dlsym(handle, "ZRLaunchDialogLocaleName"));
    m_show = reinterpret_cast<void (*)(const char *, const char *)>(dlsym(handle, "ZRLaunchDialogShow"));
}

std::string ZRLaunchDialogLibrary::localeName() const
{
    // Locale names are short ("zh-Hant-TW"); a longer one counts as unknown.
    char buffer[128];
    if (!isLoaded() || !m_localeName(buffer, sizeof buffer))
        return {};
    return buffer;
}

bool ZRLaunchDialogLibrary::show(const char *title, const char *text) const
{
    if (!isLoaded())
        return false;
    m_show(title, text);
    return true;
}
