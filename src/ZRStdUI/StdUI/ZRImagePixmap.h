#pragma once

#include "ZRCore/Image/ZRImageHandle.h"
#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QPixmap>

// A pixmap of an image manager's picture, with its pixel ratio (1 when that
// is not above 0). Null for no pixels, a size not above 0, an unknown format,
// a row stride narrower than a row or a buffer shorter than stride × height.
ZRSTDUI_EXPORT QPixmap zrImageToPixmap(const ZRImageHandle &image);
