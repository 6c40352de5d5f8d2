/*
 * Reads one trade from a JSON object and prints it as one line, with the price as the stored whole
 * number.
 */
#include "ZRBizData/Quote/Model/ZRTradeDetail.h"

#include "ZRBizData/Quote/Model/ZRJsonReader.h"

ZRTradeDetail ZRTradeDetail::fromJson(const QJsonObject &o, const QString &code)
{
    ZRTradeDetail v;
    // Comes from the caller, not from the object.
    v.code = code;
    v.id = zrReadWhole(o, "id");
    v.time = zrReadWhole(o, "time");
    v.price = zrReadWhole(o, "p");
    v.volume = zrReadWhole(o, "v");
    v.dir = zrReadInteger(o, "dir");
    v.type = zrReadInteger(o, "type");
    v.flg = zrReadText(o, "flg");
    // Cast without a lookup, so ZRMinutePeriod has to use the numbers sent.
    v.period = static_cast<ZRMinutePeriod>(zrReadInteger(o, "period"));
    return v;
}

QString ZRTradeDetail::toDisplayString() const
{
    return QStringLiteral("  id=%1 time=%2 p=%3 v=%4 dir=%5 flg=%6")
        .arg(QString::number(id), QString::number(time), QString::number(price), QString::number(volume),
             QString::number(dir), flg);
}
