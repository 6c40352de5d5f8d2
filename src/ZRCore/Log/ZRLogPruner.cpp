/*
 * Lists the log files of one name and deletes the oldest until the rest are within the age and
 * size limits. listFiles reads the disk, while prune works on plain values and deletes through the
 * Remover it is given, so its choice does not itself depend on the file system.
 */
#include "ZRCore/Log/ZRLogPruner.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

bool endsWith(const std::string &s, std::string_view suffix)
{
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

} // namespace

std::vector<ZRLogPruner::File> ZRLogPruner::listFiles(const std::string &folder, const std::string &name)
{
    std::vector<File> files;
    const std::string prefix = name + "_";
    std::error_code ec;
    fs::directory_iterator it(fs::path(folder), ec);
    if (ec)
        return files;
    for (const fs::directory_entry &entry : it) {
        // Kept apart from ec: a file that vanishes or cannot be queried is left out, and the walk
        // goes on.
        std::error_code entryEc;
        if (!entry.is_regular_file(entryEc))
            continue;
        const std::string fileName = entry.path().filename().string();
        if (fileName.compare(0, prefix.size(), prefix) != 0
            || !(endsWith(fileName, ".log") || endsWith(fileName, ".logcompr")))
            continue;
        const auto size = entry.file_size(entryEc);
        if (entryEc)
            continue;
        const auto written = entry.last_write_time(entryEc);
        if (entryEc)
            continue;
        const auto sys = std::chrono::file_clock::to_sys(written);
        files.push_back({entry.path().string(), uint64_t(size),
                         std::chrono::duration_cast<std::chrono::seconds>(sys.time_since_epoch()).count()});
    }
    return files;
}

ZRLogPruner::Result ZRLogPruner::prune(std::vector<File> files, int64_t now, int64_t maxAgeSeconds, uint64_t capacity,
                                       const Remover &remove)
{
    Result result;
    for (const File &f : files)
        result.remaining += f.size;
    std::stable_sort(files.begin(), files.end(), [](const File &a, const File &b) { return a.lastWrite < b.lastWrite; });
    for (const File &f : files) {
        // A limit of 0 is switched off. With three files of 40 and a capacity of 100, the total of
        // 120 is over, the oldest goes, and 80 ends the loop.
        const bool expired = maxAgeSeconds > 0 && now - f.lastWrite > maxAgeSeconds;
        const bool overBudget = capacity > 0 && result.remaining > capacity;
        // Later files are no older and remaining no longer changes, so none of them would qualify
        // either.
        if (!expired && !overBudget)
            break;
        if (remove(f.path)) {
            ++result.deleted;
            // A file that could not be removed still counts, so the next oldest may have to go
            // instead.
            result.remaining -= f.size;
        }
    }
    return result;
}

bool ZRLogPruner::removeFile(const std::string &path)
{
    std::error_code ec;
    // Also false when the file was already gone, as remove then reports that it deleted nothing.
    return fs::remove(fs::path(path), ec) && !ec;
}
