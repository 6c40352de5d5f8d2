/*
 * Marks symbols as exported while building the library, as imported elsewhere.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(ZRUIKIT_LIBRARY)
#  define ZRUIKIT_EXPORT Q_DECL_EXPORT
#else
#  define ZRUIKIT_EXPORT Q_DECL_IMPORT
#endif
