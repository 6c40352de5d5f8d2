/*
 * Reads the brokers at one price step and formats them as one line.
 */
#include "ZRBizData/Quote/Model/ZRBrokerItem.h"

#include "ZRBizData/Quote/Model/ZRJsonReader.h"

ZRBrokerItem ZRBrokerItem::fromJson(const QJsonObject &o)
{
    ZRBrokerItem v;
    v.spread = zrReadInteger(o, "num");
    // A missing or non-array "ids" gives an empty array here, and so an empty list, shown as
    // "ids=[]".
    const QJsonArray ids = o.value(QLatin1StringView("ids")).toArray();
    v.ids.reserve(ids.size());
    for (const QJsonValue &id : ids)
        v.ids.append(zrJsonText(id));
    return v;
}

QString ZRBrokerItem::toDisplayString() const
{
    return QStringLiteral("  spread=%1 ids=[%2]").arg(QString::number(spread), ids.join(QStringLiteral(", ")));
}
