/*
 * Reads the two sides of a broker queue from JSON and prints them through one shared helper, with
 * the security code supplied by the caller.
 */
#include "ZRBizData/Quote/Model/ZRBrokerQueue.h"

#include "ZRBizData/Quote/Model/ZRFieldLine.h"
#include "ZRBizData/Quote/Model/ZRJsonReader.h"

#include <QStringList>

namespace {

// The header must contain %1, which takes the number of price steps, not of brokers: two steps
// with five ids each show 2. An empty side still gets its header, with 0.
void appendBrokerSide(QStringList &lines, const QString &header, const QList<ZRBrokerItem> &groups)
{
    lines << header.arg(groups.size());
    for (const ZRBrokerItem &group : groups)
        lines << group.toDisplayString();
}

} // namespace

ZRBrokerQueue ZRBrokerQueue::fromJson(const QJsonObject &o, const QString &code)
{
    ZRBrokerQueue v;
    v.code = code;
    v.qtTime = zrReadWhole(o, "qtTime");
    v.qtDate = zrReadWhole(o, "qtDate");
    v.buyBrokers = zrReadList<ZRBrokerItem>(o, "buyBrokers");
    v.sellBrokers = zrReadList<ZRBrokerItem>(o, "sellBrokers");
    return v;
}

QString ZRBrokerQueue::toDisplayString() const
{
    QStringList lines{QStringLiteral("=== ZRBrokerQueue ==="), zrFieldLineText("code", code)};
    appendBrokerSide(lines, QStringLiteral("--- 买方经纪 (%1 档) ---"), buyBrokers);
    appendBrokerSide(lines, QStringLiteral("--- 卖方经纪 (%1 档) ---"), sellBrokers);
    return lines.join(QLatin1Char('\n'));
}
