/*
 * Exports the module's marked symbols while ZRQUOTE_LIBRARY is defined, imports them otherwise.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(ZRQUOTE_LIBRARY)
#  define ZRQUOTE_EXPORT Q_DECL_EXPORT
#else
#  define ZRQUOTE_EXPORT Q_DECL_IMPORT
#endif
