#pragma once

#include "ZRStdUI/StdUI/Popup/ZRPopup.h"
#include "ZRWebView/IZRWebViewModule.h"
#include "ZRWebView/ZRWebViewGlobal.h"

#include <QJsonObject>
#include <QString>

#include <functional>

class ZRWebViewWidget;

// The platform's captcha page in a small popup modal to its window, painted
// in the popup's colour. Whatever happens (a report of the page, the user's
// close, a dismissal, destruction) its caller hears exactly one result; the
// popup closes after the page's report.
class ZRWEBVIEW_EXPORT ZRWebCaptchaPopup : public ZRPopup
{
    Q_OBJECT
public:
    using ResultCallback = std::function<void(EnZRCaptchaResult, const QString &)>;

    static constexpr int kPanelSize = 400;

    ZRWebCaptchaPopup(QWidget *parent, const QString &url, const QString &title, ResultCallback callback);
    ~ZRWebCaptchaPopup() override;

    // Shows the popup and loads the page.
    void present();
    // The page's report (the parameters of "command_captcha_result").
    void handleResult(const QJsonObject &params);
    // Settles with "closed" unless settled, and closes.
    void dismiss();
    // Calls the caller's callback the first time only.
    void settle(EnZRCaptchaResult result, const QString &text);
    bool isSettled() const { return m_settled; }
    ZRWebViewWidget *webView() const { return m_webView; }

    // The script that paints the page's background in the colour (kept once per document).
    static QString hostStyleScript(const QColor &color);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void injectHostStyle();

    ZRWebViewWidget *m_webView = nullptr;
    QString m_url;
    ResultCallback m_callback;
    bool m_settled = false;
};
