/*
 * Switches one macro between exporting symbols and importing them.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(KEYSTONE_LIBRARY)
#  define KEYSTONE_EXPORT Q_DECL_EXPORT
#else
#  define KEYSTONE_EXPORT Q_DECL_IMPORT
#endif
