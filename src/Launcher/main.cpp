// Velmora: starts the crash reporter and hands the command line to the host
// library's entry "StartKeystone", whose result is the exit code.
#include "Launcher/ZRLauncherLog.h"
#include "Launcher/ZRLinuxLauncher.h"
#include "ZRCore/Utils/ZRProcessHardening.h"

#include <malloc.h>

int main(int argc, char **argv)
{
    // Every thread allocates from the main arena instead of one of its own:
    // each arena keeps megabytes of freed memory resident, and the client's
    // few threads mostly allocate from their per-thread caches anyway.
    mallopt(M_ARENA_MAX, 1);
    ZRProcessHardening::apply();
    zrLauncherLogOpen();
    ZRLAUNCHER_LOG("INFO", "Velmora launcher started");
    ZRLinuxLauncher launcher;
    return launcher.startKeystone(argc, argv);
}
