/*
 * Spawns a program after checking that its path exists.
 */
#include "Launcher/ZRLaunchProcess.h"

#include "Launcher/ZRLauncherLog.h"

#include <filesystem>

#include <spawn.h>

extern char **environ;

bool ZRLaunchProcess::invoke(const std::string &path, const std::vector<std::string> &args)
{
    ZRLAUNCHER_LOG("INFO", "ZRLaunchProcess::invoke");
    std::error_code ec;
    // With an error code passed, a path that cannot be examined gives false instead of an
    // exception.
    if (!std::filesystem::exists(path, ec)) {
        ZRLAUNCHER_LOG("ERROR", "exe not found");
        return false;
    }
    std::vector<std::string> words = {path};
    words.insert(words.end(), args.begin(), args.end());
    // These pointers lead into the strings of words, which must not change or go away before the
    // spawn.
    std::vector<char *> argv;
    for (std::string &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    return posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ) == 0;
}
