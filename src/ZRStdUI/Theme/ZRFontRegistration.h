#pragma once

#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QFont>
#include <QString>
#include <QStringList>

namespace zrfontreg {

// Registers "MiNum" from "fonts/MiNum-Regular.ttf" and "fonts/MiNum-Semibold.ttf"
// beside the program. The first call does the work; later calls return its
// result. True only when both files registered and "MiNum" resolves.
ZRSTDUI_EXPORT bool registerNumericFont();
// Makes "Microsoft YaHei" at normal weight the application's default font;
// true when the font system resolves exactly that family.
ZRSTDUI_EXPORT bool applyUiFontFamily();
// For tests: reads the numeric fonts from another folder; effective only
// before the first registerNumericFont.
ZRSTDUI_EXPORT void setNumericFontFolderForTest(const QString &folder);

} // namespace zrfontreg

// "MiNum", then "Microsoft YaHei": figures fall back to the interface family.
ZRSTDUI_EXPORT QStringList zrNumericFontFamilies();
// A font of the numeric families; the pixel size is set when above 0.
ZRSTDUI_EXPORT QFont zrNumberFont(int pixelSize, int weight);
