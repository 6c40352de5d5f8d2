#include "ZRBizData/Trade/Model/ZRBuySellPoint.h"

#include "ZRBizData/Trade/Model/ZRTradeJsonReader.h"

#include <QJsonArray>
#include <QJsonDocument>

ZRBuySellPointItem zrReadBuySellPointItem(const QJsonObject &o)
{
    const auto text = [&o](const char *key) { return zrUtf8(zrJsonText(o, key)); };
    ZRBuySellPointItem v;
    v.currency = text("currency");
    v.direction = zrJsonInt(o, "direction");
    v.expiry = text("expiry");
    v.marketCode = text("marketCode");
    v.price = zrUtf8(zrJsonDecimalText(o, "price"));
    v.quantity = zrUtf8(zrJsonQuantityText(o, "quantity"));
    v.right = text("right");
    v.stockCode = text("stockCode");
    v.strike = zrUtf8(zrJsonDecimalText(o, "strike"));
    v.tradeDate = zrJsonInt64(o, "tradeDate");
    return v;
}

ZRBuySellPointDay zrReadBuySellPointDay(const QJsonObject &o)
{
    ZRBuySellPointDay v;
    v.date = zrUtf8(zrJsonText(o, "date"));
    const QJsonArray items = o.value(QLatin1String("list")).toArray();
    v.list.reserve(size_t(items.size()));
    for (const QJsonValue &item : items)
        v.list.push_back(zrReadBuySellPointItem(item.toObject()));
    return v;
}

ZRBuySellPoint zrReadBuySellPoint(const QJsonObject &o)
{
    ZRBuySellPoint v;
    const QJsonArray days = o.value(QLatin1String("list")).toArray();
    v.list.reserve(size_t(days.size()));
    for (const QJsonValue &day : days)
        v.list.push_back(zrReadBuySellPointDay(day.toObject()));
    v.rawJson = QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
    return v;
}
