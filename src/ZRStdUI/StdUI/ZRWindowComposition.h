#pragma once

#include "ZRStdUI/ZRStdUIGlobal.h"

#include <optional>

class QColor;
class QPainter;
class QPen;
class QRectF;
class QScreen;
class QWidget;

// Whether a top-level window can show translucent pixels. An X server
// without a compositing manager has no alpha for windows: a popup's
// transparent shadow margin would reach the screen black. Popups ask
// before they reserve a margin for a soft shadow.
namespace zrcomposition {

// Wayland always composes; X11 composes while a compositing manager owns
// the screen's _NET_WM_CM_S<n> selection (the xcb plug-in follows it);
// other platforms (offscreen, minimal) are taken to compose, as their
// windows are images with alpha. A null screen means the primary one.
ZRSTDUI_EXPORT bool canCompose(const QScreen *screen);
// The answer for the widget's screen (the primary one before it has one).
ZRSTDUI_EXPORT bool canComposeFor(const QWidget *widget);
// Gives a window a translucent background (WA_TranslucentBackground) only
// where its screen composes, asked for its parent's screen when it has a
// parent; returns whether it did. Without composition the window stays
// opaque and its owner reserves no shadow margin and paints square corners.
// A child widget is painted into its window's image, where alpha always
// works: it is made translucent whatever the screen.
ZRSTDUI_EXPORT bool useTranslucentBackground(QWidget *widget);
// Paints a panel's outline `shape`, rounded by `radius`, in `pen` round
// `fill`. On a translucent window it first clears the outline's surroundings
// (the pixels the rounded corners leave); an opaque window has no transparent
// corners, so there the outline is square and in whole pixels. The painter's
// state is as it was afterwards.
ZRSTDUI_EXPORT void paintPanelOutline(QPainter &painter, const QWidget *panel, const QRectF &shape, qreal radius,
                                      const QPen &pen, const QColor &fill);
// Tests force an answer; nullopt returns to the platform's.
ZRSTDUI_EXPORT void setComposeOverride(std::optional<bool> value);

} // namespace zrcomposition
