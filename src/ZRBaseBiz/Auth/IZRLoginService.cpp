/*
 * Defines the interface's destructor out of line, beside its library's other code.
 */
#include "ZRBaseBiz/Auth/IZRLoginService.h"

IZRLoginService::~IZRLoginService() = default;
