#include "ZRBizData/Quote/ZRSessionType.h"

#include <QLatin1StringView>

qint32 zrSessionTypeFromStatus(const QString &status)
{
    // Order matters: "PRE_OPEN" is pre-market and "AFTER_CLOSE" after-hours.
    static constexpr struct {
        const char *word;
        ZRSessionType type;
    } kWords[] = {
        {"NIGHT", ZRSessionNight},     {"PRE", ZRSessionPreMarket}, {"AFTER", ZRSessionAfterHours},
        {"OPEN", ZRSessionTrading},    {"CLOSE", ZRSessionClosed},  {"WEEKEND", ZRSessionClosed},
        {"HOLIDAY", ZRSessionClosed},
    };
    for (const auto &entry : kWords) {
        if (status.contains(QLatin1StringView(entry.word), Qt::CaseInsensitive))
            return entry.type;
    }
    return ZRSessionNone;
}

QString zrSessionTypeText(quint32 sessionType)
{
    switch (sessionType) {
    case ZRSessionNone: return QStringLiteral("无");
    case ZRSessionPreMarket: return QStringLiteral("盘前");
    case ZRSessionAfterHours: return QStringLiteral("盘后");
    case ZRSessionNight: return QStringLiteral("夜盘");
    case ZRSessionTrading: return QStringLiteral("盘中");
    case ZRSessionCallAuction: return QStringLiteral("集合竞价");
    case ZRSessionLunchBreak: return QStringLiteral("午间休市");
    case ZRSessionClosed: return QStringLiteral("休市");
    default: return QStringLiteral("未知");
    }
}
