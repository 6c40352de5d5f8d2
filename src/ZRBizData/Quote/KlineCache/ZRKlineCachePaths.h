#pragma once

// Names of the K-line disk cache's folders and files.

#include "ZRBizData/Quote/ZRKlineDefines.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <QString>

// One folder or file name from outside text: ASCII letters, digits, '-', '.'
// and '_' are kept, any other character becomes '_'. A name made only of dots
// ("." or "..") would point at the folder itself or its parent, so each of its
// dots becomes '_' too. An empty result is "unknown".
ZRBIZDATA_EXPORT QString zrSanitizePathPart(const QString &text);
// "<type name>_<adjustment name>.klc", e.g. "day_noward.klc".
ZRBIZDATA_EXPORT QString zrKlineFileName(ZRKlineType type, ZRAdjustType adjust);
// Creates the folder with its missing parents, each owner-only (0700); true
// when the folder exists afterwards. False for an empty path.
ZRBIZDATA_EXPORT bool zrMakePrivateDir(const QString &path);
// Creates the folder as zrMakePrivateDir does and writes and deletes a probe
// file in it; false when any step fails or the path is empty.
ZRBIZDATA_EXPORT bool zrProbeWritableDir(const QString &path);
