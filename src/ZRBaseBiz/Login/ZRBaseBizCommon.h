#pragma once

#include "ZRBaseBiz/ZRBaseBizGlobal.h"

#include <QJsonObject>

#include <string>

// JSON reading shared by the base-business services.
namespace ZRBaseBizCommon {

// The object of a JSON text; an empty object (and a warning) on a parse error
// or when the text is not an object.
ZRBASEBIZ_EXPORT QJsonObject parseJson(const std::string &text);

} // namespace ZRBaseBizCommon
