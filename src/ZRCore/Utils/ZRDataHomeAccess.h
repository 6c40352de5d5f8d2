#pragma once

#include "ZRCore/ZRCoreGlobal.h"

#include <string>

// Closes a data home to the other users of the machine: a home copied or
// unpacked carelessly (folders 0755, files 0644) would let them read the
// stored session and the user's data. Runs once at start, before any file of
// the home is read.
class ZRCORE_EXPORT ZRDataHomeAccess
{
public:
    struct Report
    {
        int folders = 0; // folders whose group and other access was taken away
        int files = 0;   // the same for files
        // Entries open to others whose access could not be changed (another
        // owner's), and the first of them.
        int unchanged = 0;
        std::string firstUnchanged;

        bool empty() const { return folders == 0 && files == 0 && unchanged == 0; }
    };

    // Takes group and other permissions off the home and every folder and file
    // under it (0755 becomes 0700, 0644 becomes 0600; the owner's bits stay).
    // Symbolic links are neither followed nor changed, and other file systems
    // mounted inside are not entered: nothing outside the tree changes. The
    // session key (ZRPaths::kSessionKeyFile) is left as found: a key that was
    // open is no longer trusted, and its owner replaces it. Nothing for an
    // empty path or a home that is not a folder of this user.
    static Report close(const std::string &home);
    // The one log line of a report; empty when nothing was found open.
    static std::string describe(const std::string &home, const Report &report);
};
