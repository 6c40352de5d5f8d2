/*
 * Defining the destructor out of line anchors the interface's vtable here.
 */
#include "ZRCore/Component/IZRComponentModule.h"

IZRComponentModule::~IZRComponentModule() = default;
