#pragma once

// Process-wide settings made first thing by the launcher and the host.
// Header-level like ZRPaths: the launcher has no ZRCore.

#include <sys/resource.h>
#include <sys/stat.h>

namespace ZRProcessHardening {

// Everything the process creates is owner-only from the start (files 0600,
// folders 0700): the data home holds the session and the user's data. So the
// process writes nothing beside the program, whose files every user of the
// machine reads (a pack rewritten there by root would be root's alone). Release
// builds write no core file, which would carry keys and tokens; crash reports
// come from the crash reporter's signal handler, which this does not touch.
inline void apply()
{
    ::umask(077);
#ifdef NDEBUG
    const rlimit none{0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
#endif
}

} // namespace ZRProcessHardening
