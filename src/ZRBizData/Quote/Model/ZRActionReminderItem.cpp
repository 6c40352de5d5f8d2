/*
 * Reads one reminder from JSON and formats it as a single indented line.
 */
#include "ZRBizData/Quote/Model/ZRActionReminderItem.h"

#include "ZRBizData/Quote/Model/ZRJsonReader.h"

ZRActionReminderItem ZRActionReminderItem::fromJson(const QJsonObject &o)
{
    ZRActionReminderItem v;
    v.actionType = zrReadText(o, "actionType");
    v.eventDate = zrReadText(o, "eventDate");
    v.rawSymbol = zrReadText(o, "rawSymbol");
    v.displayOrder = zrReadInteger(o, "displayOrder");
    return v;
}

QString ZRActionReminderItem::toDisplayString() const
{
    // All three texts go into one arg() call, so a "%1" inside a value is not replaced in turn.
    // displayOrder is not shown.
    return QStringLiteral("  %1 date=%2 code=%3").arg(actionType, eventDate, rawSymbol);
}
