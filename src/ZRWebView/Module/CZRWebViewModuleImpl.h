#pragma once

#include "ZRWebView/IZRWebViewModule.h"
#include "ZRWebView/ZRWebViewGlobal.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <string>
#include <utility>

struct ZRLoginResultData;
class ZRWebCaptchaPopup;
class ZRWebPagePopup;

// The one IZRWebViewModule of the process (made by the web-view module's
// factory). A phone page loads only once its login cookies are set, and only
// for the open that is still current and the session it was opened for.
// Main thread only.
class ZRWEBVIEW_EXPORT CZRWebViewModuleImpl : public QObject, public IZRWebViewModule
{
    Q_OBJECT
public:
    CZRWebViewModuleImpl();
    ~CZRWebViewModuleImpl() override;

    void openPhonePage(QWidget *parent, const QString &url, const QString &title, int width, int height) override;
    void openPhonePage(QWidget *parent, const QString &url, const QString &title,
                       std::function<void(EnZRH5PageOpenResult)> callback, int width, int height) override;
    void closePhonePages() override;
    void showCaptcha(QWidget *parent, const QString &theme, const QString &title,
                     std::function<void(EnZRCaptchaResult, const QString &)> callback) override;
    void openDebugPage(QWidget *parent, const QString &url, const QString &title, int width, int height) override;

    // The open popups, null when closed.
    ZRWebPagePopup *pagePopup() const;
    ZRWebPagePopup *debugPopup() const;
    ZRWebCaptchaPopup *captchaPopup() const;

    // An http(s) address (scheme in any case) unchanged; "/a" as base + "/a";
    // anything else as base + "/" + it. Nothing is trimmed.
    static QString resolvePageAddress(const QString &base, const QString &url);
    // Lower-case hex SHA-256 of "<uin>|<session>|<env>|<H5 base>"; empty
    // without a user id or a session.
    static std::string openKey(const ZRLoginResultData &session, const std::string &envKey, const std::string &base);
    // "dark" or "light" from a theme as given: trimmed, any case; anything else is "light".
    static QString captchaTheme(const QString &theme);

private:
    using Callback = std::function<void(EnZRH5PageOpenResult)>;

    void openPhonePageImpl(QWidget *parent, const QString &url, const QString &title, int width, int height,
                           Callback callback);
    // Creates the popup of the field if needed, titles, lays out and shows it
    // and stamps it with the next open generation.
    std::pair<QPointer<ZRWebPagePopup>, uint64_t> presentPagePopup(QPointer<ZRWebPagePopup> &field, QWidget *parent,
                                                                   const QString &title, int width, int height);
    void onPagePopupDestroyed();

    uint64_t m_openGeneration = 0;
    QPointer<ZRWebPagePopup> m_pagePopup;
    QString m_currentPageUrl;
    std::string m_openKey;
    bool m_closeHookConnected = false;
    QPointer<ZRWebPagePopup> m_debugPopup;
    QPointer<ZRWebCaptchaPopup> m_captchaPopup;
};
