#pragma once

#include "ZRCore/ZRCoreGlobal.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ZRZip {

struct Result
{
    bool success = false;          // true only when the archive was written
    int32_t addedCount = 0;
    int32_t skippedCount = 0;
    int64_t totalBytes = 0;        // sum of the sizes of the added files
    std::string errorMessage;      // empty on success
    std::vector<std::string> skippedFiles; // input order
};

// Packs the files, uncompressed, under their base names into a new archive at
// `outputPath`. Unreadable inputs and duplicate names are skipped; the archive
// is written only when at least one file was added.
ZRCORE_EXPORT Result createArchive(const std::vector<std::string> &inputPaths, const std::string &outputPath);

} // namespace ZRZip
