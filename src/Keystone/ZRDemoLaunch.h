#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QObject;
class ZRMainWindow;

// What the host hands a developer run ("--demo=NAME", "--screenshots=DIR").
// The runs live in a library of their own (libKeystoneDemo.so), which only
// such a run loads; this is the contract of its entry point.
struct ZRDemoLaunch
{
    QStringList arguments;
    ZRMainWindow *window = nullptr;
    // Logs the current user out and the other demo user in; false when there is none.
    std::function<bool()> switchUser;
    // Whether the host is logging in again (a screenshot run then goes on).
    std::function<bool()> loginPending;
};

// Starts the run the arguments ask for once the login start-up is done and
// returns it; the caller owns it, and the run ends the application with its
// status. Null when the arguments ask for none, or with `error` set when they
// name an unknown demo.
using ZRStartDemoFn = QObject *(*)(const ZRDemoLaunch &launch, QString *error);
inline constexpr char kZRStartDemoEntry[] = "zrStartDemo";
