// Loads the host library given as the first argument, calls StartKeystone with
// the program name and the remaining arguments, then prints what the fixture
// modules journaled (one line each) and returns the entry's result. The feedback
// session generation the run left goes to standard error.
#include "ZRFixtureJournal.h"

#include "ZRCore/Feedback/CZRUserFeedback.h"

#include <dlfcn.h>

#include <cstdio>
#include <vector>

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
