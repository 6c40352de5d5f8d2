/*
 * Exports the library's marked types while it is built and imports them elsewhere.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(ZRBIZDATA_LIBRARY)
#  define ZRBIZDATA_EXPORT Q_DECL_EXPORT
#else
#  define ZRBIZDATA_EXPORT Q_DECL_IMPORT
#endif
