#pragma once

#include "ZRWebView/ZRWebViewGlobal.h"

#include <QString>
#include <QUrl>
#include <Qt>

#include <cstdint>

class QWebEnginePage;

// The page operations the web view widget uses, and the mapping of Qt input
// values to the engine's event flags. The engine runs on the main thread, so
// each operation acts at once; a null page is logged and skipped.
namespace ZRWebViewCef {

// Engine event flags.
inline constexpr uint32_t kShiftDown = 2;
inline constexpr uint32_t kControlDown = 4;
inline constexpr uint32_t kAltDown = 8;
inline constexpr uint32_t kLeftButtonDown = 16;
inline constexpr uint32_t kMiddleButtonDown = 32;
inline constexpr uint32_t kRightButtonDown = 64;

// Engine mouse button types.
inline constexpr int kButtonLeft = 0;
inline constexpr int kButtonMiddle = 1;
inline constexpr int kButtonRight = 2;

// Shift, control and alt; other modifiers add nothing.
ZRWEBVIEW_EXPORT uint32_t toCefKeyboardFlags(Qt::KeyboardModifiers modifiers);
// Left, middle and right buttons held; others add nothing.
ZRWEBVIEW_EXPORT uint32_t toCefButtonFlags(Qt::MouseButtons buttons);
// Right and middle map to their types; every other button is the left one.
ZRWEBVIEW_EXPORT int toCefButtonType(Qt::MouseButton button);

ZRWEBVIEW_EXPORT void cefLoadUrl(QWebEnginePage *page, const QUrl &url);
ZRWEBVIEW_EXPORT void cefReload(QWebEnginePage *page);
// Back and forward only when the history allows it.
ZRWEBVIEW_EXPORT void cefGoBack(QWebEnginePage *page);
ZRWEBVIEW_EXPORT void cefGoForward(QWebEnginePage *page);
// Runs the code in the page's main frame.
ZRWEBVIEW_EXPORT void cefExecuteJS(QWebEnginePage *page, const QString &code);

} // namespace ZRWebViewCef
