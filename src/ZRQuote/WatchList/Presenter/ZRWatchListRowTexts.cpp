#include "ZRQuote/WatchList/Presenter/ZRWatchListRowTexts.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/Quote/Model/ZRBriefQuote.h"
#include "ZRBizData/WatchList/ZRSecuGroup.h"

#include <cmath>

namespace {

constexpr quint32 kZRRowTextHundredMillion = 30080;
constexpr quint32 kZRRowTextTenThousand = 30133;

// raw / 10^power as a double; power 0 or less leaves raw as it is.
double zrRowScaled(double raw, int power)
{
    return power > 0 ? raw / std::pow(10.0, power) : raw;
}

} // namespace

QString zrWatchListBigNumberText(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("--");
    if (value >= 1e8)
        return QString::number(value / 1e8, 'f', 2) + IZRLang::tr(kZRRowTextHundredMillion);
    if (value >= 1e4)
        return QString::number(value / 1e4, 'f', 2) + IZRLang::tr(kZRRowTextTenThousand);
    return QString::number(value, 'f', 0);
}

QString zrWatchListTwoDecimalText(double value)
{
    return std::isfinite(value) ? QString::number(value, 'f', 2) : QStringLiteral("--");
}

QStringList zrWatchListMetricTexts(const ZRBriefQuote &q, ZRWatchListMarket market)
{
    QString changeValue = zrFormatQuotePrice(market, q.chgVal, q.power);
    if (q.chgVal >= 1)
        changeValue.prepend(QLatin1Char('+'));
    return {
        zrFormatQuotePrice(market, q.price, q.power),
        zrFormatChangePercent(q.chgPct),
        changeValue,
        zrWatchListBigNumberText(double(q.vol)),
        zrWatchListBigNumberText(zrRowScaled(double(q.turnover), q.power)),
        zrFormatChangePercent(q.chgPctYtd),
        zrFormatPercent(q.amp),
        zrFormatPercent(q.tor),
        zrWatchListBigNumberText(q.mktCap),
        zrWatchListBigNumberText(q.floatMktCap),
        zrWatchListTwoDecimalText(q.peStatic),
        zrWatchListTwoDecimalText(q.peTTM),
        zrWatchListTwoDecimalText(q.pb),
        zrFormatPercent(q.dyrTTM),
        zrFormatChangePercent(q.chgPct5d),
        zrFormatChangePercent(q.chgPct20d),
        zrWatchListTwoDecimalText(q.volRatio),
        zrFormatChangePercent(q.bidAskRatio),
    };
}

double zrWatchListSortValue(const ZRBriefQuote &q, int metric)
{
    switch (metric) {
    case 0: return zrRowScaled(double(q.price), q.power);
    case 1: return q.chgPct;
    case 2: return zrRowScaled(double(q.chgVal), q.power);
    case 3: return double(q.vol);
    case 4: return zrRowScaled(double(q.turnover), q.power);
    case 5: return q.chgPctYtd;
    case 6: return q.amp;
    case 7: return q.tor;
    case 8: return q.mktCap;
    case 9: return q.floatMktCap;
    case 10: return q.peStatic;
    case 11: return q.peTTM;
    case 12: return q.pb;
    case 13: return q.dyrTTM;
    case 14: return q.chgPct5d;
    case 15: return q.chgPct20d;
    case 16: return q.volRatio;
    case 17: return q.bidAskRatio;
    default: return 0.0;
    }
}

QString zrWatchListGroupTitle(const ZRSecuGroup &group)
{
    switch (group.group_id) {
    case 0: return IZRLang::tr(60023);
    case 1: return IZRLang::tr(30072);
    case 2: return IZRLang::tr(30073);
    case 3: return IZRLang::tr(30074);
    default: return group.group_name;
    }
}
