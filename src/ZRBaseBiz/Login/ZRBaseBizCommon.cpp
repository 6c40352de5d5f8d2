/*
 * Turns a text into a JSON object for lookups by name, so that bad input reads as an object
 * without fields.
 */
#include "ZRBaseBiz/Login/ZRBaseBizCommon.h"

#include "ZRCore/Log/ZRLogMacros.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace ZRBaseBizCommon {

QJsonObject parseJson(const std::string &text)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    if (error.error != QJsonParseError::NoError) {
        ZRLOG_WARN(BaseBiz, "[common] parseJson: parse error at offset {}, msg={}", error.offset,
                   error.errorString().toStdString());
        return {};
    }
    // Valid JSON that is an array, such as [1], also ends as an empty object.
    return doc.isObject() ? doc.object() : QJsonObject();
}

} // namespace ZRBaseBizCommon
