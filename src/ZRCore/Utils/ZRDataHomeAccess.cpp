/*
 * Walks a folder tree depth first and strips the group and other permission bits from what it
 * finds, counting changes and failures in a report that describe turns into one line. The walk
 * works on open descriptors and names relative to them, not on full paths, so a folder renamed
 * meanwhile does not lead it elsewhere. The path strings serve the report only.
 */
#include "ZRCore/Utils/ZRDataHomeAccess.h"

#include "ZRCore/Utils/ZRPaths.h"

#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t kOthersBits = S_IRWXG | S_IRWXO;
// Deeper than anything the client makes; bounds the descriptors held open.
constexpr int kMaxDepth = 32;

struct HomeWalk
{
    dev_t device = 0;
    ZRDataHomeAccess::Report report;
};

// Takes the others' bits off the entry `name` of the folder `dirFd`, which
// `info` describes. Never through a link: glibc refuses AT_SYMLINK_NOFOLLOW
// on a link and otherwise changes the very entry it found.
void closeEntry(int dirFd, const char *name, const struct stat &info, const std::string &path, HomeWalk &walk)
{
    // Entries already private are not counted. The mask 07700 keeps the owner's bits and the
    // set-id and sticky bits: 0755 becomes 0700, 02750 becomes 02700.
    if ((info.st_mode & kOthersBits) == 0)
        return;
    if (::fchmodat(dirFd, name, info.st_mode & 07700, AT_SYMLINK_NOFOLLOW) != 0) {
        if (walk.report.unchanged++ == 0)
            walk.report.firstUnchanged = path;
        return;
    }
    ++(S_ISDIR(info.st_mode) ? walk.report.folders : walk.report.files);
}

void closeFolder(int fd, const std::string &path, int depth, HomeWalk &walk)
{
    // On success the stream owns the descriptor and closedir closes it; on failure it is still
    // ours to close.
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return;
    }
    while (const dirent *entry = ::readdir(dir)) {
        const char *name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        // Only directly in the home; a file of the same name deeper down is treated like any
        // other.
        if (depth == 0 && std::strcmp(name, ZRPaths::kSessionKeyFile) == 0)
            continue;
        struct stat info = {};
        if (::fstatat(::dirfd(dir), name, &info, AT_SYMLINK_NOFOLLOW) != 0 || S_ISLNK(info.st_mode)
            || info.st_dev != walk.device)
            continue;
        const std::string child = path + "/" + name;
        closeEntry(::dirfd(dir), name, info, child, walk);
        // With the home at depth 0, folders down to depth 31 are read. One at depth 32 has its own
        // bits taken off but is not entered.
        if (!S_ISDIR(info.st_mode) || depth + 1 >= kMaxDepth)
            continue;
        const int childFd = ::openat(::dirfd(dir), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat opened = {};
        // The folder opened is the one looked at, not one put in its place since.
        if (childFd >= 0 && ::fstat(childFd, &opened) == 0 && opened.st_dev == info.st_dev
            && opened.st_ino == info.st_ino)
            closeFolder(childFd, child, depth + 1, walk);
        else if (childFd >= 0)
            ::close(childFd);
    }
    ::closedir(dir);
}

} // namespace

ZRDataHomeAccess::Report ZRDataHomeAccess::close(const std::string &home)
{
    HomeWalk walk;
    if (home.empty())
        return walk.report;
    const int fd = ::open(home.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat info = {};
    if (fd < 0)
        return walk.report;
    // Owner and mode are read from the open descriptor, so the folder checked here is the very one
    // changed and walked below.
    if (::fstat(fd, &info) != 0 || info.st_uid != ::geteuid()) {
        ::close(fd);
        return walk.report;
    }
    walk.device = info.st_dev;
    if ((info.st_mode & kOthersBits) != 0) {
        if (::fchmod(fd, info.st_mode & 07700) == 0) {
            ++walk.report.folders;
        } else {
            ++walk.report.unchanged;
            walk.report.firstUnchanged = home;
        }
    }
    // Hands the descriptor over: closeFolder closes it on each of its paths, so it must not be
    // used or closed afterwards.
    closeFolder(fd, home, 0, walk);
    return walk.report;
}

std::string ZRDataHomeAccess::describe(const std::string &home, const Report &report)
{
    if (report.empty())
        return {};
    std::string line = "[data-home] " + home + " was open to other users of this machine: " + std::to_string(report.folders)
        + " folders and " + std::to_string(report.files) + " files closed to its owner";
    if (report.unchanged > 0)
        line += "; " + std::to_string(report.unchanged) + " could not be changed (another user's), such as "
            + report.firstUnchanged;
    return line;
}
