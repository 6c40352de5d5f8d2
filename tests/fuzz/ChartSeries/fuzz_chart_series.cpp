// Bars from the server of any value and any zoom and drag steps, through the
// chart's axes, zoom and drag controller, candle layer and time labels, each
// step painted into a small image: nothing crashes or hangs, the visible
// window stays within the loaded bars, and no range takes a value that is
// not finite.
//
// Input: one byte n (bars, at most 255), then n bars of a 64-bit time and
// four doubles (open, high, low, close), all little-endian; then steps of one
// byte (what) and one double (how much) until the input ends.
#include "ZRFuzzSupport.h"

#include "../../ZRUIKit/Chart/ZRChartTestPane.h"

#include "ZRUIKit/Chart/ZRChartKLineItem.h"
#include "ZRUIKit/Chart/ZRChartTime.h"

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
        bars.append(bar);
    }

    zrcharttest::ZRChartTestPane pane(QSize(220, 120));
    pane.setBars(bars);
    checkWindow(pane);
    pane.render();
    layOutEveryMode(bars);

    // At most 64 steps, each painted.
    for (int step = 0; step < 64 && !input.atEnd(); ++step) {
        const uint8_t what = input.byte();
        const double how = input.value<double>();
        switch (what % 6) {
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
        default:
            // A live update of the newest bar, as a push brings it.
            if (!bars.isEmpty()) {
                bars.last().close = how;
                bars.last().high = std::max(bars.last().high, how);
                pane.layer->setBars(bars);
            }
            break;
        }
        checkWindow(pane);
        pane.render();
    }
    return 0;
}
