/*
 * Runs the host library's entry and, when the library does not load, starts an older installed
 * version instead. Crash reporting is set up before the load and closed after the outcome is
 * known. For the fallback, the folders beside the application's own are filtered by name, parsed
 * into numbers and sorted newest first; the first lower one that holds the same program is
 * spawned. If none can be started, the load's error code becomes the exit code.
 */
#include "Launcher/ZRLauncher.h"

#include "Launcher/ZRLaunchProcess.h"
#include "Launcher/ZRLauncherLog.h"
#include "Launcher/ZRSentry.h"

#include <algorithm>
#include <limits>
#include <regex>

#ifndef ZR_LAUNCHER_RELEASE
#define ZR_LAUNCHER_RELEASE "1.0.0"
#endif

namespace {

// A path whose existence cannot be determined counts as missing.
bool pathExists(const std::filesystem::path &path)
{
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

// Compared element by element, a trailing separator making no difference.
std::filesystem::path comparable(const std::filesystem::path &folder)
{
    // Appending an empty element ends both spellings alike: "/opt/1.2.0" and "/opt/1.2.0/" become
    // "/opt/1.2.0/". This is text only; symbolic links are not resolved.
    return (folder / "").lexically_normal();
}

} // namespace

int ZRLauncher::startKeystone(int argc, char **argv)
{
    if (argc > 0 && argv[0])
        m_programPath = argv[0];

    const bool crashReporter =
        ZRSentry::init(executableFolder().string(), ZR_LAUNCHER_RELEASE, "release", ZRSentry::dsnSetting());

    const std::filesystem::path appFolder = applicationFolder();
    const int loaded = loadKeystone(appFolder);
    int exitCode = 0;
    if (loaded != 0) {
        ZRLAUNCHER_LOG("ERROR", "loadKeystone failed, trying lower version");
        // The older version runs as a process of its own, so this one ends with 0 as soon as it is
        // created.
        if (startFallback(appFolder)) {
            exitCode = 0;
        } else {
            m_errorHandler.handleLaunchError(loaded, executableFolder());
            exitCode = loaded;
        }
    } else if (m_entry) {
        ZRLAUNCHER_LOG("INFO", "Calling StartKeystone");
        exitCode = m_entry(argc, argv);
        m_errorHandler.reportResult(exitCode);
    } else {
        ZRLAUNCHER_LOG("ERROR", "startKeystone: function pointer not set");
        exitCode = 3;
        m_errorHandler.reportResult(exitCode);
    }

    // No branch above returns early, so a reporter that was started is closed on failures too.
    if (crashReporter)
        ZRSentry::close();
    return exitCode;
}

bool ZRLauncher::isVersionDir(const std::filesystem::path &path)
{
    static const std::regex pattern("\\d+\\.\\d+\\.\\d+");
    std::error_code ec;
    if (!std::filesystem::is_directory(path, ec))
        return false;
    // The whole name has to match: "1.2.10" passes, "v1.2.10" and "1.2.10-beta" do not.
    return std::regex_match(path.filename().string(), pattern);
}

// Takes the first three runs of digits and skips what lies between, so "1.2.10" gives 1, 2 and 10.
// The running folder comes here without the isVersionDir check; with fewer runs, the remaining
// parts keep their defaults.
ZRVersionEntry ZRLauncher::parseVersion(const std::filesystem::path &folder)
{
    ZRVersionEntry entry;
    entry.folder = folder;
    uint32_t *parts[] = {&entry.major, &entry.minor, &entry.patch};
    const std::string name = folder.filename().string();
    int found = 0;
    size_t at = 0;
    while (found < 3 && at < name.size()) {
        if (name[at] < '0' || name[at] > '9') {
            ++at;
            continue;
        }
        uint64_t value = 0;
        // Capping after every digit keeps long runs from wrapping: 4294967296 becomes 4294967295,
        // and ten times the cap still fits in 64 bits.
        for (; at < name.size() && name[at] >= '0' && name[at] <= '9'; ++at)
            value = std::min<uint64_t>(value * 10 + uint64_t(name[at] - '0'), std::numeric_limits<uint32_t>::max());
        *parts[found++] = uint32_t(value);
    }
    return entry;
}

std::vector<ZRVersionEntry> ZRLauncher::findVersionDirs(const std::filesystem::path &folder)
{
    std::vector<ZRVersionEntry> entries;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
        return entries;
    std::filesystem::directory_iterator it(folder, ec);
    const std::filesystem::directory_iterator end;
    // A read error ends the walk and keeps the folders found so far.
    while (!ec && it != end) {
        if (isVersionDir(it->path()))
            entries.push_back(parseVersion(it->path()));
        it.increment(ec);
    }
    // Newest first, because selectFallback takes the first entry that fits.
    std::sort(entries.begin(), entries.end(), [](const ZRVersionEntry &a, const ZRVersionEntry &b) { return b < a; });
    return entries;
}

std::optional<ZRVersionEntry> ZRLauncher::selectFallback(const ZRVersionEntry &running,
                                                         const std::vector<ZRVersionEntry> &entries)
{
    const std::filesystem::path programName = executablePath().filename();
    const std::filesystem::path runningFolder = comparable(running.folder);
    for (const ZRVersionEntry &entry : entries) {
        // With 1.4.0 running beside 1.5.0, 1.3.2 and 1.2.0, the first candidate is 1.3.2, then
        // 1.2.0 if 1.3.2 lacks the program. Leaving out the running folder keeps the launcher from
        // starting itself again.
        if (!(entry < running) || comparable(entry.folder) == runningFolder)
            continue;
        if (pathExists(entry.folder / programName))
            return entry;
    }
    return std::nullopt;
}

bool ZRLauncher::startFallback(const std::filesystem::path &appFolder)
{
    const std::filesystem::path parent = appFolder.parent_path();
    const std::vector<ZRVersionEntry> entries = findVersionDirs(parent);
    const std::optional<ZRVersionEntry> chosen = selectFallback(parseVersion(appFolder), entries);
    if (!chosen)
        return false;
    const std::filesystem::path child = chosen->folder / executablePath().filename();
    ZRLAUNCHER_LOG("WARN", "Falling back to lower version");
    return ZRLaunchProcess::invoke(child.string(), {});
}
