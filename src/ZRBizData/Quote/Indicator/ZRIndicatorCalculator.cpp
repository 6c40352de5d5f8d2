/*
 * Maps an indicator type to its stepper, its default settings and its settings text, and converts
 * K-line items to bars. The three mappings are separate switches over the same enumeration, so a
 * new indicator needs a case in zrStepperFor, defaultParam and paramText alike. Each switch has no
 * default label and handles None explicitly, which lets a compiler warn about an enumerator left
 * out. calculate combines the computed series with the text from paramText.
 */
#include "ZRBizData/Quote/Indicator/ZRIndicatorCalculator.h"

#include "ZRBizData/Quote/Indicator/ZRIndicatorARBR.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorBOLL.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorCR.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorDMA.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorEMA.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorEMV.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorKDJ.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorMA.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorMACD.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorRSI.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorSAR.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorVOL.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorWR.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorStepper.h"

#include <QStringList>

#include <cmath>
#include <initializer_list>

namespace {

// The parameter object is of the class its type names (the classes keep the
// two in step), so the downcast needs no check.
template <typename T>
const T &as(const ZRIndicatorParam &param)
{
    // An object whose type() names another class would make this cast undefined behaviour, so
    // type() must stay in step with the class in every constructor.
    return static_cast<const T &>(param);
}

// Bridges the run-time type to the static stepper function of the concrete class T. That function
// takes its own parameter class, hence the downcast before the call.
template <typename T>
std::unique_ptr<ZRIndicatorStepper> stepperOf(const ZRIndicatorParam &param)
{
    return T::stepper(as<T>(param));
}

// The 'g' format drops trailing zeros, so a width of 2.0 reads "2" and 2.5 stays "2.5".
QString number(double value)
{
    return QStringLiteral("%1").arg(value, 0, 'g', -1);
}

// Takes parts that are already text, which lets integers and doubles be mixed in one settings
// string. The overload below serves plain period lists.
QString joined(std::initializer_list<QString> parts)
{
    return QStringList(parts).join(QLatin1Char(','));
}

// Keeps the order of the list and its duplicates; an empty list gives an empty string.
QString joined(const QList<int> &periods)
{
    QStringList parts;
    parts.reserve(periods.size());
    for (int period : periods)
        parts.append(QString::number(period));
    return parts.join(QLatin1Char(','));
}

} // namespace

ZRIndicatorSeries ZRIndicatorCalculator::calculate(const QList<ZRQuoteBar> &bars, const ZRIndicatorParam &param)
{
    // None has no stepper, so it is answered here with a default-constructed series, without
    // settings text.
    if (param.type() == EnZRIndicatorType::None)
        return {};
    ZRIndicatorSeries series = zrSeriesOver(bars, param);
    series.paramText = paramText(param);
    return series;
}

// Returns null for None and also for a number without an enumerator, such as 7 cast from stored
// data, because such a value matches no case. Callers have to allow for null.
std::unique_ptr<ZRIndicatorStepper> zrStepperFor(const ZRIndicatorParam &param)
{
    switch (param.type()) {
    case EnZRIndicatorType::MA: return stepperOf<ZRIndicatorMA>(param);
    case EnZRIndicatorType::EMA: return stepperOf<ZRIndicatorEMA>(param);
    case EnZRIndicatorType::BOLL: return stepperOf<ZRIndicatorBOLL>(param);
    case EnZRIndicatorType::SAR: return stepperOf<ZRIndicatorSAR>(param);
    case EnZRIndicatorType::VOL: return stepperOf<ZRIndicatorVOL>(param);
    case EnZRIndicatorType::MACD: return stepperOf<ZRIndicatorMACD>(param);
    case EnZRIndicatorType::KDJ: return stepperOf<ZRIndicatorKDJ>(param);
    case EnZRIndicatorType::RSI: return stepperOf<ZRIndicatorRSI>(param);
    case EnZRIndicatorType::WR: return stepperOf<ZRIndicatorWR>(param);
    case EnZRIndicatorType::DMA: return stepperOf<ZRIndicatorDMA>(param);
    case EnZRIndicatorType::ARBR: return stepperOf<ZRIndicatorARBR>(param);
    case EnZRIndicatorType::EMV: return stepperOf<ZRIndicatorEMV>(param);
    case EnZRIndicatorType::CR: return stepperOf<ZRIndicatorCR>(param);
    case EnZRIndicatorType::None: break;
    }
    return nullptr;
}

// The settings come from the member initialisers of the class, for example period 26 for ARBR.
// Each call creates a new object that the caller owns, so changing it affects no other. None and
// unlisted numbers give null.
std::unique_ptr<ZRIndicatorParam> ZRIndicatorCalculator::defaultParam(EnZRIndicatorType type)
{
    switch (type) {
    case EnZRIndicatorType::MA: return std::make_unique<ZRIndicatorMA>();
    case EnZRIndicatorType::EMA: return std::make_unique<ZRIndicatorEMA>();
    case EnZRIndicatorType::BOLL: return std::make_unique<ZRIndicatorBOLL>();
    case EnZRIndicatorType::SAR: return std::make_unique<ZRIndicatorSAR>();
    case EnZRIndicatorType::VOL: return std::make_unique<ZRIndicatorVOL>();
    case EnZRIndicatorType::MACD: return std::make_unique<ZRIndicatorMACD>();
    case EnZRIndicatorType::KDJ: return std::make_unique<ZRIndicatorKDJ>();
    case EnZRIndicatorType::RSI: return std::make_unique<ZRIndicatorRSI>();
    case EnZRIndicatorType::WR: return std::make_unique<ZRIndicatorWR>();
    case EnZRIndicatorType::DMA: return std::make_unique<ZRIndicatorDMA>();
    case EnZRIndicatorType::ARBR: return std::make_unique<ZRIndicatorARBR>();
    case EnZRIndicatorType::EMV: return std::make_unique<ZRIndicatorEMV>();
    case EnZRIndicatorType::CR: return std::make_unique<ZRIndicatorCR>();
    case EnZRIndicatorType::None: break;
    }
    return nullptr;
}

// The order of the parts is fixed per indicator and is all that tells the numbers apart, since no
// names are written. Changing a case changes what users see beside the indicator.
QString ZRIndicatorCalculator::paramText(const ZRIndicatorParam &param)
{
    // The initializer-list overload of joined accepts strings, so integer settings are converted
    // first.
    const auto n = [](int value) { return QString::number(value); };
    switch (param.type()) {
    // These four have a list of periods as their whole text; default EMA gives "5,10,20,60".
    case EnZRIndicatorType::MA: return joined(as<ZRIndicatorMA>(param).periods);
    case EnZRIndicatorType::EMA: return joined(as<ZRIndicatorEMA>(param).periods);
    case EnZRIndicatorType::VOL: return joined(as<ZRIndicatorVOL>(param).maPeriods);
    case EnZRIndicatorType::RSI: return joined(as<ZRIndicatorRSI>(param).periods);
    case EnZRIndicatorType::BOLL: {
        const auto &p = as<ZRIndicatorBOLL>(param);
        return joined({n(p.period), number(p.k)});
    }
    case EnZRIndicatorType::SAR: {
        const auto &p = as<ZRIndicatorSAR>(param);
        return joined({n(p.period), number(p.stepPct), number(p.limitPct)});
    }
    case EnZRIndicatorType::MACD: {
        const auto &p = as<ZRIndicatorMACD>(param);
        return joined({n(p.shortPeriod), n(p.longPeriod), n(p.signalPeriod)});
    }
    case EnZRIndicatorType::KDJ: {
        const auto &p = as<ZRIndicatorKDJ>(param);
        return joined({n(p.n), n(p.k), n(p.d)});
    }
    case EnZRIndicatorType::WR: {
        const auto &p = as<ZRIndicatorWR>(param);
        return joined({n(p.period1), n(p.period2)});
    }
    case EnZRIndicatorType::DMA: {
        const auto &p = as<ZRIndicatorDMA>(param);
        return joined({n(p.shortPeriod), n(p.longPeriod), n(p.amaPeriod)});
    }
    case EnZRIndicatorType::ARBR: return n(as<ZRIndicatorARBR>(param).period);
    case EnZRIndicatorType::EMV: {
        const auto &p = as<ZRIndicatorEMV>(param);
        return joined({n(p.period), n(p.maPeriod)});
    }
    case EnZRIndicatorType::CR: {
        const auto &p = as<ZRIndicatorCR>(param);
        // The period is put in front of the average periods as a one-element list, so the defaults
        // give "26,5,10,20,60".
        return joined(QList<int>{p.period} + p.maPeriods);
    }
    case EnZRIndicatorType::None: break;
    }
    return QString();
}

// Keeps the order and the number of the items, so index i means the same candle in both lists.
// Nothing is sorted, merged or dropped, and an empty list gives an empty list.
QList<ZRQuoteBar> ZRIndicatorCalculator::toBars(const QList<ZRKlineItem> &items, int power)
{
    // Stored prices are scaled by a power of ten: with power 2, a stored 12345 becomes 123.45. A
    // power of 0 divides by 1 and leaves the numbers unchanged.
    const double divisor = std::pow(10.0, power);
    QList<ZRQuoteBar> bars;
    bars.reserve(items.size());
    for (const ZRKlineItem &item : items) {
        ZRQuoteBar bar;
        bar.time = item.time;
        bar.open = static_cast<double>(item.open) / divisor;
        bar.high = static_cast<double>(item.high) / divisor;
        bar.low = static_cast<double>(item.low) / divisor;
        bar.close = static_cast<double>(item.close) / divisor;
        // The volume is a count rather than a price, so the divisor must not be applied to it; the
        // turnover below is scaled like the prices.
        bar.volume = static_cast<double>(item.vol);
        bar.turnover = static_cast<double>(item.turnover) / divisor;
        bars.append(bar);
    }
    return bars;
}
