/*
 * Reads one distribution bucket; its range is kept as text, so the label needn't be a number.
 */
#include "ZRBizData/Quote/Model/ZRUpDownElement.h"

#include "ZRBizData/Quote/Model/ZRJsonReader.h"

ZRUpDownElement ZRUpDownElement::fromJson(const QJsonObject &o)
{
    ZRUpDownElement v;
    v.range = zrReadText(o, "range");
    v.count = zrReadInteger(o, "count");
    v.barHeight = zrReadDouble(o, "barHeight");
    v.type = zrReadInteger(o, "type");
    return v;
}
