#pragma once

#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QFont>
#include <QString>
#include <QStringList>

namespace zrfontreg {

// Adds "fonts/MiNum-Regular.ttf" and "fonts/MiNum-Semibold.ttf" beside the
// program to the application's fonts, once, without a log line or a font
// match: may run on any thread once the application exists (Qt's font
// database is thread-safe), so that the files are read while the main thread
// does other work.
ZRSTDUI_EXPORT void addNumericFontFiles();
// Registers "MiNum" (adding the files unless addNumericFontFiles did),
// logs what each file gave and checks that the family resolves. Main thread.
// The first call does the work; later calls return its result. True only
// when both files registered and "MiNum" resolves.
ZRSTDUI_EXPORT bool registerNumericFont();
// Makes "Microsoft YaHei" at normal weight the application's default font;
// true when the font system resolves exactly that family.
ZRSTDUI_EXPORT bool applyUiFontFamily();
// For tests: reads the numeric fonts from another folder; effective only
// before the files are first added.
ZRSTDUI_EXPORT void setNumericFontFolderForTest(const QString &folder);

} // namespace zrfontreg

// "MiNum", then "Microsoft YaHei": figures fall back to the interface family.
ZRSTDUI_EXPORT QStringList zrNumericFontFamilies();
// A font of the numeric families; the pixel size is set when above 0.
ZRSTDUI_EXPORT QFont zrNumberFont(int pixelSize, int weight);
