#pragma once

// Helpers shared by the appearance and trend-colour preview cards.

#include "ZRStdUI/Theme/ZRSvgIconRenderer.h"

#include <QRectF>

#include <memory>

class QWidget;

namespace zrpreview {

// A renderer of the image in its own colours, the same file for every state.
std::unique_ptr<ZRSvgIconRenderer> loadImage(const QString &fileName);

// The rectangle moved so that its edges, for a pen of the width, fall on device pixels.
QRectF alignToDevicePixels(const QRectF &rect, const QWidget *widget, double penWidth);

} // namespace zrpreview
