// Velmora: starts the crash reporter and hands the command line to the host
// library's entry "StartKeystone", whose result is the exit code.
#include "Launcher/ZRLauncherLog.h"
#include "Launcher/ZRLinuxLauncher.h"
#include "ZRCore/Utils/ZRProcessHardening.h"

#include <malloc.h>

int main(int argc, char **argv)
{
    // The worker threads share one arena besides the main one instead of one
    // each: every arena keeps megabytes of freed memory resident, and the
    // client's few threads seldom allocate at the same moment.
    mallopt(M_ARENA_MAX, 2);
    ZRProcessHardening::apply();
    zrLauncherLogOpen();
    ZRLAUNCHER_LOG("INFO", "Velmora launcher started");
    ZRLinuxLauncher launcher;
    return launcher.startKeystone(argc, argv);
}
