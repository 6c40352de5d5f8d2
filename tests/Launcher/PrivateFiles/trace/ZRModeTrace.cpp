// Preloaded into a program under test: after every call that may create a
// file or folder, one line "<octal mode> <absolute path>" goes to the file
// named by ZR_MODE_TRACE. The mode is read from the new descriptor (or the new
// folder) right after the call, so it is the mode the entry was created with,
// before anything could tighten it.
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Opens the trace on first use and keeps the outcome: -2 means not tried yet, -1 means no trace
// (variable unset or open failed), and 0 or more is the descriptor. A failure is not tried again.
int traceFd()
{
    // A constant starting value is set at load time, so this static needs no guard, unlike one
    // whose initializer has to run.
    static std::atomic<int> fd{-2};
    int current = fd.load();
    if (current != -2)
        return current;
    const char *path = std::getenv("ZR_MODE_TRACE");
    // The raw system call: the trace file itself is not traced.
    const int opened = path ? int(syscall(SYS_openat, AT_FDCWD, path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600)) : -1;
    int expected = -2;
    // Two threads may both get this far. The one that loses the exchange closes its own descriptor
    // and returns the winner's. O_APPEND puts the lines of several processes one after another,
    // and O_CLOEXEC makes a program started by exec open its own.
    if (!fd.compare_exchange_strong(expected, opened) && opened >= 0)
        close(opened);
    return fd.load();
}

// Does nothing without a trace. Each entry goes out in a single write, so that lines from
// different threads and processes do not mix.
void record(mode_t mode, const char *path)
{
    const int fd = traceFd();
    if (fd < 0 || !path)
        return;
    // The longest line fits: 4 digits, a space, 4095 path bytes and a newline make 4101, and the
    // buffer has 4128.
    char line[PATH_MAX + 32];
    // The mask keeps the permission, set-id and sticky bits and drops the file type: 0100600 is
    // written as 0600.
    const int n = std::snprintf(line, sizeof line, "%04o %s\n", unsigned(mode & 07777), path);
    // snprintf returns the length it wanted, not the length it stored, so the count is limited to
    // what the buffer holds without its terminator.
    if (n > 0)
        (void)!write(fd, line, size_t(n) < sizeof line ? size_t(n) : sizeof line - 1);
}

// Takes the path from the descriptor's link in /proc, which is absolute whatever the caller
// passed. Only regular files are recorded, so devices, pipes and sockets stay out. An open that
// finds the file already there is recorded too, with the mode it has then.
void recordFd(int fd)
{
    if (fd < 0)
        return;
    // The calls below may change errno, and the traced program must find it as its own call left
    // it.
    const int saved = errno;
    struct stat info = {};
    char link[64];
    char path[PATH_MAX] = {};
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    // readlink adds no terminator; the zeroed buffer and the byte held back supply it.
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && readlink(link, path, sizeof path - 1) > 0)
        record(info.st_mode, path);
    errno = saved;
}

// Creating a folder yields no descriptor, so the new entry is looked up by path. A failed call
// returns at once, with its errno untouched. Symbolic links are not followed, so the mode is that
// of the entry itself.
void recordDir(int dirFd, const char *path, int result)
{
    if (result != 0)
        return;
    const int saved = errno;
    struct stat info = {};
    char full[PATH_MAX] = {};
    if (fstatat(dirFd, path, &info, AT_SYMLINK_NOFOLLOW) == 0) {
        // A path relative to the current folder is made absolute: "logs" made in /tmp/run is
        // recorded as /tmp/run/logs.
        if (path[0] == '/' || dirFd != AT_FDCWD) {
            std::snprintf(full, sizeof full, "%s", path);
        } else {
            char cwd[PATH_MAX] = {};
            if (getcwd(cwd, sizeof cwd))
                std::snprintf(full, sizeof full, "%s/%s", cwd, path);
        }
        record(info.st_mode, full);
    }
    errno = saved;
}

// These are the flags with which open takes a mode argument, so the same test decides whether that
// argument may be read and whether the result is recorded.
bool creates(int flags)
{
    return (flags & O_CREAT) != 0 || (flags & __O_TMPFILE) == __O_TMPFILE;
}

// The next definition of `name` (the C library's), kept in `slot`. Not a
// function-local static: its guard goes through __cxa_guard_*, which a
// sanitizer runtime intercepts, and this library is called (a mkdir of the
// runtime's own) before that runtime is set up.
template <class Fn>
Fn real(std::atomic<void *> &slot, const char *name)
{
    void *next = slot.load(std::memory_order_acquire);
    if (!next) {
        // RTLD_NEXT starts the search after this library; a plain lookup could find the wrapper
        // itself and recurse without end. Threads that race here look up the same symbol, so
        // storing it twice changes nothing.
        next = dlsym(RTLD_NEXT, name);
        slot.store(next, std::memory_order_release);
    }
    return reinterpret_cast<Fn>(next);
}

} // namespace

extern "C" {

// Defines one wrapper, with the macro's argument serving both as its name and as the symbol to
// look up. The mode is read only when the flags promise one, since reading an argument that was
// not passed is undefined; otherwise 0 is handed on. Recording comes before the return, so the
// caller has had no chance to change the mode. Each wrapper has its own slot, so one never calls
// another's function.
#define ZR_TRACE_OPEN(name)                                                                                    \
    int name(const char *path, int flags, ...)                                                                 \
    {                                                                                                          \
        mode_t mode = 0;                                                                                       \
        if (creates(flags)) {                                                                                  \
            va_list args;                                                                                      \
            va_start(args, flags);                                                                             \
            mode = mode_t(va_arg(args, int));                                                                  \
            va_end(args);                                                                                      \
        }                                                                                                      \
        static std::atomic<void *> slot{nullptr};                                                              \
        const auto next = real<int (*)(const char *, int, ...)>(slot, #name);                                  \
        const int fd = next(path, flags, mode);                                                                \
        if (creates(flags))                                                                                    \
            recordFd(fd);                                                                                      \
        return fd;                                                                                             \
    }

// Works as above with a folder descriptor in front. recordFd does not need that descriptor,
// because the /proc link already gives the full path.
#define ZR_TRACE_OPENAT(name)                                                                                  \
    int name(int dirFd, const char *path, int flags, ...)                                                      \
    {                                                                                                          \
        mode_t mode = 0;                                                                                       \
        if (creates(flags)) {                                                                                  \
            va_list args;                                                                                      \
            va_start(args, flags);                                                                             \
            mode = mode_t(va_arg(args, int));                                                                  \
            va_end(args);                                                                                      \
        }                                                                                                      \
        static std::atomic<void *> slot{nullptr};                                                              \
        const auto next = real<int (*)(int, const char *, int, ...)>(slot, #name);                             \
        const int fd = next(dirFd, path, flags, mode);                                                         \
        if (creates(flags))                                                                                    \
            recordFd(fd);                                                                                      \
        return fd;                                                                                             \
    }

// Programs built for large files call the names ending in 64, so both forms have to be caught.
ZR_TRACE_OPEN(open)
ZR_TRACE_OPEN(open64)
ZR_TRACE_OPENAT(openat)
ZR_TRACE_OPENAT(openat64)

int creat(const char *path, mode_t mode)
{
    // creat is open with these fixed flags, so it goes through the wrapper above, which does the
    // recording.
    return open(path, O_WRONLY | O_CREAT | O_TRUNC, mode);
}

int creat64(const char *path, mode_t mode)
{
    return open64(path, O_WRONLY | O_CREAT | O_TRUNC, mode);
}

// The C library's fopen opens its file internally without passing through the open wrappers, so it
// needs a wrapper of its own.
FILE *fopen(const char *path, const char *how)
{
    static std::atomic<void *> slot{nullptr};
    const auto next = real<FILE *(*)(const char *, const char *)>(slot, "fopen");
    FILE *file = next(path, how);
    // A plain "r" or "rb" never creates a file and is left out. "r+" does not create one either
    // but matches the plus sign, so it is recorded with the file's present mode.
    if (file && std::strpbrk(how, "wa+"))
        recordFd(fileno(file));
    return file;
}

FILE *fopen64(const char *path, const char *how)
{
    static std::atomic<void *> slot{nullptr};
    const auto next = real<FILE *(*)(const char *, const char *)>(slot, "fopen64");
    FILE *file = next(path, how);
    if (file && std::strpbrk(how, "wa+"))
        recordFd(fileno(file));
    return file;
}

int mkdir(const char *path, mode_t mode)
{
    static std::atomic<void *> slot{nullptr};
    const auto next = real<int (*)(const char *, mode_t)>(slot, "mkdir");
    const int result = next(path, mode);
    // The mode recorded is the one found on disk, after the umask, and not the argument: 0777
    // under a umask of 022 gives 0755.
    recordDir(AT_FDCWD, path, result);
    return result;
}

int mkdirat(int dirFd, const char *path, mode_t mode)
{
    static std::atomic<void *> slot{nullptr};
    const auto next = real<int (*)(int, const char *, mode_t)>(slot, "mkdirat");
    const int result = next(dirFd, path, mode);
    recordDir(dirFd, path, result);
    return result;
}

} // extern "C"
