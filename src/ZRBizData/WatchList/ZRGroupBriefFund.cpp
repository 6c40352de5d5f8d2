/*
 * Turns a fund's JSON brief into a plain value and that value into a readable text block. The two
 * steps are independent: fromJson fills each member from the key of the same name through the
 * zrRead helpers, and toDisplayString prints a chosen part of the members.
 */
#include "ZRBizData/WatchList/ZRGroupBriefFund.h"

#include "ZRBizData/Quote/Model/ZRFieldLine.h"
#include "ZRBizData/Quote/Model/ZRJsonReader.h"

#include <QStringList>

ZRGroupBriefFund ZRGroupBriefFund::fromJson(const QJsonObject &o)
{
    ZRGroupBriefFund v;
    v.listDate = zrReadText(o, "listDate");
    v.lever = zrReadInteger(o, "lever");
    v.navDate = zrReadText(o, "navDate");
    v.nav = zrReadDouble(o, "nav");
    v.navCur = zrReadText(o, "navCur");
    v.fundSize = zrReadDouble(o, "fundSize");
    v.fundSizeCur = zrReadText(o, "fundSizeCur");
    v.expenseRatio = zrReadDouble(o, "expenseRatio");
    v.dividendPolicy = zrReadText(o, "dividendPolicy");
    v.name = zrReadText(o, "name");
    v.targetIndexName = zrReadText(o, "targetIndexName");
    v.manager = zrReadText(o, "manager");
    v.issuer = zrReadText(o, "issuer");
    v.investStrategy = zrReadText(o, "investStrategy");
    // The member is 64 bits wide, so it goes through zrReadWhole and not through zrReadInteger,
    // which fills the 32-bit lever.
    v.shareIssued = zrReadWhole(o, "shareIssued");
    return v;
}

QString ZRGroupBriefFund::toDisplayString() const
{
    // Left out are listDate, lever, both currencies, dividendPolicy and investStrategy, so nav and
    // fundSize appear without their currency.
    const QStringList lines{zrFieldLineText("name", name),
                            zrFieldLineText("targetIndexName", targetIndexName),
                            zrFieldLineText("navDate", navDate),
                            zrFieldLineDouble("nav", nav, 2),
                            zrFieldLineDouble("fundSize", fundSize, 2),
                            zrFieldLineText("manager", manager),
                            zrFieldLineText("issuer", issuer),
                            zrFieldLinePercent("expenseRatio", expenseRatio),
                            zrFieldLineInt("shareIssued", shareIssued)};
    return QStringLiteral("--- 组简版基金 ---\n") + lines.join(QLatin1Char('\n'));
}
