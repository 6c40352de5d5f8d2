// Helper of the crash-context tests: starts the reporter on the folder given
// first, sets the server environment to each further argument in turn, then
// dies of SIGSEGV.
#include "CrashReport/ZRCrashReport.h"
#include "ZRCore/Crash/IZRCrashContext.h"

#include <cstdlib>

int main(int argc, char **argv)
{
    if (argc < 2)
        return 64;
    ZRCrashReportOptions options;
    options.databasePath = argv[1];
    if (ZRCrashReport::init(options) != ZRCrashReport::kInitOk)
        return 65;
    for (int i = 2; i < argc; ++i)
        IZRCrashContext::setServerEnvironment(argv[i]);
    volatile int *nowhere = nullptr;
    *nowhere = 1;
    return 0;
}
