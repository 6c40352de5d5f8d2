/*
 * Passes the whole object to ZRFundData, since its fields sit at the same level.
 */
#include "ZRBizData/Quote/Model/ZRFundExt.h"

#include "ZRBizData/Quote/Model/ZRJsonReader.h"

ZRFundExt ZRFundExt::fromJson(const QJsonObject &o)
{
    ZRFundExt v;
    v.data = ZRFundData::fromJson(o);
    return v;
}

QString ZRFundExt::toDisplayString() const
{
    return data.toDisplayString();
}
