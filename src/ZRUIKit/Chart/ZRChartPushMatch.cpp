#include "ZRUIKit/Chart/ZRChartPushMatch.h"

#include "ZRCore/Message/ZRMessageBody.h"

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
    if (!codes.isArray())
        return false;
    const QJsonArray list = codes.toArray();
    return list.isEmpty() || std::any_of(list.begin(), list.end(), [&code](const QJsonValue &c) {
               return c.isString() && c.toString() == code;
           });
}

} // namespace

bool zrPushNamesSeries(const QByteArray &exdata, const QStringList &topics, const QString &code)
{
    if (code.isEmpty() || exdata.isEmpty() || topics.isEmpty())
        return false;
    const QJsonDocument doc = QJsonDocument::fromJson(exdata);
    if (doc.isObject())
        return pushEventNames(doc.object(), topics, code);
    const QJsonArray events = doc.array();
    return std::any_of(events.begin(), events.end(), [&](const QJsonValue &e) {
        return e.isObject() && pushEventNames(e.toObject(), topics, code);
    });
}

bool zrPushNamesSeries(const std::shared_ptr<ZRMessageBody> &body, const QStringList &topics, const QString &code)
{
    if (!body || !body->has_exdata())
        return false;
    const std::string &exdata = body->exdata();
    // The body outlives the call: no copy of its bytes.
    return zrPushNamesSeries(QByteArray::fromRawData(exdata.data(), qsizetype(exdata.size())), topics, code);
}
