/*
 * Turns Qt modifiers and buttons into the engine's flag bits and passes page commands on to the
 * QWebEnginePage given by the caller. Nothing is kept between calls, and a command that cannot run
 * leaves only a warning in the log, so the caller gets no result to test.
 */
#include "ZRWebView/WebView/ZRWebViewCef.h"

#include "ZRCore/Log/ZRLogMacros.h"

#include <QWebEngineHistory>
#include <QWebEnginePage>

namespace ZRWebViewCef {

// Shift with Alt gives 2 | 8 = 10. The button bits start at 16, so this value and one from
// toCefButtonFlags can be joined with a bitwise or without overlap.
uint32_t toCefKeyboardFlags(Qt::KeyboardModifiers modifiers)
{
    uint32_t flags = 0;
    if (modifiers & Qt::ShiftModifier)
        flags |= kShiftDown;
    if (modifiers & Qt::ControlModifier)
        flags |= kControlDown;
    if (modifiers & Qt::AltModifier)
        flags |= kAltDown;
    return flags;
}

uint32_t toCefButtonFlags(Qt::MouseButtons buttons)
{
    uint32_t flags = 0;
    if (buttons & Qt::LeftButton)
        flags |= kLeftButtonDown;
    if (buttons & Qt::MiddleButton)
        flags |= kMiddleButtonDown;
    if (buttons & Qt::RightButton)
        flags |= kRightButtonDown;
    return flags;
}

int toCefButtonType(Qt::MouseButton button)
{
    switch (button) {
    case Qt::RightButton:
        return kButtonRight;
    case Qt::MiddleButton:
        return kButtonMiddle;
    default:
        return kButtonLeft;
    }
}

void cefLoadUrl(QWebEnginePage *page, const QUrl &url)
{
    if (!page) {
        ZRLOG_WARN(Web, "cefLoadUrl: browser invalid, url dropped: {}", url.toString());
        return;
    }
    page->load(url);
}

void cefReload(QWebEnginePage *page)
{
    if (!page) {
        ZRLOG_WARN(Web, "cefReload: browser invalid, reload skipped");
        return;
    }
    page->triggerAction(QWebEnginePage::Reload);
}

void cefGoBack(QWebEnginePage *page)
{
    // The null test has to come first, since history() is called on the page.
    if (!page || !page->history()->canGoBack()) {
        ZRLOG_WARN(Web, "cefGoBack: browser invalid or cannot go back, skipped");
        return;
    }
    page->triggerAction(QWebEnginePage::Back);
}

void cefGoForward(QWebEnginePage *page)
{
    if (!page || !page->history()->canGoForward()) {
        ZRLOG_WARN(Web, "cefGoForward: browser invalid or cannot go forward, skipped");
        return;
    }
    page->triggerAction(QWebEnginePage::Forward);
}

void cefExecuteJS(QWebEnginePage *page, const QString &code)
{
    if (!page) {
        // The log gets at most the first 80 bytes of the script's UTF-8 text.
        ZRLOG_WARN(Web, "cefExecuteJS: browser invalid, js dropped: {}", code.toUtf8().left(80));
        return;
    }
    page->runJavaScript(code);
}

} // namespace ZRWebViewCef
