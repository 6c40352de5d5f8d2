#pragma once

#include "ZRWebView/ZRWebViewGlobal.h"

#include <QString>

// Whether the engine's sub-processes (the renderers run the pages' scripts,
// third-party frames included) run in the engine's sandbox. On wherever the
// engine can set it up; off only where it cannot, decided before the engine
// starts, since there the engine would abort rather than start without it:
// a process running as root, or a kernel that gives an unprivileged process
// no user namespaces. A sandbox switched off in the environment the engine
// reads stays off.
class ZRWEBVIEW_EXPORT ZRWebViewSandbox
{
public:
    struct Decision
    {
        bool on = false;
        QString reason; // why it is off; empty when on
    };

    // This process on this kernel.
    static Decision decide();
    // The rule itself.
    static Decision decide(bool root, bool userNamespaces, bool offInEnvironment);
    // Whether a child of this process can make the user, process and network
    // namespaces the engine's sandbox puts its sub-processes in.
    static bool userNamespacesAvailable();
    // The one log line that says which.
    static QString describe(const Decision &decision);
};
