/*
 * Decides whether a push payload concerns the charted code. Both public overloads turn their input
 * into a JSON document, one by parsing raw bytes, the other through ZRQuotePushDocument, and hand
 * it to the same matcher. That tests a single object, or the elements of an array until one fits.
 * No state is kept between calls.
 */
#include "ZRUIKit/Chart/ZRChartPushMatch.h"

#include "ZRBizData/Quote/Push/ZRQuotePushDocument.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

bool pushEventNames(const QJsonObject &event, const QStringList &topics, const QString &code)
{
    const QJsonValue topic = event.value(QLatin1StringView("topic"));
    if (!topic.isString() || !topics.contains(topic.toString()))
        return false;
    const QJsonValue codes = event.value(QLatin1StringView("codes"));
    if (codes.isUndefined())
        return true;
    // Only an absent key stands for every security; a codes value of another type, null included,
    // matches nothing.
    if (!codes.isArray())
        return false;
    const QJsonArray list = codes.toArray();
    return list.isEmpty() || std::any_of(list.begin(), list.end(), [&code](const QJsonValue &c) {
               return c.isString() && c.toString() == code;
           });
}

bool documentNamesSeries(const QJsonDocument &doc, const QStringList &topics, const QString &code)
{
    if (code.isEmpty() || topics.isEmpty())
        return false;
    if (doc.isObject())
        return pushEventNames(doc.object(), topics, code);
    // A null document, as left by a failed parse, gives an empty array here, so nothing matches.
    const QJsonArray events = doc.array();
    return std::any_of(events.begin(), events.end(), [&](const QJsonValue &e) {
        return e.isObject() && pushEventNames(e.toObject(), topics, code);
    });
}

} // namespace

bool zrPushNamesSeries(const QByteArray &exdata, const QStringList &topics, const QString &code)
{
    return !exdata.isEmpty() && documentNamesSeries(QJsonDocument::fromJson(exdata), topics, code);
}

bool zrPushNamesSeries(const std::shared_ptr<ZRMessageBody> &body, const QStringList &topics, const QString &code)
{
    return documentNamesSeries(ZRQuotePushDocument::of(body), topics, code);
}
