#pragma once

// Pieces of the models' inspection texts (debug dumps). A field line is
// "  <label>: <value>" without a line break; labels are UTF-8 literals.

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QString>

// Fixed-point text of a scaled integer: 12345 with power 3 gives "12.345",
// -5 with power 2 gives "-0.05"; power 0 or less gives the plain integer;
// powers above 64 are treated as 64.
ZRBIZDATA_EXPORT QString zrFormatScaled(qint64 value, int power);

ZRBIZDATA_EXPORT QString zrFieldLineBool(const char *label, bool value);
ZRBIZDATA_EXPORT QString zrFieldLineDouble(const char *label, double value, int decimals);
ZRBIZDATA_EXPORT QString zrFieldLineInt(const char *label, qint64 value);
ZRBIZDATA_EXPORT QString zrFieldLineScaled(const char *label, qint64 value, int power);
// An empty text shows as "(空)".
ZRBIZDATA_EXPORT QString zrFieldLineText(const char *label, const QString &value);

// A two-decimal line followed by "%", the form of every percentage line.
ZRBIZDATA_EXPORT QString zrFieldLinePercent(const char *label, double value);
