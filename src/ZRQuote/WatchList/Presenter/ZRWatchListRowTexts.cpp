#include "ZRQuote/WatchList/Presenter/ZRWatchListRowTexts.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/Quote/Model/ZRBriefQuote.h"
#include "ZRBizData/WatchList/ZRSecuGroup.h"
#include "ZRUIKit/Quote/ZRQuoteBriefFormat.h"
#include "ZRUIKit/Quote/ZRQuoteBriefMetrics.h"

#include <array>
#include <cmath>
#include <limits>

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

namespace {

// The brief card's kind of a quote, by its first classification level; a
// quote that names none counts as a stock and shows every figure.
int zrRowSecurityKind(const ZRBriefQuote &q)
{
    switch (q.first) {
    case 2: return kZRSecurityKindFund;
    case 6: return kZRSecurityKindIndex;
    default: return kZRSecurityKindStock;
    }
}

// The brief card's name of the figure a metric shows for a kind; null for
// the price and change figures every kind has. A fund's market value is its
// asset size, as on its card.
const char *zrRowBriefKey(int kind, int metric)
{
    switch (metric) {
    case 3: return "vol";
    case 4: return "turnover";
    case 6: return "amp";
    case 7: return "tor";
    case 8: return kind == kZRSecurityKindFund ? "assetSize" : "mktCap";
    case 9: return "floatMktCap";
    case 10: return "peStatic";
    case 11: return "peTTM";
    case 12: return "pb";
    case 13: return "dyrTTM";
    case 16: return "volRatio";
    case 17: return "bidAskRatio";
    default: return nullptr;
    }
}

// Whether a kind has the metric's figure at all: the row shows what the
// security's brief card shows, and "--" for what does not apply to it.
bool zrRowMetricApplies(int kind, int metric)
{
    using Table = std::array<std::array<bool, kZRWatchListMetricCount>, kZRSecurityKindFund + 1>;
    static const Table applies = [] {
        Table table{};
        for (int k = kZRSecurityKindStock; k <= kZRSecurityKindFund; ++k) {
            const QList<ZRQuoteBriefMetricDef> catalogue = metricCatalogue(k, false);
            for (int m = 0; m < kZRWatchListMetricCount; ++m) {
                const char *key = zrRowBriefKey(k, m);
                table[size_t(k)][size_t(m)] = !key || findMetricDef(catalogue, key).has_value();
            }
        }
        return table;
    }();
    return applies[size_t(kind)][size_t(metric)];
}

// The figure of a metric as its column compares it; 0 for an unknown metric.
double zrRowFigure(const ZRBriefQuote &q, int metric)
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
    case 8: return zrRowSecurityKind(q) == kZRSecurityKindFund ? q.assetSize : q.mktCap;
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

// Whether the quote has a figure for the metric: one its kind has, and not a
// 0 that, as on the brief card, stands for none (a market value of 0).
bool zrRowHasFigure(const ZRBriefQuote &q, int metric)
{
    if (metric < 0 || metric >= kZRWatchListMetricCount)
        return true;
    const int kind = zrRowSecurityKind(q);
    if (!zrRowMetricApplies(kind, metric))
        return false;
    const char *key = zrRowBriefKey(kind, metric);
    return !key || !briefZeroMeansNone(key) || zrRowFigure(q, metric) != 0;
}

QString zrRowMetricText(const ZRBriefQuote &q, ZRWatchListMarket market, int metric)
{
    if (!zrRowHasFigure(q, metric))
        return QStringLiteral("--");
    switch (metric) {
    case 0: return zrFormatQuotePrice(market, q.price, q.power);
    case 1: return zrFormatChangePercent(q.chgPct);
    case 2: {
        QString changeValue = zrFormatQuotePrice(market, q.chgVal, q.power);
        if (q.chgVal >= 1)
            changeValue.prepend(QLatin1Char('+'));
        return changeValue;
    }
    case 3: return zrWatchListBigNumberText(double(q.vol));
    case 4: return zrWatchListBigNumberText(zrRowScaled(double(q.turnover), q.power));
    case 5: return zrFormatChangePercent(q.chgPctYtd);
    case 6: return zrFormatPercent(q.amp);
    case 7: return zrFormatPercent(q.tor);
    case 8: return zrWatchListBigNumberText(zrRowFigure(q, metric));
    case 9: return zrWatchListBigNumberText(q.floatMktCap);
    case 10: return zrWatchListTwoDecimalText(q.peStatic);
    case 11: return zrWatchListTwoDecimalText(q.peTTM);
    case 12: return zrWatchListTwoDecimalText(q.pb);
    case 13: return zrFormatPercent(q.dyrTTM);
    case 14: return zrFormatChangePercent(q.chgPct5d);
    case 15: return zrFormatChangePercent(q.chgPct20d);
    case 16: return zrWatchListTwoDecimalText(q.volRatio);
    default: return zrFormatChangePercent(q.bidAskRatio);
    }
}

// Whether the figures a metric's text is written from are the same in both
// quotes (of one code); a not-a-number never is.
bool zrRowMetricSame(const ZRBriefQuote &a, const ZRBriefQuote &b, int metric)
{
    if (a.first != b.first)
        return false;
    switch (metric) {
    case 0: return a.price == b.price && a.power == b.power;
    case 1: return a.chgPct == b.chgPct;
    case 2: return a.chgVal == b.chgVal && a.power == b.power;
    case 3: return a.vol == b.vol;
    case 4: return a.turnover == b.turnover && a.power == b.power;
    case 5: return a.chgPctYtd == b.chgPctYtd;
    case 6: return a.amp == b.amp;
    case 7: return a.tor == b.tor;
    case 8: return a.mktCap == b.mktCap && a.assetSize == b.assetSize;
    case 9: return a.floatMktCap == b.floatMktCap;
    case 10: return a.peStatic == b.peStatic;
    case 11: return a.peTTM == b.peTTM;
    case 12: return a.pb == b.pb;
    case 13: return a.dyrTTM == b.dyrTTM;
    case 14: return a.chgPct5d == b.chgPct5d;
    case 15: return a.chgPct20d == b.chgPct20d;
    case 16: return a.volRatio == b.volRatio;
    default: return a.bidAskRatio == b.bidAskRatio;
    }
}

} // namespace

QStringList zrWatchListMetricTexts(const ZRBriefQuote &q, ZRWatchListMarket market)
{
    QStringList texts;
    texts.reserve(kZRWatchListMetricCount);
    for (int metric = 0; metric < kZRWatchListMetricCount; ++metric)
        texts.append(zrRowMetricText(q, market, metric));
    return texts;
}

QStringList zrWatchListMetricTexts(const ZRBriefQuote &q, ZRWatchListMarket market, const ZRBriefQuote &was,
                                   const QStringList &before)
{
    if (before.size() != kZRWatchListMetricCount)
        return zrWatchListMetricTexts(q, market);
    QStringList texts = before;
    for (int metric = 0; metric < kZRWatchListMetricCount; ++metric) {
        if (!zrRowMetricSame(q, was, metric))
            texts[metric] = zrRowMetricText(q, market, metric);
    }
    return texts;
}

double zrWatchListSortValue(const ZRBriefQuote &q, int metric)
{
    return zrRowHasFigure(q, metric) ? zrRowFigure(q, metric) : std::numeric_limits<double>::quiet_NaN();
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
