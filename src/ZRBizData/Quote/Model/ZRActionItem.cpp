/*
 * Copies one action object field by field into a plain record, each value through the reader for
 * its type; nothing is scaled or checked here.
 */
#include "ZRBizData/Quote/Model/ZRActionItem.h"

#include "ZRBizData/Quote/Model/ZRJsonReader.h"

ZRActionItem ZRActionItem::fromJson(const QJsonObject &o)
{
    ZRActionItem v;
    v.date = zrReadWhole(o, "date");
    v.desc = zrReadText(o, "desc");
    v.eps = zrReadDouble(o, "eps");
    v.income = zrReadWhole(o, "income");
    v.currency = zrReadText(o, "currency");
    v.actType = zrReadInteger(o, "actType");
    return v;
}
