/*
 * Fills one tick-size row from a JSON object, keeping all three numbers in thousandths.
 */
#include "ZRBizData/Quote/Model/ZRSpreadItem.h"

#include "ZRBizData/Quote/Model/ZRJsonReader.h"

ZRSpreadItem ZRSpreadItem::fromJson(const QJsonObject &o)
{
    ZRSpreadItem v;
    v.from = zrReadWhole(o, "from");
    v.to = zrReadWhole(o, "to");
    v.value = zrReadWhole(o, "value");
    return v;
}
