#pragma once

#include "ZRCore/ZRCoreGlobal.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Removes the files of one log name that are too old or beyond the size
// budget, oldest first. Other files of the folder are never counted or touched.
class ZRCORE_EXPORT ZRLogPruner
{
public:
    struct File
    {
        std::string path;
        uint64_t size = 0;
        int64_t lastWrite = 0; // seconds since the epoch
    };
    struct Result
    {
        int deleted = 0;
        uint64_t remaining = 0; // bytes of this name's files left
    };
    using Remover = std::function<bool(const std::string &path)>;

    // Regular files directly in `folder` named `name` + "_" ... ".log" or
    // ".logcompr". Files whose size or time cannot be read are left out; an
    // unlistable folder gives none.
    static std::vector<File> listFiles(const std::string &folder, const std::string &name);

    // Walks from the oldest file while it is older than `maxAgeSeconds`
    // (strictly; 0 = no age limit) or the total exceeds `capacity` (0 = no
    // limit). A file `remove` cannot delete stays counted and the walk goes on.
    static Result prune(std::vector<File> files, int64_t now, int64_t maxAgeSeconds, uint64_t capacity,
                        const Remover &remove);

    // Deletes through the file system; false when the file stays.
    static bool removeFile(const std::string &path);
};
