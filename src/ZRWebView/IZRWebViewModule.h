#pragma once

#include "PluginCenter/IZRPluginInterface.h"

#include <QString>

#include <functional>

class QWidget;

// What came of an openPhonePage with a result callback.
enum EnZRH5PageOpenResult {
    kZRH5PageOpened = 0,         // shown, its page is loading
    kZRH5PageNoParent = 1,       // no parent widget: nothing happened
    kZRH5PageEngineOff = 2,      // the web engine is not running: nothing happened
    kZRH5PageNotLoggedIn = 3,    // no logged-in user: nothing happened
    kZRH5PageSessionChanged = 4, // session or H5 base changed while the cookies were set: closed
    kZRH5PageSuperseded = 5,     // opened again, closed or hidden first: nothing loaded for this call
};

// What came of a captcha; each captcha reports exactly once.
enum EnZRCaptchaResult {
    kZRCaptchaSolved = 0,   // the text is the ticket and its random string, joined by one space
    kZRCaptchaClosed = 1,   // closed, replaced, dismissed or destroyed without a result
    kZRCaptchaNoTicket = 2, // the page reported something without a usable ticket
    kZRCaptchaNotShown = 3, // no parent widget, or the web engine is not running
};

// How other libraries show the platform's H5 pages and its captcha without
// knowing the web engine. Created by its type name through the plug-in
// center, on the main thread only: one object per process. At most one
// phone page, one debug page and one captcha are open at a time; opening
// another reuses (or, for the captcha, replaces) the open one.
// Header only; its type identity is shared by every library that includes it.
class Q_DECL_EXPORT IZRWebViewModule : public IZRPluginInterface
{
public:
    ~IZRWebViewModule() override = default;

    bool isThreadSafe() const override { return false; }

    // A phone-size popup over the parent's window showing the H5 path ("/a/b"
    // or "a/b", resolved against the H5 base) or an http(s) address, loaded
    // once the login cookies are set. Closing it posts message 24.
    virtual void openPhonePage(QWidget *parent, const QString &url, const QString &title, int width, int height) = 0;
    // The same for a logged-in user only; the callback hears once what came of it.
    virtual void openPhonePage(QWidget *parent, const QString &url, const QString &title,
                               std::function<void(EnZRH5PageOpenResult)> callback, int width, int height) = 0;
    // Closes the captcha, the debug page and the phone page.
    virtual void closePhonePages() = 0;
    // The platform's captcha page in the theme "dark" or "light".
    virtual void showCaptcha(QWidget *parent, const QString &theme, const QString &title,
                             std::function<void(EnZRCaptchaResult, const QString &)> callback) = 0;
    // An absolute address, as given, in a popup of its own.
    virtual void openDebugPage(QWidget *parent, const QString &url, const QString &title, int width, int height) = 0;
};
