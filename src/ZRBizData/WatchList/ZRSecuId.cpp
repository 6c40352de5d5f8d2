/*
 * Reads one watch-list security from JSON and prints it as a single indented line, which the group
 * text places under its heading.
 */
#include "ZRBizData/WatchList/ZRSecuId.h"

#include "ZRBizData/Quote/Model/ZRJsonReader.h"

namespace {

QString yesNo(bool flag)
{
    return flag ? QStringLiteral("Y") : QStringLiteral("N");
}

} // namespace

ZRSecuId ZRSecuId::fromJson(const QJsonObject &o)
{
    ZRSecuId v;
    v.symbol = zrReadText(o, "symbol");
    v.type3 = zrReadInteger(o, "type3");
    v.isSpecialAttention = zrReadFlag(o, "isSpecialAttention");
    v.isFixedTop = zrReadFlag(o, "isFixedTop");
    // This overwrites the member's default of true, so that default lasts only in a value not
    // built here.
    v.isUseRemark = zrReadFlag(o, "isUseRemark");
    v.remarkName = zrReadText(o, "remarkName");
    v.remarkDesc = zrReadText(o, "remarkDesc");
    return v;
}

QString ZRSecuId::toDisplayString() const
{
    QString line = QStringLiteral("    %1 type3=%2 special=%3 fixed=%4 useRemark=%5")
                       .arg(symbol.isEmpty() ? QStringLiteral("(空)") : symbol, QString::number(type3),
                            yesNo(isSpecialAttention), yesNo(isFixedTop), yesNo(isUseRemark));
    // The remark name is printed whenever it has text, whatever useRemark says.
    if (!remarkName.isEmpty())
        line += QStringLiteral(" remark=") + remarkName;
    return line;
}
