#pragma once

#include <memory>
#include <string>

// The signal side of the crash reporter. Everything a report needs is prepared
// before a crash (file paths, the context lines), so the handler itself only
// makes async-signal-safe calls: open, write, backtrace_symbols_fd, rename.
class ZRCrashWriter
{
public:
    // Prepares the report paths in `folder` and installs the handlers on the
    // fatal signals, keeping the previous ones. False when a path does not fit
    // or a handler cannot be installed (nothing is left installed then).
    static bool install(const std::string &folder);
    // Puts the previous handlers back.
    static void uninstall();
    // Makes `lines` the context written into every later report. While the
    // handlers are installed earlier blocks are kept, since one may be in use.
    static void publish(std::unique_ptr<std::string> lines);
    // Frees the blocks no longer published; only while no handler is installed.
    static void releaseRetired();
};
