#include "ZRBizData/Trade/Model/ZRLocalizedText.h"

#include "ZRBizData/Trade/Model/ZRTradeJsonReader.h"

ZRLocalizedText zrReadLocalizedText(const QJsonObject &object)
{
    ZRLocalizedText t;
    t.en = zrUtf8(zrJsonText(object, "en"));
    t.zhCn = zrUtf8(zrJsonText(object, "zhCn"));
    t.zhTc = zrUtf8(zrJsonText(object, "zhTc"));
    return t;
}
