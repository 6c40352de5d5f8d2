/*
 * Reads one date entry and, through zrReadList, the actions nested in it.
 */
#include "ZRBizData/Quote/Model/ZRActionDotItem.h"

#include "ZRBizData/Quote/Model/ZRJsonReader.h"

ZRActionDotItem ZRActionDotItem::fromJson(const QJsonObject &o)
{
    ZRActionDotItem v;
    v.klineDate = zrReadWhole(o, "klineDate");
    v.actionList = zrReadList<ZRActionItem>(o, "actionList");
    return v;
}
