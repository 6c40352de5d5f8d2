/*
 * Turns a fatal signal into a report file. `install` fixes the paths, saves the earlier handlers
 * and registers `onFatalSignal`; on a crash that handler lets one thread write a temporary file,
 * renames it to its final name and raises the signal again for the earlier handler. What both
 * sides share sits in one `WriterState`, filled before a crash so that the handler only has to
 * read it, apart from claiming `writingThread`. `publish` swaps the context text at run time
 * through an atomic pointer, while `blocks` owns the strings.
 */
#include "CrashReport/ZRCrashWriter.h"

#include "CrashReport/ZRCrashReport.h"

#include <atomic>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <vector>

#include <execinfo.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// A signal's position here is also its index in `WriterState::previous`, so installing, rolling
// back and restoring rely on the same order.
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS};
constexpr int kSignalCount = int(sizeof(kSignals) / sizeof(kSignals[0]));
// Has to hold the handler's calls, including the frame array in `writeReport`: 128 pointers, or
// 1024 bytes on a 64-bit system.
constexpr size_t kAltStackSize = 64 * 1024;
constexpr int kMaxFrames = 128;

struct WriterState
{
    char reportPath[PATH_MAX] = {};
    char tempPath[PATH_MAX] = {};
    struct sigaction previous[kSignalCount] = {};
    bool installed = false;
    stack_t previousStack = {};
    bool ownStack = false;
    // Points at the newest string in `blocks`; null leaves the context lines out of the report.
    std::atomic<const std::string *> context{nullptr};
    std::vector<std::unique_ptr<std::string>> blocks;
    // Kernel id of the thread that claimed the report, 0 while none has.
    std::atomic<pid_t> writingThread{0};
};

// `install` calls this before it registers a handler, so the static is already constructed when a
// signal arrives.
WriterState &writerState()
{
    static WriterState s;
    return s;
}

alignas(16) char g_altStack[kAltStackSize];

pid_t currentThreadId()
{
    return pid_t(syscall(SYS_gettid));
}

const char *signalName(int sig)
{
    switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGILL: return "SIGILL";
    case SIGFPE: return "SIGFPE";
    case SIGABRT: return "SIGABRT";
    case SIGTRAP: return "SIGTRAP";
    case SIGSYS: return "SIGSYS";
    default: return "unknown";
    }
}

// Small formatting helpers that neither allocate nor lock.
void put(int fd, const char *text, size_t size)
{
    // `write` may accept only part of the text, so the rest is offered again. An interrupted call
    // is repeated; any other failure drops the remainder, as a crashing process has nowhere to
    // report it.
    while (size > 0) {
        const ssize_t n = ::write(fd, text, size);
        if (n <= 0) {
            if (n < 0 && errno == EINTR)
                continue;
            return;
        }
        text += n;
        size -= size_t(n);
    }
}

void put(int fd, const char *text)
{
    put(fd, text, std::strlen(text));
}

// Fills the buffer from its end, lowest digit first, so no reversal is needed: 255 in base 16
// stores 'f', then 'f'. The do-while makes 0 print as "0". A 64-bit value takes at most 20 decimal
// or 16 hex digits, well inside 32.
void putNumber(int fd, unsigned long long value, unsigned base = 10)
{
    char buffer[32];
    size_t at = sizeof(buffer);
    do {
        const unsigned digit = unsigned(value % base);
        buffer[--at] = char(digit < 10 ? '0' + digit : 'a' + digit - 10);
        value /= base;
    } while (value != 0);
    put(fd, buffer + at, sizeof(buffer) - at);
}

void putField(int fd, const char *name, long long value)
{
    put(fd, name);
    put(fd, ": ");
    if (value < 0) {
        put(fd, "-");
        // Negating the smallest `long long` directly would overflow. Adding 1 first gives
        // -9223372036854775807, which negates cleanly, and the last 1 is added back as unsigned.
        putNumber(fd, static_cast<unsigned long long>(-(value + 1)) + 1);
    } else {
        putNumber(fd, static_cast<unsigned long long>(value));
    }
    put(fd, "\n");
}

void writeReport(int sig, const siginfo_t *info, pid_t thread)
{
    WriterState &s = writerState();
    // A fresh file of our own: whatever sits at the name (a planted link) is
    // removed, never followed or written through.
    ::unlink(s.tempPath);
    const int fd = ::open(s.tempPath, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    put(fd, "ZRCRASH 1\n");
    putField(fd, "signal", sig);
    put(fd, "signal_name: ");
    put(fd, signalName(sig));
    put(fd, "\n");
    putField(fd, "pid", getpid());
    putField(fd, "thread", thread);
    // Linux thread names take up to 16 bytes with their terminator; the zeroed extra byte keeps
    // the text terminated.
    char threadName[17] = {};
    if (prctl(PR_GET_NAME, threadName, 0, 0, 0) == 0) {
        put(fd, "thread_name: ");
        put(fd, threadName);
        put(fd, "\n");
    }
    timespec now = {};
    clock_gettime(CLOCK_REALTIME, &now);
    putField(fd, "time", now.tv_sec);
    // `si_addr` describes these faults; for a signal such as SIGABRT the same storage can hold
    // other data.
    if (info && (sig == SIGSEGV || sig == SIGBUS || sig == SIGILL || sig == SIGFPE)) {
        put(fd, "fault_address: 0x");
        putNumber(fd, reinterpret_cast<uintptr_t>(info->si_addr), 16);
        put(fd, "\n");
    }
    // The text is written as it stands, so it must end with its own newline or "backtrace:" would
    // join its last line. The acquire load pairs with the release store in `publish`, so the
    // string's contents are visible here.
    if (const std::string *context = s.context.load(std::memory_order_acquire))
        put(fd, context->data(), context->size());
    put(fd, "backtrace:\n");
    void *frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    backtrace_symbols_fd(frames, count, fd);
    // The data is flushed before the rename, so the final name appears only after the writing is
    // over.
    fsync(fd);
    ::close(fd);
    ::rename(s.tempPath, s.reportPath);
}

int signalIndex(int sig)
{
    for (int i = 0; i < kSignalCount; ++i) {
        if (kSignals[i] == sig)
            return i;
    }
    return -1;
}

void restoreAndRaise(int sig)
{
    const int index = signalIndex(sig);
    if (index >= 0)
        sigaction(sig, &writerState().previous[index], nullptr);
    // Still blocked inside this handler: delivered with the previous disposition
    // as soon as the handler returns, whether the signal was raised or a fault.
    raise(sig);
}

void onFatalSignal(int sig, siginfo_t *info, void *)
{
    const int savedErrno = errno;
    const pid_t self = currentThreadId();
    pid_t expected = 0;
    // On failure the exchange puts the current owner's id into `expected`, which is how the branch
    // below tells a second signal on this thread from one on another thread.
    if (!writerState().writingThread.compare_exchange_strong(expected, self)) {
        if (expected == self) {
            // The report writer itself failed: die without a report.
            restoreAndRaise(sig);
            errno = savedErrno;
            return;
        }
        // Another thread is writing the report; the process ends when it is done.
        for (;;)
            pause();
    }
    writeReport(sig, info, self);
    restoreAndRaise(sig);
    errno = savedErrno;
}

// An alternate stack belongs to a single thread, so this has to run on the thread that called
// `install`.
void restoreStack()
{
    WriterState &s = writerState();
    if (s.ownStack) {
        sigaltstack(&s.previousStack, nullptr);
        s.ownStack = false;
    }
}

bool formatPaths(const std::string &folder)
{
    WriterState &s = writerState();
    timespec now = {};
    clock_gettime(CLOCK_REALTIME, &now);
    // Uses the time of installation, not of the crash: process 4321 at 1700000000 s and 250000000
    // ns gives "4321-1700000000250" plus the suffix.
    const std::string base = folder + "/" + std::to_string(getpid()) + "-"
        + std::to_string(static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000)
        + ZRCrashReport::kReportSuffix;
    const std::string temp = base + ".tmp";
    // The temporary name is the longer one, so this check covers both buffers; `>=` leaves room
    // for the terminator.
    if (temp.size() >= sizeof(s.tempPath))
        return false;
    std::memcpy(s.reportPath, base.c_str(), base.size() + 1);
    std::memcpy(s.tempPath, temp.c_str(), temp.size() + 1);
    return true;
}

} // namespace

bool ZRCrashWriter::install(const std::string &folder)
{
    WriterState &s = writerState();
    if (s.installed || !formatPaths(folder))
        return false;

    // The first call loads the unwinder; doing it now keeps the handler from loading it.
    void *frames[2];
    backtrace(frames, 2);

    // Handlers run on a stack of their own on this thread, so a stack overflow is reported too.
    stack_t current = {};
    // A thread that already has an alternate stack keeps it; `ownStack` records whether there is
    // anything to undo.
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
        stack_t own = {};
        own.ss_sp = g_altStack;
        own.ss_size = kAltStackSize;
        if (sigaltstack(&own, &s.previousStack) == 0)
            s.ownStack = true;
    }

    struct sigaction action = {};
    action.sa_sigaction = onFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    // Blocking the whole set holds back the other listed signals while a report is written, and
    // keeps the raised signal pending until the handler returns.
    sigemptyset(&action.sa_mask);
    for (int sig : kSignals)
        sigaddset(&action.sa_mask, sig);
    for (int i = 0; i < kSignalCount; ++i) {
        if (sigaction(kSignals[i], &action, &s.previous[i]) != 0) {
            // Undoes just the handlers replaced so far; entries from `i` onward hold no saved
            // handler yet.
            for (int j = 0; j < i; ++j)
                sigaction(kSignals[j], &s.previous[j], nullptr);
            restoreStack();
            return false;
        }
    }
    s.writingThread.store(0);
    s.installed = true;
    return true;
}

void ZRCrashWriter::uninstall()
{
    WriterState &s = writerState();
    if (!s.installed)
        return;
    for (int i = 0; i < kSignalCount; ++i)
        sigaction(kSignals[i], &s.previous[i], nullptr);
    restoreStack();
    s.installed = false;
}

void ZRCrashWriter::publish(std::unique_ptr<std::string> lines)
{
    WriterState &s = writerState();
    // The new pointer goes out before old blocks can be freed, so `context` is not left pointing
    // at a released string.
    s.context.store(lines.get(), std::memory_order_release);
    s.blocks.push_back(std::move(lines));
    releaseRetired();
}

void ZRCrashWriter::releaseRetired()
{
    WriterState &s = writerState();
    // The size check also protects `end() - 1` below, which is invalid on an empty vector.
    if (s.installed || s.blocks.size() <= 1)
        return;
    // The last block is the one `context` points at: of three blocks the first two go and the
    // third stays.
    s.blocks.erase(s.blocks.begin(), s.blocks.end() - 1);
}
