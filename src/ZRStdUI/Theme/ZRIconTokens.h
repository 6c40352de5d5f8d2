#pragma once

#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QString>

// Icon colour tokens shared by several controls (the table header's sort
// indicators among them).
ZRSTDUI_EXPORT extern const QString kIconHighlightToken; // "ct-icon-highlight"
ZRSTDUI_EXPORT extern const QString kIconH2Token;        // "ct-icon-h2"
ZRSTDUI_EXPORT extern const QString kIconH1Token;        // "ct-icon-h1"
