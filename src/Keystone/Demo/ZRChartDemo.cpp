#include "Keystone/Demo/ZRChartDemo.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/Quote/Service/IZRQuoteDataService.h"
#include "ZRStdUI/StdUI/ZRTabWidget.h"
#include "ZRUIKit/Chart/ZRAxis.h"
#include "ZRUIKit/Chart/ZRChartFrame.h"
#include "ZRUIKit/Chart/ZRChartKLineLayer.h"
#include "ZRUIKit/Chart/ZRChartTopBar.h"
#include "ZRUIKit/Chart/ZRChartView.h"

#include <QDate>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

namespace {

constexpr unsigned int kTextGeneratedSeries = 97403;
constexpr int kMaxGeneratedBars = 200000;
const QSize kChartDemoSize(1180, 860);
// Narrow enough that the indicator and period chips are cut.
const QSize kChartDemoNarrowSize(620, 860);
// Packed minute times (yyyyMMddHHmm) are this large; daily ones are not.
constexpr qint64 kMinuteTimeFloor = 100000000000LL;

// Weekday bars ending today: a seeded walk with calm and busy stretches.
QList<ZRQuoteBar> generatedBars(int count)
{
    QRandomGenerator random(20240101);
    QList<ZRQuoteBar> bars(count);
    QDate day = QDate::currentDate();
    for (int i = count - 1; i >= 0; --i) {
        while (day.dayOfWeek() > 5)
            day = day.addDays(-1);
        bars[i].time = qint64(day.year()) * 10000 + day.month() * 100 + day.day();
        day = day.addDays(-1);
    }
    double close = 50;
    double sigma = 0.015;
    for (ZRQuoteBar &bar : bars) {
        if (random.bounded(40) == 0)
            sigma = 0.006 + random.generateDouble() * 0.03;
        const double open = close * (1 + sigma * 0.3 * (random.generateDouble() - 0.5));
        close = std::max(0.5, open * (1 + sigma * (random.generateDouble() * 2 - 1)));
        bar.open = open;
        bar.close = close;
        bar.high = std::max(open, close) * (1 + sigma * 0.5 * random.generateDouble());
        bar.low = std::min(open, close) * (1 - sigma * 0.5 * random.generateDouble());
        bar.volume = std::round(1e6 * (0.5 + random.generateDouble()));
    }
    return bars;
}

ZRChartFrame *chartAt(ZRTabWidget *tabs, int index)
{
    return tabs && index >= 0 && index < tabs->count() ? static_cast<ZRChartFrame *>(tabs->widget(index)) : nullptr;
}

bool hasBars(const ZRChartFrame *frame)
{
    return frame && !frame->klineLayer()->bars().isEmpty();
}

// Four overlays, three panes, the chips shown, daily bars at the newest.
void showEverything(ZRChartFrame *frame)
{
    frame->setPeriod(ZRKlineType::Day);
    frame->setMainIndicators({EnZRIndicatorType::MA, EnZRIndicatorType::EMA, EnZRIndicatorType::BOLL,
                              EnZRIndicatorType::SAR});
    frame->setSubIndicators({EnZRIndicatorType::VOL, EnZRIndicatorType::MACD, EnZRIndicatorType::KDJ});
    frame->topBar()->setIndicatorsExpanded(true);
    frame->resetView();
}

} // namespace

QWidget *ZRChartDemo::createWindow(const QStringList &arguments)
{
    auto *tabs = new ZRTabWidget;
    tabs->resize(kChartDemoSize);
    m_tabs = tabs;
    const int generated = std::clamp(zrDemoOptionValue(arguments, "--demo-bars=").toInt(), 0, kMaxGeneratedBars);
    if (generated > 0) {
        auto *frame = new ZRChartFrame;
        tabs->addTab(frame, IZRLang::tr(kTextGeneratedSeries).arg(generated));
        frame->setKlineBars(generatedBars(generated));
    }
    QString codes = zrDemoOptionValue(arguments, "--demo-codes=");
    if (codes.isEmpty())
        codes = QStringLiteral("hk00700,usAAPL,sh600000");
    for (const QString &code : codes.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        auto *frame = new ZRChartFrame;
        tabs->addTab(frame, code.trimmed());
        frame->subscribe(code.trimmed());
    }
    return tabs;
}

QList<ZRDemo::State> ZRChartDemo::states()
{
    const auto first = [this] { return chartAt(m_tabs, 0); };
    const auto loaded = [first] { return hasBars(first()); };
    const auto reset = [this, first] {
        if (!m_tabs)
            return;
        m_tabs->resize(kChartDemoSize);
        m_tabs->setCurrentIndex(0);
        if (ZRChartFrame *frame = first())
            showEverything(frame);
    };
    const auto capture = [this] { return m_tabs ? m_tabs->grab().toImage() : QImage(); };
    const auto state = [capture](const char *name, std::function<void()> enter, std::function<bool()> reached) {
        State s;
        s.name = QString::fromLatin1(name);
        s.enter = std::move(enter);
        s.reached = std::move(reached);
        s.capture = capture;
        return s;
    };
    QList<State> list;
    // First, before any state changes a setting: the frame as the settings file left it.
    list.append(state("settings-as-stored", [] {}, loaded));
    list.append(state("overlays-and-panes", reset, loaded));
    list.append(state(
        "zoomed-in",
        [reset, first] {
            reset();
            if (ZRChartFrame *frame = first()) {
                const QPointF centre(frame->mainView()->width() / 2.0, frame->mainView()->height() / 2.0);
                for (int i = 0; i < 4; ++i)
                    Q_EMIT frame->mainView()->notifyZoomChartView(true, centre, 1.12);
            }
        },
        [first] { return hasBars(first()) && first()->timeAxis()->barWidth() > 8.0; }));
    list.append(state(
        "narrow",
        [this, reset] {
            reset();
            if (m_tabs)
                m_tabs->resize(kChartDemoNarrowSize);
        },
        [this, loaded] { return loaded() && m_tabs && m_tabs->width() == kChartDemoNarrowSize.width(); }));
    if (!IZRQuoteDataService::instance())
        return list;
    // The first security's tab in 5-minute bars.
    const auto security = [this]() -> std::pair<int, ZRChartFrame *> {
        for (int i = 0; m_tabs && i < m_tabs->count(); ++i) {
            if (!chartAt(m_tabs, i)->currentCode().isEmpty())
                return {i, chartAt(m_tabs, i)};
        }
        return {-1, nullptr};
    };
    list.append(state(
        "five-minute-bars",
        [this, reset, security] {
            reset();
            const auto [index, frame] = security();
            if (!frame)
                return;
            m_tabs->setCurrentIndex(index);
            showEverything(frame);
            frame->setPeriod(ZRKlineType::Min5);
        },
        [security] {
            const ZRChartFrame *frame = security().second;
            return hasBars(frame) && frame->period() == ZRKlineType::Min5
                   && frame->klineLayer()->bars().constLast().time > kMinuteTimeFloor;
        }));
    return list;
}
