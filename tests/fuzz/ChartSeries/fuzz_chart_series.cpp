// Bars from the server of any value and any zoom, drag and cross-line steps,
// through the chart's axes, zoom and drag controller, candle layer, overlay,
// latest-price, cross-line, sub-indicator and time-axis layers, time labels
// and compact numbers, each step painted into small images: nothing crashes
// or hangs, the visible window stays within the loaded bars, and no range
// takes a value that is not finite.
//
// Input: one byte n (bars, at most 255), then n bars of a 64-bit time and
// four doubles (open, high, low, close), all little-endian; then steps of one
// byte (what) and one double (how much) until the input ends. A bar's volume
// is its open times 1000 and its turnover its close, so they are as wild as
// the prices. The same bars, read as the minutes of one Hong Kong day, go
// through the time-share builders into every layer's time-share mode.
#include "ZRFuzzSupport.h"

#include "../../ZRUIKit/ChartLayers/ZRChartLayerStack.h"

#include "ZRUIKit/Chart/ZRChartKLineItem.h"
#include "ZRUIKit/Chart/ZRChartTime.h"
#include "ZRUIKit/Chart/ZRCompactNumber.h"
#include "ZRUIKit/Chart/ZRTimeShareLayer.h"
#include "ZRUIKit/Chart/ZRTimeShareSeries.h"

#include <QFontMetrics>

#include <cmath>
#include <cstring>

namespace {

class ChartSeriesReader
{
public:
    ChartSeriesReader(const uint8_t *data, size_t size)
        : m_data(data)
        , m_size(size)
    {
    }
    bool atEnd() const { return m_pos >= m_size; }
    uint8_t byte() { return atEnd() ? 0 : m_data[m_pos++]; }
    template<typename T>
    T value()
    {
        T v{};
        unsigned char raw[sizeof(T)] = {};
        for (size_t i = 0; i < sizeof(T); ++i)
            raw[i] = byte();
        std::memcpy(&v, raw, sizeof(T));
        return v;
    }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_pos = 0;
};

void checkWindow(const zrcharttest::ZRChartTestPane &pane)
{
    const ZRAxis &x = *pane.x;
    ZR_FUZZ_CHECK(std::isfinite(x.min()) && std::isfinite(x.max()) && std::isfinite(x.barWidth()));
    ZR_FUZZ_CHECK(x.min() >= 0 && x.max() - x.min() >= 1 - 1e-9);
    ZR_FUZZ_CHECK(x.min() <= std::max(pane.controller->barCount() - 1, 0));
    ZR_FUZZ_CHECK(std::isfinite(pane.y->min()) && std::isfinite(pane.y->max()));
    ZR_FUZZ_CHECK(pane.layer->itemsInUseCount() <= std::max(1, int(pane.layer->bars().size())));
    for (const ZRChartKLineItem *item : pane.layer->visibleItems())
        ZR_FUZZ_CHECK(item->isVisible());
}

void layOutEveryMode(const QList<ZRQuoteBar> &bars)
{
    if (bars.size() < 2)
        return;
    const int count = int(bars.size());
    const zrcharttime::TimeAt timeAt = zrcharttime::makeExtrapolatingTimeAt(
        [&bars](int i) { return bars.at(i).time; }, count);
    const QFontMetrics metrics(zrcharttime::axisFont());
    for (const zrcharttime::LabelMode mode : {zrcharttime::kEvenHours, zrcharttime::kDayStarts, zrcharttime::kHalfHours,
                                              zrcharttime::kEvenlySpaced, zrcharttime::kMonthStarts}) {
        // Up to 300 bars past the newest: the extrapolation walks on.
        const QList<ZRTimeLabel> labels = zrcharttime::layoutTimeLabels(
            mode, count + 300, 0, count + 299, 0, 400, metrics, timeAt, [](int i) { return 2.0 * i; });
        for (const ZRTimeLabel &label : labels)
            ZR_FUZZ_CHECK(label.index >= 0 && label.index < count + 300 && label.x >= 0);
    }
}

void checkSubRanges(zrcharttest::ZRChartLayerStack &stack)
{
    for (zrcharttest::ZRChartLayerStack::SubPaneOfStack &sub : stack.subs) {
        double range[2] = {0, 0};
        if (sub.layer->valueRange(range))
            ZR_FUZZ_CHECK(std::isfinite(range[0]) && std::isfinite(range[1]) && range[0] < range[1]);
    }
}

// A double as a scaled integer the way a server sends one; values beyond 64 bits are cut.
qint64 scaledOf(double v)
{
    const double scaled = v * 1000;
    if (!(std::abs(scaled) < 9e18))
        return 0;
    return qint64(scaled);
}

ZRTimeShareData timeShareOf(const QList<ZRQuoteBar> &bars)
{
    using namespace zrtimeshare;
    ZRHistoryMinData day;
    day.date = bars.isEmpty() ? 0 : bars.first().time / 10000;
    day.pClose = bars.isEmpty() ? 0 : scaledOf(bars.first().open);
    day.power = 3;
    for (const ZRQuoteBar &bar : bars) {
        ZRMinuteData m;
        m.time = bar.time;
        m.price = scaledOf(bar.close);
        m.avg = scaledOf(bar.low);
        m.vol = scaledOf(bar.volume) / 1000;
        m.turnover = scaledOf(bar.turnover);
        day.data.append(m);
    }
    const QString code = QStringLiteral("hk00700");
    const ZRTradingHours hours = tradingHours(code);
    const ZRSectionSpec section = sectionSpec(code, kIntraday);
    const MinuteRanges ranges = sessionRanges(false, kIntraday, hours);
    const Series series = buildSeries({day}, section, ranges, hours, false, kIntraday);
    const SlotTimes slots = buildSlotTimes({day}, section, hours);
    ZRTimeShareData data;
    data.code = code;
    data.points = series.points;
    data.sections = series.sections;
    data.preClose = zrScalePrice(day.pClose, day.power);
    data.basePrice = data.preClose;
    data.power = day.power;
    data.slotCount = slots.count;
    data.slotTimes = slots.times;
    return data;
}

// Every layer in time-share mode, a few cross positions, each painted; then back to the bars.
void runTimeShare(zrcharttest::ZRChartLayerStack &stack, const QList<ZRQuoteBar> &bars)
{
    const ZRTimeShareData data = timeShareOf(bars);
    // As the frame does in time share: candles and overlays hidden.
    stack.main.layer->hide();
    stack.overlays->hide();
    auto *share = new ZRTimeShareLayer(stack.main.view.get());
    stack.main.view->addLayer(share);
    share->setLayerRect(stack.main.view->layerRect());
    share->setNowPriceTagsEnabled(true);
    share->setTimeShareData(data);
    stack.cross->setTimeShareData(data);
    stack.nowPrice->setTimeShareData(data);
    stack.subs[0].layer->setTimeShareData(data);
    stack.timeAxis->setSlotTimes(data.slotTimes, data.slotCount > 0);
    stack.main.x->setRange({-0.5, std::max(double(data.slotCount), double(data.points.size())) + 0.5});
    double range[2] = {0, 0};
    if (share->valueRange(range)) {
        ZR_FUZZ_CHECK(std::isfinite(range[0]) && std::isfinite(range[1]) && range[0] < range[1]);
        stack.main.y->setRange({range[0], range[1]});
    }
    checkSubRanges(stack);
    for (const double x : {-5.0, 80.0, 150.0, 1e9}) {
        stack.cross->showCrossAt(QPointF(x, 30));
        stack.timeAxis->setCrossX(x);
        ZR_FUZZ_CHECK(stack.cross->crossIndex() < std::max<qsizetype>(data.points.size(), bars.size()));
        stack.renderAll();
    }
    stack.cross->setTimeShareData(ZRTimeShareData());
    stack.nowPrice->setTimeShareData(ZRTimeShareData());
    stack.timeAxis->setSlotTimes({}, false);
    delete share;
    stack.main.layer->show();
    stack.overlays->show();
    stack.setBars(bars);
}

void formatEveryWay(double v)
{
    ZR_FUZZ_CHECK(!zrCompactNumber(v).isEmpty());
    for (int unit = -1; unit <= 3; ++unit)
        ZR_FUZZ_CHECK(!zrCompactNumberIn(v, unit, unit + 1).isEmpty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zrfuzz::ensureApp();
    ChartSeriesReader input(data, size);
    QList<ZRQuoteBar> bars;
    const int count = input.byte();
    for (int i = 0; i < count && !input.atEnd(); ++i) {
        ZRQuoteBar bar;
        bar.time = input.value<qint64>();
        bar.open = input.value<double>();
        bar.high = input.value<double>();
        bar.low = input.value<double>();
        bar.close = input.value<double>();
        bar.volume = bar.open * 1000;
        bar.turnover = bar.close;
        bars.append(bar);
    }

    using Type = EnZRIndicatorType;
    zrcharttest::ZRChartLayerStack stack(QSize(220, 240), {Type::VOL, Type::MACD, Type::KDJ});
    zrcharttest::ZRChartTestPane &pane = stack.main;
    stack.overlays->setIndicators({Type::MA, Type::EMA, Type::BOLL, Type::SAR});
    stack.setBars(bars);
    checkWindow(pane);
    checkSubRanges(stack);
    stack.renderAll();
    layOutEveryMode(bars);
    runTimeShare(stack, bars);
    const Type subTypes[] = {Type::VOL, Type::MACD, Type::KDJ, Type::RSI, Type::WR,
                             Type::DMA, Type::ARBR, Type::EMV,  Type::CR};

    // At most 64 steps, each painted.
    for (int step = 0; step < 64 && !input.atEnd(); ++step) {
        const uint8_t what = input.byte();
        const double how = input.value<double>();
        switch (what % 10) {
        case 0:
            pane.controller->drag(pane.view.get(), how);
            break;
        case 1:
            pane.controller->zoom(pane.view.get(), true, QPointF(std::fmod(how, 300.0), 40), 1 + (what >> 3) * 0.1);
            break;
        case 2:
            pane.controller->zoom(pane.view.get(), false, QPointF(100, 40), how);
            break;
        case 3:
            pane.controller->scrollToLatest();
            break;
        case 4:
            pane.layer->setHollowCandle(!pane.layer->hollowCandle());
            pane.layer->setPriceMarket(ZRMarketPrefix(what % 6));
            break;
        case 5:
            // A live update of the newest bar, as a push brings it.
            if (!bars.isEmpty()) {
                bars.last().close = how;
                bars.last().high = std::max(bars.last().high, how);
                bars.last().volume = how;
                stack.setBars(bars);
            }
            break;
        case 6:
            stack.cross->showCrossAt(QPointF(how, (what >> 3) * 3.0));
            stack.subs[what % 3].layer->setCrossPoint(QPointF(how, (what >> 3) * 3.0));
            stack.timeAxis->setCrossX(how);
            break;
        case 7:
            stack.cross->showVerticalAt(how);
            stack.subs[1].layer->setCrossX(how);
            stack.cross->setShareCount(how);
            break;
        case 8:
            stack.subs[what % 3].layer->setIndicatorType(subTypes[(what >> 2) % 9]);
            stack.subs[0].layer->setVolumeAsAmount((what & 0x40) != 0);
            stack.overlays->setIndicators({Type((what >> 4) % 5), Type::SAR});
            stack.rescaleSubs();
            break;
        default:
            stack.cross->hideCross();
            for (zrcharttest::ZRChartLayerStack::SubPaneOfStack &sub : stack.subs)
                sub.layer->clearCross();
            stack.timeAxis->clearCross();
            break;
        }
        formatEveryWay(how);
        (void)stack.cross->dataRow();
        checkWindow(pane);
        checkSubRanges(stack);
        stack.renderAll();
    }
    return 0;
}
