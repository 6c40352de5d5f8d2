// Velmora: starts the crash reporter and hands the command line to the host
// library's entry "StartKeystone", whose result is the exit code.
#include "Launcher/ZRLauncherLog.h"
#include "Launcher/ZRLinuxLauncher.h"
#include "ZRCore/Utils/ZRProcessHardening.h"

int main(int argc, char **argv)
{
    ZRProcessHardening::apply();
    zrLauncherLogOpen();
    ZRLAUNCHER_LOG("INFO", "Velmora launcher started");
    ZRLinuxLauncher launcher;
    return launcher.startKeystone(argc, argv);
}
