/*
 * Exports the library's symbols while ZRWEBVIEW_LIBRARY is defined, imports them otherwise.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(ZRWEBVIEW_LIBRARY)
#  define ZRWEBVIEW_EXPORT Q_DECL_EXPORT
#else
#  define ZRWEBVIEW_EXPORT Q_DECL_IMPORT
#endif
