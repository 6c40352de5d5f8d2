/*
 * Turns the members of "acc" into a hash of flow items under the same keys and prints one line per
 * entry.
 */
#include "ZRBizData/Quote/Model/ZRScAccFlow.h"

#include "ZRBizData/Quote/Model/ZRJsonReader.h"

#include <QStringList>

ZRScAccFlow ZRScAccFlow::fromJson(const QJsonObject &o)
{
    ZRScAccFlow v;
    v.date = zrReadText(o, "date");
    // A missing or non-object "acc" becomes an empty object, so the loop does not run and the hash
    // stays empty.
    const QJsonObject acc = o.value(QLatin1StringView("acc")).toObject();
    v.acc.reserve(acc.size());
    for (auto it = acc.constBegin(); it != acc.constEnd(); ++it)
        v.acc.insert(it.key(), ZRScAccFlowItem::fromJson(it.value().toObject()));
    return v;
}

QString ZRScAccFlow::toDisplayString() const
{
    QStringList lines{QStringLiteral("--- 账户资金流 ---")};
    // QHash keeps no order, so the lines need not follow the order of the JSON members.
    for (auto it = acc.constBegin(); it != acc.constEnd(); ++it) {
        lines << QStringLiteral("%1: day5=%2 day20=%3 day60=%4")
                     .arg(it.key(), QString::number(it.value().day5), QString::number(it.value().day20),
                          QString::number(it.value().day60));
    }
    return lines.join(QLatin1Char('\n'));
}
