#include "ZRFuzzSupport.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace zrfuzz {

void ensureApp()
{
    if (QCoreApplication::instance())
        return;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Lives for the whole process, like the application.
    static QTemporaryDir dataHome;
    if (!qEnvironmentVariableIsSet("ZR_DATA_HOME") && dataHome.isValid())
        qputenv("ZR_DATA_HOME", dataHome.path().toUtf8());
    static int argc = 1;
    static char name[] = "zr-fuzz";
    static char *argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

void fail(const char *file, int line, const char *what)
{
    std::fprintf(stderr, "%s:%d: promise broken: %s\n", file, line, what);
    std::fflush(stderr);
    std::abort();
}

} // namespace zrfuzz
