/*
 * Derives the crash folder's path and prepares the folder unless the path is empty.
 */
#include "Launcher/ZRCrashDir.h"

std::string ZRPaths::crashDir(const std::string &fallback)
{
    const std::string folder = subPath(dataHome(fallback), "crash");
    if (!folder.empty())
        ensureWritableDir(folder);
    return folder;
}
