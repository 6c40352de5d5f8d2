/*
 * Builds the action dots from JSON through the shared readers, each list element going to
 * ZRActionDotItem and on to ZRActionItem, and prints a shortened text of them.
 */
#include "ZRBizData/Quote/Model/ZRActionDot.h"

#include "ZRBizData/Quote/Model/ZRJsonReader.h"

#include <QStringList>

ZRActionDot ZRActionDot::fromJson(const QJsonObject &o)
{
    ZRActionDot v;
    v.list = zrReadList<ZRActionDotItem>(o, "list");
    return v;
}

QString ZRActionDot::toDisplayString() const
{
    // The count is of dates, not of actions.
    QStringList lines{QStringLiteral("=== 公司行动 (%1 条) ===").arg(list.size())};
    // The limit is on dates: 12 dates with two actions each give the count 12 and 20 action lines.
    // The explicit qMin type is needed because size() is a qsizetype and 10 an int.
    for (qsizetype i = 0; i < qMin<qsizetype>(list.size(), 10); ++i) {
        for (const ZRActionItem &action : list.at(i).actionList)
            lines << QStringLiteral("  date=%1 %2").arg(QString::number(action.date), action.desc);
    }
    return lines.join(QLatin1Char('\n'));
}
