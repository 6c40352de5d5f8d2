#pragma once

#include "ZRStdUI/ZRStdUIGlobal.h"

class QWidget;

namespace zranim {
// Fixes the widget's width; nothing for a null widget or a width of 0 or less.
ZRSTDUI_EXPORT void applyWidth(QWidget *widget, int width);
} // namespace zranim
