/*
 * Marks symbols as exported while ZRCore is built, imported for its users.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(ZRCORE_LIBRARY)
#  define ZRCORE_EXPORT Q_DECL_EXPORT
#else
#  define ZRCORE_EXPORT Q_DECL_IMPORT
#endif
