/*
 * Tests the events of a push one at a time and stops at the first that matches topic and code.
 */
#include "ZRUIKit/Quote/ZRQuotePushMatch.h"

#include "ZRBizData/Quote/Push/ZRQuotePushDocument.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

bool quoteEventNamesCode(const QJsonObject &event, const QString &topic, const QString &code)
{
    if (event.value(QLatin1StringView("topic")).toString() != topic)
        return false;
    const QJsonArray codes = event.value(QLatin1StringView("codes")).toArray();
    // A missing or non-array "codes" also arrives here as an empty array, so the topic alone
    // decides.
    if (codes.isEmpty())
        return true;
    for (const QJsonValue &value : codes)
        if (value.isString() && value.toString() == code)
            return true;
    return false;
}

bool quotePushNamesCode(const std::shared_ptr<ZRMessageBody> &body, const QString &topic, const QString &code)
{
    const QJsonDocument document = ZRQuotePushDocument::of(body);
    if (document.isObject())
        return quoteEventNamesCode(document.object(), topic, code);
    // array() is empty for a null document, so unreadable input ends in false.
    for (const QJsonValue &event : document.array())
        if (quoteEventNamesCode(event.toObject(), topic, code))
            return true;
    return false;
}
