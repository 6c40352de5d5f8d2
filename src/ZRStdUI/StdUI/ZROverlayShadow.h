#pragma once

#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QColor>
#include <QString>

class QWidget;

// Soft drop shadows for floating widgets: a drop-shadow effect on the widget
// itself, or, for a widget that must stay free of graphics effects, a plate
// under it that carries the shadow and follows the widget.
namespace zroverlay {

// False for null or a widget carrying another effect. Blur is scaled
// max(blur, 0) * 5 / 2 * the window's pixel ratio; an alpha scale other than
// 1 (and above 0) scales the colour's alpha.
ZRSTDUI_EXPORT bool applyOverlayShadow(QWidget *widget, const QString &colorToken, int blur, int offsetY,
                                       const QColor &fallback, double alphaScale);
// False for null or a widget without a parent. A second call only applies
// the first call's shadow again.
ZRSTDUI_EXPORT bool attachLightModelShadow(QWidget *widget, const QString &colorToken, int blur, int plateRadius,
                                           const QColor &fallback);
ZRSTDUI_EXPORT void refreshLightModelShadow(QWidget *widget);
// Removes the attachment and its plate.
ZRSTDUI_EXPORT void detachLightModelShadow(QWidget *widget);
// Removes the widget's drop-shadow effect; another effect stays.
ZRSTDUI_EXPORT void clearOverlayShadow(QWidget *widget);
// The pixel ratio of the widget's window; 1 for null or a ratio not above 0.
ZRSTDUI_EXPORT double devicePixelRatioFor(const QWidget *widget);

} // namespace zroverlay
