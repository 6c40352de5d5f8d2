#pragma once

#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QString>

#include <optional>

// Turns the skin's style sheet into a plain Qt style sheet. Besides Qt's
// syntax it knows
//   font-token: NAME[-b]          size and weight of a font token
//   @color:TOKEN                  a colour of the current skin
//   @fontweight:regular|semibold  400 or 600
//   @include:PATH                 another style-sheet file, translated
//   @image:PATH[-Style-State]     an image path (the suffix is for icons)
// Relative paths resolve against the base folder (the file's own folder when
// none is given). Replacement text is never scanned again. Stateless: each
// call reads the theme tables as they are.
class ZRSTDUI_EXPORT ZRQssTranslator
{
public:
    // No value when the file cannot be opened.
    static std::optional<QString> translateFile(const QString &path, const QString &baseDir);
    static QString translate(const QString &text, const QString &baseDir);
    static QString resolveRef(const QString &kind, const QString &argument, const QString &baseDir);
};
