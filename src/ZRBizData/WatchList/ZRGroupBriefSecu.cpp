/*
 * Reads a company's JSON brief into a plain value and formats a short extract of it for display.
 * Members and keys share their names, and only the industry change is converted on the way in.
 */
#include "ZRBizData/WatchList/ZRGroupBriefSecu.h"

#include "ZRBizData/Quote/Model/ZRFieldLine.h"
#include "ZRBizData/Quote/Model/ZRJsonReader.h"

#include <QStringList>

ZRGroupBriefSecu ZRGroupBriefSecu::fromJson(const QJsonObject &o)
{
    ZRGroupBriefSecu v;
    v.listDate = zrReadText(o, "listDate");
    v.companyName = zrReadText(o, "companyName");
    v.industryName = zrReadText(o, "industryName");
    v.industryCode = zrReadText(o, "industryCode");
    // The scaled number is wrapped in a QJsonValue because zrJsonWhole32 takes JSON; 256 sent is
    // held as 2.
    v.industryChgPct = zrJsonWhole32(QJsonValue(zrReadHundredth(o, "industryChgPct")));
    v.mainBusiness = zrReadText(o, "mainBusiness");
    v.chairman = zrReadText(o, "chairman");
    v.regAddr = zrReadText(o, "regAddr");
    v.tel = zrReadText(o, "tel");
    v.web = zrReadText(o, "web");
    v.email = zrReadText(o, "email");
    v.regCountry = zrReadText(o, "regCountry");
    return v;
}

QString ZRGroupBriefSecu::toDisplayString() const
{
    // The industry code, main business, address, phone, e-mail and country are not printed.
    const QStringList lines{zrFieldLineText("companyName", companyName),
                            zrFieldLineText("industryName", industryName),
                            zrFieldLineInt("industryChgPct", industryChgPct),
                            zrFieldLineText("listDate", listDate),
                            zrFieldLineText("chairman", chairman),
                            zrFieldLineText("web", web)};
    return QStringLiteral("--- 组简版证券 ---\n") + lines.join(QLatin1Char('\n'));
}
