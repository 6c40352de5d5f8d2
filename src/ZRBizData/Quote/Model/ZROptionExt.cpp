/*
 * Passes the object straight to ZROptionData and prints that part's text without adding anything.
 */
#include "ZRBizData/Quote/Model/ZROptionExt.h"

#include "ZRBizData/Quote/Model/ZRJsonReader.h"

ZROptionExt ZROptionExt::fromJson(const QJsonObject &o)
{
    ZROptionExt v;
    v.data = ZROptionData::fromJson(o);
    return v;
}

QString ZROptionExt::toDisplayString() const
{
    return data.toDisplayString();
}
