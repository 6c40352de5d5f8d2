/*
 * Exports marked symbols while ZRPLUGINCENTER_LIBRARY is defined, otherwise imports them.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(ZRPLUGINCENTER_LIBRARY)
#  define ZRPLUGINCENTER_EXPORT Q_DECL_EXPORT
#else
#  define ZRPLUGINCENTER_EXPORT Q_DECL_IMPORT
#endif
