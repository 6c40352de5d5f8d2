/*
 * Holds the process-wide reporting state and ties the crash writer to a separate handler program.
 * The public functions work on one shared state under its mutex. A change to the tags or the user
 * renders the whole context as text again and hands it to ZRCrashWriter. init publishes the
 * context, installs the writer and, given a usable DSN and a handler path, spawns the handler. The
 * write end of the handler's pipe then stays open until close or the end of the process, which the
 * handler sees as end-of-file.
 */
#include "CrashReport/ZRCrashReport.h"

#include "CrashReport/ZRCrashDsn.h"
#include "CrashReport/ZRCrashWriter.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

extern char **environ;

namespace {

// The handler program reads the end of this pipe; it sees end-of-file when the
// process ends, crashed or not, and then delivers what the crash left behind.
constexpr int kHandlerMonitorFd = 3;

struct ReporterState
{
    // Guards the fields below. hasUser is separate from userId because an empty id is still a user
    // and gets its line; a handlerPipe of -1 means no handler is connected.
    std::mutex mutex;
    bool running = false;
    std::string release;
    std::string environment;
    bool hasUser = false;
    std::string userId;
    std::map<std::string, std::string, std::less<>> tags;
    int handlerPipe = -1;
};

ReporterState &reporterState()
{
    // Built on first use, so a tag can be set before init, even from another library's static
    // initialiser.
    static ReporterState s;
    return s;
}

// Values stay on their line; keys keep to a plain alphabet so the report reads back.
std::string lineValue(std::string_view value)
{
    std::string out(value);
    // A line break inside a value would start a line that reads as a key of its own.
    for (char &c : out) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    return out;
}

std::string keyName(std::string_view key)
{
    // Different keys can become one: "a b" and "a:b" both give "a_b", and the later tag then
    // replaces the earlier.
    std::string out(key);
    for (char &c : out) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'
            || c == '-' || c == '.';
        if (!plain)
            c = '_';
    }
    return out;
}

// Caller holds the mutex.
void publishContext(const ReporterState &s)
{
    // Built in full each time, and ownership passes to the writer. Tag keys go in as they are
    // because setTag has already cleaned them.
    auto lines = std::make_unique<std::string>();
    *lines += "release: " + lineValue(s.release) + "\n";
    *lines += "environment: " + lineValue(s.environment) + "\n";
    if (s.hasUser)
        *lines += "user.id: " + lineValue(s.userId) + "\n";
    for (const auto &[key, value] : s.tags)
        *lines += "tag." + key + ": " + lineValue(value) + "\n";
    ZRCrashWriter::publish(std::move(lines));
}

bool prepareFolder(const std::string &folder)
{
    if (folder.empty()) {
        std::fprintf(stderr, "[ZRCrashReport] no database folder\n");
        return false;
    }
    // The error_code overloads do not throw. The result of the creation is not consulted; what
    // counts is whether a folder is there afterwards.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!std::filesystem::is_directory(folder, ec)) {
        std::fprintf(stderr, "[ZRCrashReport] database folder unusable: %s\n", folder.c_str());
        return false;
    }
    return true;
}

// Starts the handler with the read end of a pipe as its descriptor 3; returns
// the write end, or -1 when it could not be started.
int startHandler(const ZRCrashReportOptions &options, const ZRCrashDsn &dsn)
{
    int fds[2];
    // Close-on-exec keeps the write end out of the handler. If the handler inherited it, its own
    // copy would hold the pipe open and end-of-file would never come.
    if (pipe2(fds, O_CLOEXEC) != 0)
        return -1;
    // Keep both ends above the target descriptor so the dup in the child always happens.
    int readEnd = fcntl(fds[0], F_DUPFD_CLOEXEC, kHandlerMonitorFd + 1);
    int writeEnd = fcntl(fds[1], F_DUPFD_CLOEXEC, kHandlerMonitorFd + 1);
    ::close(fds[0]);
    ::close(fds[1]);
    // Either duplicate may have failed alone, so the one that succeeded is closed.
    if (readEnd < 0 || writeEnd < 0) {
        if (readEnd >= 0)
            ::close(readEnd);
        if (writeEnd >= 0)
            ::close(writeEnd);
        return -1;
    }

    const std::string monitor = std::to_string(kHandlerMonitorFd);
    std::vector<std::string> args = {options.handlerPath, "--database", options.databasePath,
                                     "--url", dsn.ingestUrl(), "--key", dsn.publicKey(),
                                     "--monitor-fd", monitor};
    // These pointers refer to the strings in args, which must stay unchanged until the spawn
    // returns.
    std::vector<char *> argv;
    for (std::string &arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    // The handler outlives nothing it needs a password for: the demo login's
    // variable stays behind.
    std::vector<char *> env;
    // The 18 characters compared include the "=", so a variable whose name merely begins the same
    // way is kept.
    for (char **entry = environ; *entry; ++entry) {
        if (std::strncmp(*entry, "ZR_LOGIN_PASSWORD=", 18) != 0)
            env.push_back(*entry);
    }
    env.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard error is not redirected, so the handler shares this process's.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // The duplicate does not carry the close-on-exec flag, so descriptor 3 stays open in the
    // handler while the original read end closes.
    posix_spawn_file_actions_adddup2(&actions, readEnd, kHandlerMonitorFd);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, options.handlerPath.c_str(), &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(readEnd);
    // posix_spawn returns the error number itself, so the message uses rc and not errno.
    if (rc != 0) {
        std::fprintf(stderr, "[ZRCrashReport] cannot start handler %s (error %d: %s)\n",
                     options.handlerPath.c_str(), rc, std::strerror(rc));
        ::close(writeEnd);
        return -1;
    }
    return writeEnd;
}

} // namespace

int ZRCrashReport::init(const ZRCrashReportOptions &options)
{
    ReporterState &s = reporterState();
    std::lock_guard lock(s.mutex);
    if (s.running)
        return kInitAlreadyRunning;
    if (!prepareFolder(options.databasePath))
        return kInitNoDatabase;

    // Published before the writer is installed, so that a crash right after installation already
    // has its release and environment. If installation fails, running stays false and init may be
    // called again.
    s.release = options.release;
    s.environment = options.environment;
    publishContext(s);
    if (!ZRCrashWriter::install(options.databasePath))
        return kInitSignalSetup;

    // Delivery is optional: with no DSN, an unusable one, no handler path or a failed start, the
    // pipe stays at -1 and init still succeeds.
    if (!options.dsn.empty()) {
        const std::optional<ZRCrashDsn> dsn = ZRCrashDsn::parse(options.dsn);
        if (!dsn)
            std::fprintf(stderr, "[ZRCrashReport] DSN not usable, reports stay in %s\n",
                         options.databasePath.c_str());
        else if (!options.handlerPath.empty())
            s.handlerPipe = startHandler(options, *dsn);
    }
    s.running = true;
    return kInitOk;
}

void ZRCrashReport::close()
{
    ReporterState &s = reporterState();
    std::lock_guard lock(s.mutex);
    if (!s.running)
        return;
    // The writer is uninstalled before the pipe closes, since end-of-file tells the handler to
    // deliver what is there. Tags and user are left alone, so a later init publishes them again.
    ZRCrashWriter::uninstall();
    ZRCrashWriter::releaseRetired();
    if (s.handlerPipe >= 0) {
        ::close(s.handlerPipe);
        s.handlerPipe = -1;
    }
    s.running = false;
}

bool ZRCrashReport::isRunning()
{
    ReporterState &s = reporterState();
    std::lock_guard lock(s.mutex);
    return s.running;
}

void ZRCrashReport::setTag(std::string_view key, std::string_view value)
{
    if (key.empty())
        return;
    ReporterState &s = reporterState();
    std::lock_guard lock(s.mutex);
    // The key is cleaned before the lookup, so setting "build id" twice updates the single tag
    // "build_id".
    s.tags[keyName(key)] = std::string(value);
    publishContext(s);
}

void ZRCrashReport::setUser(std::string_view id)
{
    ReporterState &s = reporterState();
    std::lock_guard lock(s.mutex);
    s.hasUser = true;
    s.userId = std::string(id);
    publishContext(s);
}

void ZRCrashReport::removeUser()
{
    ReporterState &s = reporterState();
    std::lock_guard lock(s.mutex);
    // With the flag off, the new context has no user line at all, rather than an empty one.
    s.hasUser = false;
    s.userId.clear();
    publishContext(s);
}
