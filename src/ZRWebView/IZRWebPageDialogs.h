#pragma once

#include "PluginCenter/IZRPluginInterface.h"

#include <QString>

// How the host shows any platform page in a window of its own without
// knowing the web engine. Created by its type name through the plug-in
// center, on the main thread only.
// Header only; its type identity is shared by every library that includes it.
class Q_DECL_EXPORT IZRWebPageDialogs : public IZRPluginInterface
{
public:
    ~IZRWebPageDialogs() override = default;

    bool isThreadSafe() const override { return false; }

    // A new web view dialog showing the H5 path ("/a/b" or "a/b", resolved
    // against the H5 base) or an http(s) address, loaded once the login
    // cookies are set. False, with a log line, when the engine is not running.
    virtual bool openPageDialog(const QString &url, const QString &title) = 0;
};
