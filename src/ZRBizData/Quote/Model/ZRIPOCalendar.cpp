/*
 * Reads the IPO dates and state of a new listing and prints some of them. The dates are neither
 * parsed nor checked, so an absent one is simply an empty text.
 */
#include "ZRBizData/Quote/Model/ZRIPOCalendar.h"

#include "ZRBizData/Quote/Model/ZRFieldLine.h"
#include "ZRBizData/Quote/Model/ZRJsonReader.h"

#include <QStringList>

ZRIPOCalendar ZRIPOCalendar::fromJson(const QJsonObject &o)
{
    ZRIPOCalendar v;
    // A date sent as a number instead of a string also gives an empty text.
    v.issueDate = zrReadText(o, "issueDate");
    v.applicationOpen = zrReadText(o, "applicationOpen");
    v.applicationClose = zrReadText(o, "applicationClose");
    v.allotmentDate = zrReadText(o, "allotmentDate");
    v.toAccountDate = zrReadText(o, "toAccountDate");
    v.refundMentDate = zrReadText(o, "refundMentDate");
    v.greyMarketDate = zrReadText(o, "greyMarketDate");
    v.greyMarketStartTime = zrReadText(o, "greyMarketStartTime");
    v.greyMarketEndTime = zrReadText(o, "greyMarketEndTime");
    // Needs a JSON boolean, since 1 reads as false; canApply is the reverse, a number, where true
    // reads as 0.
    v.ipoCancel = zrReadFlag(o, "ipoCancel");
    v.progress = zrReadInteger(o, "progress");
    v.canApply = zrReadInteger(o, "canApply");
    return v;
}

QString ZRIPOCalendar::toDisplayString() const
{
    // Empty dates print as a placeholder, so each line stays visible.
    const QStringList lines{QStringLiteral("--- IPO 日历 ---"),
                            zrFieldLineText("issueDate", issueDate),
                            zrFieldLineText("applicationOpen", applicationOpen),
                            zrFieldLineText("applicationClose", applicationClose),
                            zrFieldLineText("greyMarketDate", greyMarketDate),
                            zrFieldLineInt("progress", progress),
                            zrFieldLineBool("ipoCancel", ipoCancel)};
    return lines.join(QLatin1Char('\n'));
}
