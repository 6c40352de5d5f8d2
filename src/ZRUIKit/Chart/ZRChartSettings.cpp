/*
 * Keeps the chart settings as one JSON root in memory and converts its parts to and from typed
 * values. The root is loaded on first access, and a change reaches the file only once it has been
 * put into that root and zrSaveChartSettings is called. The readers and writers for view settings
 * and indicator parameters work on the objects passed to them, so they neither load nor save by
 * themselves. Indicator lists are filtered on the way in, and stored parameters are laid over the
 * calculator's defaults. The trade check at the end stands apart and reads the quote cache.
 */
#include "ZRUIKit/Chart/ZRChartSettings.h"

#include "ZRBizData/Order/CZRTradeCapability.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorCalculator.h"
#include "ZRBizData/Quote/Kline/ZRKlineTypeNames.h"
#include "ZRBizData/Quote/Service/IZRQuoteDataService.h"
#include "ZRCore/Config/IZRConfig.h"
#include "ZRCore/Log/ZRLogMacros.h"

#include <QJsonArray>

#include <algorithm>

namespace {

const QString kChartKey = QStringLiteral("chart");
const QString kParamsKey = QStringLiteral("indicator_params");

// Keeps the first occurrence of each type in the given order: 2, 1, 2, 11 with the range 1 to 4
// becomes 2, 1. The test uses the enum's numbers, so a new indicator must be numbered inside its
// group's range to pass.
QList<EnZRIndicatorType> keptIndicators(const QList<EnZRIndicatorType> &types, int low, int high)
{
    QList<EnZRIndicatorType> kept;
    for (const EnZRIndicatorType type : types) {
        const int value = int(type);
        if (value >= low && value <= high && !kept.contains(type))
            kept.append(type);
    }
    return kept;
}

// Non-integral or out-of-range elements read as 0, which no list keeps.
QList<EnZRIndicatorType> indicatorsOf(const QJsonValue &value)
{
    QList<EnZRIndicatorType> types;
    // A missing or non-array value converts to an empty array and so reads as no indicators.
    const QJsonArray array = value.toArray();
    for (const QJsonValue &element : array) {
        const int type = element.toInt(0);
        // Only 1-4 and 10-18 survive the filters; skip the rest before they pile up.
        if ((type >= 1 && type <= 4) || (type >= 10 && type <= 18))
            types.append(EnZRIndicatorType(type));
    }
    return types;
}

QJsonArray indicatorsJson(const QList<EnZRIndicatorType> &types)
{
    QJsonArray array;
    for (const EnZRIndicatorType type : types)
        array.append(int(type));
    return array;
}

// Absent and damaged values differ: a missing key stays unset and leaves the choice to the caller,
// while a present value that is not a JSON bool, such as the number 1, reads as false.
std::optional<bool> boolOf(const QJsonObject &chart, const char *key)
{
    const QJsonValue value = chart.value(QLatin1StringView(key));
    if (value.isUndefined())
        return std::nullopt;
    return value.toBool(false);
}

ZRAdjustType adjustOf(const QJsonValue &value)
{
    const QString text = value.toString();
    if (text == QLatin1String("forward"))
        return ZRAdjustType::Forward;
    if (text == QLatin1String("backward"))
        return ZRAdjustType::Backward;
    // Unknown words end here, and so do non-string values, which convert to an empty text.
    return ZRAdjustType::None;
}

// The period list key of the four kinds whose cached list must never be
// empty; null for the others.
const char *periodListKey(EnZRIndicatorType type)
{
    switch (type) {
    case EnZRIndicatorType::MA:
    case EnZRIndicatorType::EMA:
    case EnZRIndicatorType::RSI:
        return "periods";
    case EnZRIndicatorType::VOL:
        return "maPeriods";
    default:
        return nullptr;
    }
}

// A stored list that holds no usable period: the defaults stand in and are written back.
bool storedListUnusable(const QJsonObject &stored, const char *key)
{
    const QJsonValue list = stored.value(QLatin1StringView(key));
    if (list.isUndefined())
        return false;
    const QJsonArray array = list.toArray();
    // One positive entry makes the list usable: 0, 5 passes, while 0, -5 does not. An empty array
    // or a value that is no array is unusable too, since none_of is true when there is nothing to
    // test.
    return std::none_of(array.begin(), array.end(), [](const QJsonValue &v) { return v.toInt(0) > 0; });
}

} // namespace

QJsonObject &zrChartSettings()
{
    // Filled once, so edits made to the file by others while the process runs are not seen, and
    // the next save replaces them. The reference stays valid, which lets callers change the kept
    // root in place.
    static QJsonObject root = IZRConfig::readJsonFile(zrChartSettingsPath().toStdString());
    return root;
}

QString zrChartConfigDir()
{
    return QString::fromStdString(IZRConfig::configDir());
}

QString zrChartSettingsPath()
{
    return zrChartConfigDir() + QStringLiteral("/chart_settings.json");
}

bool zrSaveChartSettings()
{
    const QString path = zrChartSettingsPath();
    if (IZRConfig::writeJsonFile(path.toStdString(), zrChartSettings()))
        return true;
    // The kept root holds the change: the next write stores it.
    ZRLOG_WARN(Quote, "[chart-settings] write of {} failed: the settings are kept and written at the next change", path);
    return false;
}

// These texts are member names in the settings file: changing one would leave parameters already
// stored under the old name unread.
QString zrIndicatorKey(EnZRIndicatorType type)
{
    switch (type) {
    case EnZRIndicatorType::MA:
        return QStringLiteral("MA");
    case EnZRIndicatorType::EMA:
        return QStringLiteral("EMA");
    case EnZRIndicatorType::BOLL:
        return QStringLiteral("BOLL");
    case EnZRIndicatorType::SAR:
        return QStringLiteral("SAR");
    case EnZRIndicatorType::VOL:
        return QStringLiteral("VOL");
    case EnZRIndicatorType::MACD:
        return QStringLiteral("MACD");
    case EnZRIndicatorType::KDJ:
        return QStringLiteral("KDJ");
    case EnZRIndicatorType::RSI:
        return QStringLiteral("RSI");
    case EnZRIndicatorType::WR:
        return QStringLiteral("WR");
    case EnZRIndicatorType::DMA:
        return QStringLiteral("DMA");
    case EnZRIndicatorType::ARBR:
        return QStringLiteral("ARBR");
    case EnZRIndicatorType::EMV:
        return QStringLiteral("EMV");
    case EnZRIndicatorType::CR:
        return QStringLiteral("CR");
    default:
        return {};
    }
}

QList<EnZRIndicatorType> zrMainIndicatorList(const QList<EnZRIndicatorType> &types)
{
    return keptIndicators(types, int(EnZRIndicatorType::MA), int(EnZRIndicatorType::SAR));
}

QList<EnZRIndicatorType> zrSubIndicatorList(const QList<EnZRIndicatorType> &types)
{
    return keptIndicators(types, int(EnZRIndicatorType::VOL), int(EnZRIndicatorType::CR));
}

ZRChartViewSettings zrReadChartViewSettings(const QJsonObject &root)
{
    ZRChartViewSettings settings;
    const QJsonObject chart = root.value(kChartKey).toObject();
    // A missing, damaged or empty object returns with `empty` still true, which sets it apart from
    // stored settings whose lists happen to be empty.
    if (chart.isEmpty())
        return settings;
    settings.empty = false;
    settings.mainIndicators = zrMainIndicatorList(indicatorsOf(chart.value(QLatin1String("main"))));
    settings.subIndicators = zrSubIndicatorList(indicatorsOf(chart.value(QLatin1String("sub"))));
    settings.hollow = boolOf(chart, "hollow");
    settings.nowPrice = boolOf(chart, "nowPrice");
    settings.tradePoint = boolOf(chart, "tradePoint");
    // Presence is checked before converting, because adjustOf would turn an absent key into None
    // instead of leaving the setting unset.
    if (const QJsonValue adjust = chart.value(QLatin1String("adjust")); !adjust.isUndefined())
        settings.adjust = adjustOf(adjust);
    if (const QJsonValue type = chart.value(QLatin1String("klineType")); !type.isUndefined())
        settings.klineType = zrKlineTypeFromName(type.toString());
    settings.timeShareVolume = boolOf(chart, "timeShareVol");
    // Negative, fractional or non-numeric values all end as 0, nothing pending.
    settings.timeShareDays = std::max(chart.value(QLatin1String("timeShareDays")).toInt(0), 0);
    settings.indicatorExpanded = boolOf(chart, "indicatorExpanded");
    return settings;
}

// Unset options are written with the defaults given here, so a value the file lacked becomes an
// explicit one after the first save. The caller has to insert the result into the root; `empty` is
// not stored.
QJsonObject zrChartViewSettingsJson(const ZRChartViewSettings &settings)
{
    QJsonObject chart;
    chart.insert(QStringLiteral("main"), indicatorsJson(settings.mainIndicators));
    chart.insert(QStringLiteral("sub"), indicatorsJson(settings.subIndicators));
    chart.insert(QStringLiteral("hollow"), settings.hollow.value_or(false));
    chart.insert(QStringLiteral("nowPrice"), settings.nowPrice.value_or(true));
    chart.insert(QStringLiteral("tradePoint"), settings.tradePoint.value_or(true));
    chart.insert(QStringLiteral("adjust"), zrKlineAdjustName(settings.adjust.value_or(ZRAdjustType::Forward)));
    chart.insert(QStringLiteral("timeShareVol"), settings.timeShareVolume.value_or(true));
    chart.insert(QStringLiteral("klineType"), zrKlineTypeName(settings.klineType.value_or(ZRKlineType::Day)));
    chart.insert(QStringLiteral("timeShareDays"), settings.timeShareDays);
    chart.insert(QStringLiteral("indicatorExpanded"), settings.indicatorExpanded.value_or(false));
    return chart;
}

std::unique_ptr<ZRIndicatorParam> zrReadIndicatorParam(const QJsonObject &root, EnZRIndicatorType type, bool *replaced)
{
    // Cleared before the early returns, so they report no replacement.
    if (replaced)
        *replaced = false;
    std::unique_ptr<ZRIndicatorParam> param = ZRIndicatorCalculator::defaultParam(type);
    if (!param)
        return param;
    const QJsonValue stored = root.value(kParamsKey).toObject().value(zrIndicatorKey(type));
    if (!stored.isObject())
        return param;
    param->fromJson(stored.toObject());
    const char *key = periodListKey(type);
    // The stored object has already been read into param by now, so an unusable period list means
    // starting again from fresh defaults. Other stored values of this indicator are dropped along
    // with the list.
    if (key && storedListUnusable(stored.toObject(), key)) {
        param = ZRIndicatorCalculator::defaultParam(type);
        if (replaced)
            *replaced = true;
    }
    return param;
}

void zrStoreIndicatorParam(QJsonObject &root, const ZRIndicatorParam &param)
{
    // The nested object is a copy: it has to be changed and then inserted again, or the root would
    // stay as it was. A damaged member that is no object is replaced by a new one. Nothing is
    // written to disk here.
    QJsonObject params = root.value(kParamsKey).toObject();
    params.insert(zrIndicatorKey(param.type()), param.toJson());
    root.insert(kParamsKey, params);
}

// An unknown code counts as tradable, so the answer can change once its quote is cached.
bool zrCanTradeCode(const QString &code)
{
    IZRQuoteDataService *service = IZRQuoteDataService::instance();
    if (!service)
        return true;
    const std::optional<ZRQuoteTick> quote = service->getQuote(code);
    if (!quote)
        return true;
    return !CZRTradeCapability::isHongKongIndex(code.toStdString(), quote->third, quote->first);
}
