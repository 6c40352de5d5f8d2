// Indicator settings and their calculation: the first byte picks the
// indicator, the rest is {"param": stored settings, "kline": a K-line reply}.
// Settings read from anything are normalised once and for all (reading them
// back changes nothing), and the series has one value per bar on every line.
#include "ZRFuzzSupport.h"

#include "ZRBizData/Quote/Indicator/ZRIndicatorCalculator.h"
#include "ZRBizData/Quote/Kline/ZRKlineData.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

constexpr EnZRIndicatorType kTypes[] = {
    EnZRIndicatorType::MA,  EnZRIndicatorType::EMA, EnZRIndicatorType::BOLL, EnZRIndicatorType::SAR,
    EnZRIndicatorType::VOL, EnZRIndicatorType::MACD, EnZRIndicatorType::KDJ, EnZRIndicatorType::RSI,
    EnZRIndicatorType::WR,  EnZRIndicatorType::DMA, EnZRIndicatorType::ARBR, EnZRIndicatorType::EMV,
    EnZRIndicatorType::CR,
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const EnZRIndicatorType type = kTypes[data[0] % std::size(kTypes)];
    const QJsonObject input = QJsonDocument::fromJson(zrfuzz::bytes(data + 1, size - 1)).object();

    std::unique_ptr<ZRIndicatorParam> param = ZRIndicatorCalculator::defaultParam(type);
    ZR_FUZZ_CHECK(param && param->type() == type);
    param->fromJson(input.value(QLatin1String("param")).toObject());
    ZR_FUZZ_CHECK(param->type() == type);
    const QJsonObject stored = param->toJson();
    std::unique_ptr<ZRIndicatorParam> reread = ZRIndicatorCalculator::defaultParam(type);
    reread->fromJson(stored);
    ZR_FUZZ_CHECK(reread->toJson() == stored);
    ZR_FUZZ_CHECK(ZRIndicatorCalculator::paramText(*param) == ZRIndicatorCalculator::paramText(*reread));
    ZR_FUZZ_CHECK(param->clone()->toJson() == stored);

    const ZRKlineData kline =
        ZRKlineData::fromJson(input.value(QLatin1String("kline")).toObject(), QString(), ZRKlineType::Day);
    const QList<ZRQuoteBar> bars = ZRIndicatorCalculator::toBars(kline.list, kline.power);
    ZR_FUZZ_CHECK(bars.size() == kline.list.size());
    const ZRIndicatorSeries series = ZRIndicatorCalculator::calculate(bars, *param);
    ZR_FUZZ_CHECK(series.type == type);
    // Valid only over bars (an indicator may also need more bars than its period).
    ZR_FUZZ_CHECK(!series.valid || !bars.isEmpty());
    ZR_FUZZ_CHECK(series.lineNames.size() == series.lines.size());
    for (const QList<double> &line : series.lines)
        ZR_FUZZ_CHECK(line.size() == bars.size());
    ZR_FUZZ_CHECK(series.histogram.isEmpty() || series.histogram.size() == bars.size());
    return 0;
}
