/*
 * Marks ZRStdUI classes for export while the library itself is built and for import in code that
 * uses it.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(ZRSTDUI_LIBRARY)
#  define ZRSTDUI_EXPORT Q_DECL_EXPORT
#else
#  define ZRSTDUI_EXPORT Q_DECL_IMPORT
#endif
