/*
 * Marks symbols as exported when ZRBASEBIZ_LIBRARY is defined, otherwise as imported.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(ZRBASEBIZ_LIBRARY)
#  define ZRBASEBIZ_EXPORT Q_DECL_EXPORT
#else
#  define ZRBASEBIZ_EXPORT Q_DECL_IMPORT
#endif
