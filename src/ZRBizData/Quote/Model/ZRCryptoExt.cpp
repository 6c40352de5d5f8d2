/*
 * Passes the whole object to ZRCryptoData, since its fields sit at the same level.
 */
#include "ZRBizData/Quote/Model/ZRCryptoExt.h"

#include "ZRBizData/Quote/Model/ZRJsonReader.h"

ZRCryptoExt ZRCryptoExt::fromJson(const QJsonObject &o)
{
    ZRCryptoExt v;
    v.data = ZRCryptoData::fromJson(o);
    return v;
}

QString ZRCryptoExt::toDisplayString() const
{
    return data.toDisplayString();
}
