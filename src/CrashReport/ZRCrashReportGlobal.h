/*
 * Gives marked symbols default visibility in the library's own build and expands to nothing
 * elsewhere.
 */
#pragma once

#if defined(ZRCRASHREPORT_LIBRARY)
#  define ZRCRASHREPORT_EXPORT __attribute__((visibility("default")))
#else
#  define ZRCRASHREPORT_EXPORT
#endif
