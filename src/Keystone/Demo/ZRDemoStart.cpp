/*
 * Builds the runner the arguments ask for, turns its final status into the application's exit code
 * and leaves it waiting for the login messages.
 */
#include "Keystone/Demo/ZRDemoRunner.h"
#include "Keystone/ZRDemoLaunch.h"

#include <QCoreApplication>

#include <type_traits>

// The library's entry point, which the host resolves from this library only.
extern "C" KEYSTONEDEMO_EXPORT QObject *zrStartDemo(const ZRDemoLaunch &launch, QString *error)
{
    std::unique_ptr<ZRDemoRunner> runner = ZRDemoRunner::fromArguments(launch.arguments, error);
    // An error text means an unknown demo name, which must not fall back to the main window's
    // walk.
    if (!runner && (!error || error->isEmpty()))
        runner = ZRDemoRunner::forMainWindow(launch.arguments, launch.window, launch.switchUser);
    if (!runner)
        return nullptr;
    QObject::connect(runner.get(), &ZRDemoRunner::finished, qApp, [](int status) { QCoreApplication::exit(status); });
    runner->startAtLoginReady(launch.loginPending);
    // Ownership passes to the caller.
    return runner.release();
}

static_assert(std::is_same_v<decltype(&zrStartDemo), ZRStartDemoFn>);
