#include "ZRUIKit/Quote/ZRQuotePushMatch.h"

#include "ZRCore/Message/ZRMessageBody.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

bool quoteEventNamesCode(const QJsonObject &event, const QString &topic, const QString &code)
{
    if (event.value(QLatin1StringView("topic")).toString() != topic)
        return false;
    const QJsonArray codes = event.value(QLatin1StringView("codes")).toArray();
    if (codes.isEmpty())
        return true;
    for (const QJsonValue &value : codes)
        if (value.isString() && value.toString() == code)
            return true;
    return false;
}

bool quotePushNamesCode(const std::shared_ptr<ZRMessageBody> &body, const QString &topic, const QString &code)
{
    if (!body || !body->has_exdata())
        return false;
    const std::string &exdata = body->exdata();
    QJsonParseError error;
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromRawData(exdata.data(), qsizetype(exdata.size())), &error);
    if (error.error != QJsonParseError::NoError)
        return false;
    if (document.isObject())
        return quoteEventNamesCode(document.object(), topic, code);
    for (const QJsonValue &event : document.array())
        if (quoteEventNamesCode(event.toObject(), topic, code))
            return true;
    return false;
}
