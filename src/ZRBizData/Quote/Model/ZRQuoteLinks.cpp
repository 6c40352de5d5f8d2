/*
 * Takes just the "target" text from the link object.
 */
#include "ZRBizData/Quote/Model/ZRQuoteLinks.h"

#include "ZRBizData/Quote/Model/ZRJsonReader.h"

ZRQuoteLinks ZRQuoteLinks::fromJson(const QJsonObject &o)
{
    ZRQuoteLinks v;
    v.target = zrReadText(o, "target");
    return v;
}
