/*
 * The out-of-line destructor gives the factory interface's vtable one home.
 */
#include "ZRCore/Component/IZRComponentModuleFactory.h"

IZRComponentModuleFactory::~IZRComponentModuleFactory() = default;
