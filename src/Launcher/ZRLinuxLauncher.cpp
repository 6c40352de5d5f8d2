/*
 * Loads the host library from a given folder and works out the running program's paths. The paths
 * build on each other, application folder from executable folder from executable path, and a
 * non-empty result is kept in the base class's members so that later calls skip the work.
 * loadKeystone also moves the working directory, and on failure moves it to the executable's
 * folder.
 */
#include "Launcher/ZRLinuxLauncher.h"

#include "Launcher/ZRLauncherLog.h"

#include <string>
#include <vector>

#include <dlfcn.h>
#include <unistd.h>

namespace {

void enterFolder(const std::filesystem::path &folder)
{
    std::error_code ec;
    std::filesystem::current_path(folder, ec);
}

} // namespace

int ZRLinuxLauncher::loadKeystone(const std::filesystem::path &folder)
{
    const std::filesystem::path library = folder / kLibraryName;
    enterFolder(folder);
    ZRLAUNCHER_LOG("INFO", "dlopen: libKeystone.so");
    // RTLD_NOW makes unresolved functions fail here, where the reason can be logged, and not
    // during a later call. RTLD_LOCAL keeps the library's symbols from resolving references in
    // libraries loaded afterwards.
    void *handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char *reason = dlerror();
        const std::string line = std::string("dlopen failed, error=") + (reason ? reason : "unknown");
        ZRLAUNCHER_LOG("ERROR", line.c_str());
        enterFolder(executableFolder());
        return 1;
    }
    m_entry = reinterpret_cast<StartKeystoneFn>(dlsym(handle, "StartKeystone"));
    if (!m_entry) {
        ZRLAUNCHER_LOG("ERROR", "dlsym(StartKeystone) failed");
        dlclose(handle);
        enterFolder(executableFolder());
        return 2;
    }
    // The library stays loaded for the rest of the process.
    ZRLAUNCHER_LOG("INFO", "libKeystone.so loaded OK");
    return 0;
}

std::filesystem::path ZRLinuxLauncher::executablePath()
{
    if (m_executablePath.empty()) {
        std::vector<char> buffer(261);
        for (;;) {
            const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
            if (n < 0) {
                m_executablePath = m_programPath;
                break;
            }
            // readlink neither terminates the result nor reports truncation, so a completely
            // filled buffer may hold a cut path: 261 bytes returned means another try with 522.
            if (size_t(n) < buffer.size()) {
                m_executablePath = std::string(buffer.data(), size_t(n));
                break;
            }
            buffer.resize(buffer.size() * 2);
        }
    }
    return m_executablePath;
}

std::filesystem::path ZRLinuxLauncher::executableFolder()
{
    if (m_executableFolder.empty()) {
        const std::string path = executablePath().string();
        const size_t last = path.find_last_of('/');
        if (last == std::string::npos) {
            m_executableFolder = std::filesystem::path();
        } else {
            // Skips repeated slashes before the name: "/opt/zr//launcher" gives "/opt/zr". When
            // nothing but slashes precedes the name, as in "/launcher", the folder is the root.
            const size_t end = path.find_last_not_of('/', last);
            m_executableFolder = end == std::string::npos ? std::string("/") : path.substr(0, end + 1);
        }
    }
    return m_executableFolder;
}

std::filesystem::path ZRLinuxLauncher::applicationFolder()
{
    if (m_applicationFolder.empty())
        m_applicationFolder = executableFolder();
    return m_applicationFolder;
}
