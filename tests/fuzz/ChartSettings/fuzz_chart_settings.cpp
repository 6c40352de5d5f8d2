// Any bytes as "chart_settings.json", read as the chart frame reads it: the
// file's root object (IZRConfig::readJsonFile), the "chart" object and every
// indicator's parameters. Nothing crashes or hangs; the indicator lists keep
// known types once each, pending days are never negative, period lists stay
// within the editor's bound and never empty, and what is read writes back to
// a "chart" object that reads the same.
#include "ZRFuzzSupport.h"

#include "ZRBizData/Quote/Indicator/ZRIndicatorCR.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorEMA.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorMA.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorParam.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorRSI.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorVOL.h"
#include "ZRCore/Config/IZRConfig.h"
#include "ZRUIKit/Chart/ZRChartSettings.h"

#include <QFileInfo>

namespace {

// None is listed along with the real types so that the loop below also meets the case where
// zrIndicatorKey gives no key and no parameter object may come back.
constexpr EnZRIndicatorType kFuzzedTypes[] = {
    EnZRIndicatorType::None, EnZRIndicatorType::MA,   EnZRIndicatorType::EMA, EnZRIndicatorType::BOLL,
    EnZRIndicatorType::SAR,  EnZRIndicatorType::VOL,  EnZRIndicatorType::MACD, EnZRIndicatorType::KDJ,
    EnZRIndicatorType::RSI,  EnZRIndicatorType::WR,   EnZRIndicatorType::DMA, EnZRIndicatorType::ARBR,
    EnZRIndicatorType::EMV,  EnZRIndicatorType::CR};

// The bound is inclusive and comes from the caller, because it differs by indicator: with a bound
// of 4, four periods pass and five fail, as does an empty list or a period of 0.
void checkPeriods(const QList<int> &periods, qsizetype bound)
{
    ZR_FUZZ_CHECK(!periods.isEmpty() && periods.size() <= bound);
    for (const int period : periods)
        ZR_FUZZ_CHECK(period > 0);
}

// The static casts hold only if type() matches the object's real class, so the caller checks
// type() against the requested type first. Types without a case here pass with no period check.
void checkParam(const ZRIndicatorParam &param)
{
    switch (param.type()) {
    case EnZRIndicatorType::MA:
        checkPeriods(static_cast<const ZRIndicatorMA &>(param).periods, 4);
        break;
    case EnZRIndicatorType::EMA:
        checkPeriods(static_cast<const ZRIndicatorEMA &>(param).periods, 4);
        break;
    case EnZRIndicatorType::VOL:
        checkPeriods(static_cast<const ZRIndicatorVOL &>(param).maPeriods, 8);
        break;
    case EnZRIndicatorType::RSI:
        checkPeriods(static_cast<const ZRIndicatorRSI &>(param).periods, 8);
        break;
    case EnZRIndicatorType::CR:
        checkPeriods(static_cast<const ZRIndicatorCR &>(param).maPeriods, 8);
        break;
    default:
        break;
    }
}

// Both ends of the range are inclusive, and an empty list passes.
void checkIndicators(const QList<EnZRIndicatorType> &list, int low, int high)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        ZR_FUZZ_CHECK(int(list[i]) >= low && int(list[i]) <= high);
        // indexOf finds the first occurrence, so a repeat fails at its second place: in {MA, EMA,
        // MA} index 2 gives 0.
        ZR_FUZZ_CHECK(list.indexOf(list[i]) == i);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zrfuzz::ensureApp();
    const QString path = zrfuzz::scratchPath(QStringLiteral("chart_settings.json"));
    // A failed write ends the run without a finding, since nothing would have been read from the
    // input.
    if (!zrfuzz::writeFile(path, zrfuzz::bytes(data, size)))
        return 0;
    const QJsonObject root = IZRConfig::readJsonFile(path.toStdString());
    zrfuzz::removeKeptAside(QFileInfo(path).path());

    const ZRChartViewSettings settings = zrReadChartViewSettings(root);
    // The two ranges do not overlap, so no type can pass in both lists.
    checkIndicators(settings.mainIndicators, 1, 4);
    checkIndicators(settings.subIndicators, 10, 18);
    ZR_FUZZ_CHECK(settings.timeShareDays >= 0);
    if (!settings.empty) {
        // Starting from a copy of the root replaces only "chart" and keeps every other member as
        // it was read.
        QJsonObject written = root;
        written.insert(QStringLiteral("chart"), zrChartViewSettingsJson(settings));
        const ZRChartViewSettings again = zrReadChartViewSettings(written);
        ZR_FUZZ_CHECK(again.mainIndicators == settings.mainIndicators);
        ZR_FUZZ_CHECK(again.subIndicators == settings.subIndicators);
        ZR_FUZZ_CHECK(again.timeShareDays == settings.timeShareDays);
        // An unset klineType must come back as Day, so this field may differ after one round trip
        // while the others may not.
        ZR_FUZZ_CHECK(again.klineType == settings.klineType.value_or(ZRKlineType::Day));
    }

    // Shared by all passes of the loop, so each type is stored on top of the parameters stored
    // before it.
    QJsonObject stored = root;
    for (const EnZRIndicatorType type : kFuzzedTypes) {
        bool replaced = false;
        const std::unique_ptr<ZRIndicatorParam> param = zrReadIndicatorParam(root, type, &replaced);
        // Both directions are checked: a type with a key must give an object, and one without must
        // give null.
        ZR_FUZZ_CHECK(!param == zrIndicatorKey(type).isEmpty());
        if (!param)
            continue;
        ZR_FUZZ_CHECK(param->type() == type);
        checkParam(*param);
        zrStoreIndicatorParam(stored, *param);
        const std::unique_ptr<ZRIndicatorParam> reread = zrReadIndicatorParam(stored, type);
        // Compared through toJson, so a difference counts only if it shows in the written form.
        ZR_FUZZ_CHECK(reread->toJson() == param->toJson());
    }
    return 0;
}
