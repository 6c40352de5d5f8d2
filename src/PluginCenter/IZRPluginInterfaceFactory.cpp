/*
 * Keeps the factory base's vtable in this library by defining its destructor here.
 */
#include "PluginCenter/IZRPluginInterfaceFactory.h"

IZRPluginInterfaceFactory::~IZRPluginInterfaceFactory() = default;
