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
    // Blocks of 128 KiB and more (window buffers, images, large replies) get
    // pages of their own that go back when freed. Left dynamic, the threshold
    // rises to the largest block freed so far, after which such blocks come
    // from the heap, and the heap keeps twice that much free memory resident.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
    ZRProcessHardening::apply();
    zrLauncherLogOpen();
    ZRLAUNCHER_LOG("INFO", "Velmora launcher started");
    ZRLinuxLauncher launcher;
    return launcher.startKeystone(argc, argv);
}
