#pragma once

#include <QJsonDocument>
#include <QJsonObject>

namespace zrtest {

// The JSON text's object; empty for text that is not a JSON object.
inline QJsonObject jsonObject(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

} // namespace zrtest
