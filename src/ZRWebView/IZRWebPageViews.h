#pragma once

#include "PluginCenter/IZRPluginInterface.h"

#include <QString>

class QWidget;

// How a host places a platform page inside one of its own widgets without
// knowing the web engine. Created by its type name through the plug-in
// center, on the main thread only.
// Header only; its type identity is shared by every library that includes it.
class Q_DECL_EXPORT IZRWebPageViews : public IZRPluginInterface
{
public:
    ~IZRWebPageViews() override = default;

    bool isThreadSafe() const override { return false; }

    // A new widget, owned by the parent, showing the H5 path ("/a/b" or
    // "a/b", resolved against the H5 base) or an http(s) address. It follows
    // the login: the page loads with the user's cookies now and after every
    // login, and shows nothing of the user after a logout. Its Qt property
    // "loaded" (bool) tells whether the page's load ended; its invokable
    // "load" loads the page again. Null, with a log line, when the engine is
    // not running.
    virtual QWidget *createPageView(QWidget *parent, const QString &url) = 0;
};
