/*
 * Builds a zip archive with libzip from a list of files. Each path is reduced to its base name,
 * checked for readability and queued in the open archive; one that cannot be queued is recorded as
 * skipped and the loop goes on. libzip reads the queued contents only in zip_close, so the inputs
 * must stay in place until then, and a failure there fails the whole call.
 */
#include "ZRCore/Utils/ZRZip.h"

#include <zip.h>

#include <cstdio>
#include <filesystem>

namespace {

// Cuts at the last slash of either kind: "/a/b.txt" gives "b.txt", while "a/" gives an empty name,
// which addFile skips.
std::string entryName(const std::string &path)
{
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Size of a readable regular file, or -1. A folder would only fail later,
// when the archive is written, and take every other entry with it.
int64_t readableSize(const std::string &path)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return -1;
    std::FILE *f = std::fopen(path.c_str(), "rb");
    if (!f)
        return -1;
    std::fclose(f);
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? -1 : int64_t(size);
}

// Adds one file; false when it has to be skipped.
bool addFile(zip_t *archive, const std::string &path, int64_t &size)
{
    const std::string name = entryName(path);
    if (name.empty())
        return false;
    size = readableSize(path);
    if (size < 0)
        return false;
    zip_source_t *source = zip_source_file(archive, path.c_str(), 0, -1);
    if (!source)
        return false;
    // Without ZIP_FL_OVERWRITE a name already in the archive is an error, so the first of two
    // equal base names wins. On success the archive owns the source; only on failure is it freed
    // here.
    const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        return false;
    }
    if (zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0) != 0) {
        // Takes the entry out again, so that a file reported as skipped is not packed.
        zip_delete(archive, zip_uint64_t(index));
        return false;
    }
    return true;
}

} // namespace

namespace ZRZip {

Result createArchive(const std::vector<std::string> &inputPaths, const std::string &outputPath)
{
    Result result;
    if (outputPath.empty()) {
        result.errorMessage = "output path is empty";
        return result;
    }
    if (inputPaths.empty()) {
        result.errorMessage = "no input file";
        return result;
    }
    int error = 0;
    zip_t *archive = zip_open(outputPath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) {
        result.errorMessage = "cannot create archive, libzip error " + std::to_string(error);
        return result;
    }
    for (const std::string &path : inputPaths) {
        int64_t size = 0;
        if (addFile(archive, path, size)) {
            ++result.addedCount;
            result.totalBytes += size;
        } else {
            ++result.skippedCount;
            result.skippedFiles.push_back(path);
        }
    }
    if (result.addedCount == 0) {
        zip_discard(archive);
        result.errorMessage = "no readable input file";
        return result;
    }
    if (zip_close(archive) != 0) {
        const char *text = zip_strerror(archive);
        result.errorMessage = std::string("cannot write archive: ") + (text && *text ? text : "unknown error");
        // A failed close leaves the archive allocated; its error text is copied before the discard
        // frees it.
        zip_discard(archive);
        return result;
    }
    result.success = true;
    return result;
}

} // namespace ZRZip
