/*
 * Exports marked symbols from the library's own build and imports them everywhere else.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(KEYSTONEDEMO_LIBRARY)
#  define KEYSTONEDEMO_EXPORT Q_DECL_EXPORT
#else
#  define KEYSTONEDEMO_EXPORT Q_DECL_IMPORT
#endif
