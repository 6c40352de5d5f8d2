// Helper of the crash-report tests: starts the reporter as told, sets its
// context, then dies of the chosen signal (or ends normally).
//
//   zr_crash_child --database D [--dsn X] [--handler H] [--tag k=v]... [--user id]
//                  [--remove-user] [--crash segv|abort|none] [--on-thread]
#include "CrashReport/ZRCrashReport.h"

#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

// Any name but "abort" ends in the null store, so a misspelled --crash value dies of SIGSEGV too.
[[noreturn]] void die(const std::string &how)
{
    if (how == "abort")
        std::abort();
    // The volatile pointee makes the compiler keep a store whose result nobody reads.
    volatile int *nowhere = nullptr;
    *nowhere = 1;
    std::abort();
}

} // namespace

int main(int argc, char **argv)
{
    ZRCrashReportOptions options;
    options.release = "9.8.7";
    options.environment = "test";
    std::string crash = "segv";
    bool onThread = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that needs a value but comes last without one ends in the unknown-argument
        // branch, with exit code 64.
        const bool hasValue = i + 1 < argc;
        if (arg == "--database" && hasValue) {
            options.databasePath = argv[++i];
        } else if (arg == "--dsn" && hasValue) {
            options.dsn = argv[++i];
        } else if (arg == "--handler" && hasValue) {
            options.handlerPath = argv[++i];
        } else if (arg == "--tag" && hasValue) {
            const std::string tag = argv[++i];
            const size_t eq = tag.find('=');
            // The first '=' splits, so a=b=c sets a to b=c; without one, substr(0, npos) takes the
            // whole text as the key and the value is empty.
            ZRCrashReport::setTag(tag.substr(0, eq), eq == std::string::npos ? "" : tag.substr(eq + 1));
        } else if (arg == "--user" && hasValue) {
            ZRCrashReport::setUser(argv[++i]);
        } else if (arg == "--remove-user") {
            ZRCrashReport::removeUser();
        } else if (arg == "--crash" && hasValue) {
            crash = argv[++i];
        } else if (arg == "--on-thread") {
            onThread = true;
        } else {
            std::fprintf(stderr, "unknown argument %s\n", arg.c_str());
            return 64;
        }
    }
    const int rc = ZRCrashReport::init(options);
    std::printf("init=%d\n", rc);
    // A death by signal drops what stdio still buffers for a pipe, so the line must go out before
    // die().
    std::fflush(stdout);
    if (crash == "none") {
        ZRCrashReport::close();
        return rc;
    }
    if (onThread) {
        std::thread worker([crash] {
            pthread_setname_np(pthread_self(), "worker");
            die(crash);
        });
        // The signal ends the whole process, so join() does not come back.
        worker.join();
    }
    die(crash);
}
