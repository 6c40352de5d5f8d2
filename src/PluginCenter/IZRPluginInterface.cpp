/*
 * Defines the destructor out of line, which gives the class's vtable one home in this library.
 */
#include "PluginCenter/IZRPluginInterface.h"

IZRPluginInterface::~IZRPluginInterface() = default;
