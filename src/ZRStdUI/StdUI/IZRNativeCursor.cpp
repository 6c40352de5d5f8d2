/*
 * Defines the interface's virtual destructor out of line, in one place.
 */
#include "ZRStdUI/StdUI/IZRNativeCursor.h"

IZRNativeCursor::~IZRNativeCursor() = default;
