// Loads the host library given as the first argument, calls StartKeystone with
// the program name and the remaining arguments, then prints what the fixture
// modules journaled (one line each) and returns the entry's result. The feedback
// session generation the run left goes to standard error.
// ZRFX_BUILTIN_SERVER=http://127.0.0.1:<port> puts every host of the built-in
// deployment table at that address, so that a test sees what reaches one.
#include "ZRFixtureJournal.h"

#include "ZRBaseBiz/Config/ZRServerConfig.h"
#include "ZRCore/Feedback/CZRUserFeedback.h"

#include <dlfcn.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void moveBuiltInServersTo(const std::string &origin)
{
    static const std::string http = origin;
    static const std::string push = "ws" + origin.substr(origin.find(':')) + "/pcws";
    static const std::string language = origin + "/service-i18n.trade";
    static const std::string collector = origin + "/sa?project=default";
    static std::array<ZREnvEndpoints, 3> table = kZREnvTable;
    for (ZREnvEndpoints &row : table) {
        row.ucBaseUrl = row.marketApiBaseUrl = row.tradeBaseUrl = row.ossApiHost = row.clientLogBaseUrl =
            row.h5BaseUrl = row.msgCenterBaseUrl = row.cmsBaseUrl = http;
        row.quotePushUrl = push;
        row.i18nBaseUrl = language;
        row.sensorsUrl = collector;
    }
    ZRServerConfig::useEnvTable(&table);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <libKeystone.so> [arguments...]\n", argv[0]);
        return 100;
    }
    void *host = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!host) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 101;
    }
    if (const char *builtIn = std::getenv("ZRFX_BUILTIN_SERVER"))
        moveBuiltInServersTo(builtIn);
    using Entry = int (*)(int, char **);
    const auto start = reinterpret_cast<Entry>(dlsym(host, "StartKeystone"));
    if (!start)
        return 102;

    std::vector<char *> args{argv[0]};
    args.insert(args.end(), argv + 2, argv + argc);
    args.push_back(nullptr);
    const int result = start(int(args.size()) - 1, args.data());

    std::fprintf(stderr, "feedback session generation: %llu\n",
                 static_cast<unsigned long long>(CZRUserFeedback::sessionGeneration()));
    for (const std::string &line : ZRFixtureJournal::take())
        std::printf("%s\n", line.c_str());
    return result;
}
