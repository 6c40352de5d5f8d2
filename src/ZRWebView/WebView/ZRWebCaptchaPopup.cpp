/*
 * Hosts the captcha page and reduces every way it can end to one callback. The page's report, a
 * dismissal, the window's close and destruction all go through settle, where m_settled lets only
 * the first pass. The constructor just wires things up; the page loads in present.
 */
#include "ZRWebView/WebView/ZRWebCaptchaPopup.h"

#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRStdUI/Theme/ZRTokenColor.h"
#include "ZRWebView/WebView/ZRCaptchaReport.h"
#include "ZRWebView/WebView/ZRWebViewWidget.h"
#include "ZRWebView/ZRWebViewDefine.h"

#include <QCloseEvent>

ZRWebCaptchaPopup::ZRWebCaptchaPopup(QWidget *parent, const QString &url, const QString &title,
                                     ResultCallback callback)
    : ZRPopup(parent)
    , m_url(url)
    , m_callback(std::move(callback))
{
    setWindowModality(Qt::WindowModal);
    setNavigationVisible(false);
    setCloseVisible(true);
    setTitle(title);
    m_webView = new ZRWebViewWidget(contentArea());
    setContentWidget(m_webView);
    applyLayout(parent, kPanelSize, kPanelSize);
    // Registered before present loads the page, so no report can come ahead of its handler.
    m_webView->registerJSHandler(QString::fromLatin1(kCaptchaResult), [this](const QJsonObject &params) {
        handleResult(params);
        return QJsonObject();
    });
    connect(m_webView, &ZRWebViewWidget::loadingStateChanged, this, [this](bool loading, int) {
        // Repeated after each load because a new document lacks the style element; within one
        // document the script's id check stops a second copy.
        if (!loading)
            injectHostStyle();
    });
}

ZRWebCaptchaPopup::~ZRWebCaptchaPopup()
{
    // Covers a popup deleted without being closed; after an earlier result this does nothing.
    settle(kZRCaptchaClosed, {});
}

void ZRWebCaptchaPopup::present()
{
    ZRPopup::present();
    m_webView->loadUrl(m_url);
    ZRLOG_INFO(Web, "[webview][captcha] present: url={}, panel={}x{}", m_url, width(), height());
}

void ZRWebCaptchaPopup::settle(EnZRCaptchaResult result, const QString &text)
{
    if (m_settled)
        return;
    // The flag is set and the callback moved out before the call, so a callback that closes or
    // dismisses the popup finds it settled and cannot be called twice.
    m_settled = true;
    const ResultCallback callback = std::exchange(m_callback, nullptr);
    if (callback)
        callback(result, text);
}

void ZRWebCaptchaPopup::handleResult(const QJsonObject &params)
{
    if (m_settled) {
        ZRLOG_INFO(Web, "[webview][captcha] duplicate result ignored (already settled)");
        return;
    }
    // The form serves the log line only and does not affect the outcome.
    QString form = params.value(QLatin1String("form")).toString();
    if (form.isEmpty())
        form = QStringLiteral("desktop");
    const ZRCaptchaReport report = ZRCaptchaReport::evaluate(params);
    // The text's length is logged instead of the ticket itself.
    ZRLOG_INFO(Web, "[webview][captcha] result: form={}, outcome={}, value_len={}", form, int(report.result),
               report.text.size());
    // Must come before close: closeEvent settles with "closed", which would otherwise win over the
    // page's report.
    settle(report.result, report.text);
    close();
}

void ZRWebCaptchaPopup::dismiss()
{
    settle(kZRCaptchaClosed, {});
    close();
}

void ZRWebCaptchaPopup::closeEvent(QCloseEvent *event)
{
    settle(kZRCaptchaClosed, {});
    ZRPopup::closeEvent(event);
}

QString ZRWebCaptchaPopup::hostStyleScript(const QColor &color)
{
    // An opaque colour becomes "#rrggbb"; a translucent one keeps its alpha as a fraction, 128 of
    // 255 being written as 0.502.
    const QString css = color.alpha() == 255
        ? color.name(QColor::HexRgb)
        : QStringLiteral("rgba(%1, %2, %3, %4)")
              .arg(color.red())
              .arg(color.green())
              .arg(color.blue())
              .arg(color.alphaF(), 0, 'f', 3);
    return QStringLiteral("(function(){var id='__zrCaptchaHostStyle';if(document.getElementById(id))return;"
                          "var el=document.createElement('style');el.id=id;el.textContent='html, body, "
                          ".t-captcha-container { background: %1 !important; }';"
                          "(document.head||document.documentElement).appendChild(el);})();")
        .arg(css);
}

void ZRWebCaptchaPopup::injectHostStyle()
{
    const QColor color = ZRTokenColor(QStringLiteral("ct-block-prominent")).value();
    // Without a valid colour the page keeps its own background.
    if (!color.isValid())
        return;
    m_webView->executeJS(hostStyleScript(color));
}
