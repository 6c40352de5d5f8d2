/*
 * Reads one broker id with its names, keeping every language instead of choosing one.
 */
#include "ZRBizData/Quote/Model/ZRBrokerNameItem.h"

#include "ZRBizData/Quote/Model/ZRJsonReader.h"

ZRBrokerNameItem ZRBrokerNameItem::fromJson(const QJsonObject &o)
{
    ZRBrokerNameItem v;
    v.id = zrReadText(o, "id");
    v.zhTc = zrReadText(o, "zhTc");
    v.zhCn = zrReadText(o, "zhCn");
    v.en = zrReadText(o, "en");
    return v;
}
