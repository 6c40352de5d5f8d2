#include "Keystone/Demo/ZRChartDemo.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/Quote/Service/IZRQuoteDataService.h"
#include "ZRStdUI/StdUI/ZRButton.h"
#include "ZRStdUI/StdUI/ZRCheckBox.h"
#include "ZRStdUI/StdUI/ZRComboBox.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/StdUI/ZRTabWidget.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"
#include "ZRUIKit/Chart/ZRAxis.h"
#include "ZRUIKit/Chart/ZRChartDataController.h"
#include "ZRUIKit/Chart/ZRChartKLineLayer.h"
#include "ZRUIKit/Chart/ZRChartUIController.h"
#include "ZRUIKit/Chart/ZRChartView.h"
#include "ZRUIKit/Chart/ZRMarketPrefix.h"
#include "ZRUIKit/Chart/ZRMinuteDataController.h"

#include <QDate>
#include <QHBoxLayout>
#include <QPointer>
#include <QRandomGenerator>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr unsigned int kTextLatest = 97401;
constexpr unsigned int kTextHollowCandles = 97402;
constexpr unsigned int kTextGeneratedSeries = 97403;
constexpr unsigned int kTextNewWindow = 97404;
constexpr unsigned int kTextTimeShareSummary = 97405;
constexpr unsigned int kTextTimeShareNone = 97406;
constexpr unsigned int kTextDays = 97407;
// Period names, then adjustments, then sections, in the choosers' order.
constexpr unsigned int kTextPeriodDay = 97408;
constexpr unsigned int kTextAdjustForward = 97414;
constexpr unsigned int kTextSectionIntraday = 97417;
// Older bars are asked for while fewer than this many are left of the view.
constexpr double kOlderMarginBars = 20.0;
constexpr int kMaxGeneratedBars = 200000;
constexpr double kDemoBarWidth = 8.0;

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

// One tab: a main chart pane wired as the chart frame wires it, fed by the
// K-line data controller (period and adjustment choosers, older pages while
// the view nears the oldest bar) or with a generated series, and a line
// summing up the time-share series of a chosen section and day count.
class ZRChartDemoPage : public QWidget
{
public:
    explicit ZRChartDemoPage(const QString &code, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_code(code)
        , m_view(new ZRChartView(ZRChartView::kMainPane, this))
        , m_x(new ZRAxis(0, this))
        , m_y(new ZRAxis(1, this))
        , m_controller(new ZRChartUIController(this))
        , m_layer(new ZRChartKLineLayer(m_view))
    {
        auto *latest = new ZRButton(this);
        latest->setZrStyle(ZRButton::kSecondary);
        latest->setText(IZRLang::tr(kTextLatest));
        m_hollow = new ZRCheckBox(IZRLang::tr(kTextHollowCandles), this);
        m_tools = new QHBoxLayout;
        m_tools->setContentsMargins(12, 8, 12, 8);
        m_tools->addStretch(1);
        m_tools->addWidget(m_hollow);
        m_tools->addSpacing(12);
        m_tools->addWidget(latest);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addLayout(m_tools);
        layout->addWidget(m_view, 1);

        m_x->setRange({0, 1});
        m_view->setAxes(QSharedPointer<ZRChartAxes>::create(ZRChartAxes{m_x, m_y}));
        m_view->addLayer(m_layer);
        m_layer->setPriceMarket(marketOfCode(code));
        m_controller->addView(m_view);
        m_controller->addLayer(m_layer);
        connect(m_view, &ZRChartView::notifyZoomChartView, m_controller,
                [this](bool zoomIn, QPointF pos, double ratio) { m_controller->zoom(m_view, zoomIn, pos, ratio); });
        connect(m_view, &ZRChartView::notifyDragChartView, m_controller, [this](double dx) { m_controller->drag(m_view, dx); });
        connect(m_x, &ZRAxis::rangeChanged, m_controller, [this] {
            m_controller->handleXRangeChanged(m_y);
            if (m_data && m_x->min() < kOlderMarginBars)
                m_data->requestOlder();
        });
        connect(m_y, &ZRAxis::rangeChanged, m_controller, &ZRChartUIController::handleYRangeChanged);
        connect(m_view, &ZRChartView::layerRectChanged, this, [this] {
            m_layer->setLayerRect(m_view->layerRect());
            if (!m_controller->userInteracted())
                scrollToLatest();
        });
        connect(latest, &QAbstractButton::clicked, this, &ZRChartDemoPage::scrollToLatest);
        connect(m_hollow, &QAbstractButton::toggled, this, [this](bool on) { m_layer->setHollowCandle(on); });
    }

    ~ZRChartDemoPage() override
    {
        for (const QPointer<ZRChartDemoPage> &window : std::as_const(m_windows))
            delete window.data();
    }

    // Follows the security: its K-line series through the data controller
    // and its time-share series through the minute controller.
    void subscribe()
    {
        m_data = new ZRChartDataController(this);
        connect(m_data, &ZRChartDataController::initialBars, this, [this](const QList<ZRQuoteBar> &bars) {
            m_layer->setBars({});
            showBars(bars);
        });
        connect(m_data, &ZRChartDataController::updatedBars, this, [this](const QList<ZRQuoteBar> &bars, int headShift) {
            if (headShift > 0)
                prependBars(bars, headShift);
            else
                showBars(bars);
        });
        connect(m_data, &ZRChartDataController::barsCleared, this, [this] { showBars({}); });

        auto *period = new ZRComboBox(this);
        const ZRKlineType periods[] = {ZRKlineType::Day,  ZRKlineType::Week, ZRKlineType::Month,
                                       ZRKlineType::Min1, ZRKlineType::Min5, ZRKlineType::Min60};
        for (int i = 0; i < 6; ++i)
            period->addItem(IZRLang::tr(kTextPeriodDay + i), int(periods[i]));
        auto *adjust = new ZRComboBox(this);
        const ZRAdjustType adjusts[] = {ZRAdjustType::Forward, ZRAdjustType::Backward, ZRAdjustType::None};
        for (int i = 0; i < 3; ++i)
            adjust->addItem(IZRLang::tr(kTextAdjustForward + i), int(adjusts[i]));
        auto *section = new ZRComboBox(this);
        for (int i = zrtimeshare::kIntraday; i <= zrtimeshare::kAllDay; ++i)
            section->addItem(IZRLang::tr(kTextSectionIntraday + i), i);
        auto *days = new ZRComboBox(this);
        for (int i = 1; i <= 5; ++i)
            days->addItem(IZRLang::tr(kTextDays).arg(i), i);
        auto *newWindow = new ZRButton(this);
        newWindow->setZrStyle(ZRButton::kSecondary);
        newWindow->setText(IZRLang::tr(kTextNewWindow));
        int at = 0;
        for (QWidget *w : std::initializer_list<QWidget *>{period, adjust, section, days})
            m_tools->insertWidget(at++, w);
        m_tools->insertSpacing(at, 12);
        m_tools->insertWidget(++at, newWindow);
        m_period = period;
        m_adjust = adjust;

        m_summary = new ZRLabel(this);
        m_summary->setZrStyle(ZRLabel::kCaption1);
        m_summary->setContentsMargins(12, 6, 12, 8);
        m_summary->setText(IZRLang::tr(kTextTimeShareNone));
        static_cast<QVBoxLayout *>(layout())->addWidget(m_summary);
        m_minutes = new ZRMinuteDataController(this);
        connect(m_minutes, &ZRMinuteDataController::timeShareDataChanged, this, &ZRChartDemoPage::showTimeShare);
        const auto followMinutes = [this, section, days] {
            m_minutes->subscribe(m_code, section->currentData().toInt(), days->currentData().toInt());
        };
        connect(period, &QComboBox::currentIndexChanged, this,
                [this, period] { m_data->setPeriod(ZRKlineType(period->currentData().toInt())); });
        connect(adjust, &QComboBox::currentIndexChanged, this,
                [this, adjust] { m_data->setAdjust(ZRAdjustType(adjust->currentData().toInt())); });
        connect(section, &QComboBox::currentIndexChanged, this, followMinutes);
        connect(days, &QComboBox::currentIndexChanged, this, followMinutes);
        connect(newWindow, &QAbstractButton::clicked, this, &ZRChartDemoPage::openWindow);

        m_data->subscribe(m_code, ZRKlineType::Day, ZRAdjustType::Forward);
        followMinutes();
    }

    // A second top-level chart of the code; the series the service holds fills it at once.
    ZRChartDemoPage *openWindow()
    {
        auto *page = new ZRChartDemoPage(m_code);
        page->setAttribute(Qt::WA_DeleteOnClose);
        page->setWindowTitle(m_code);
        page->resize(size());
        page->subscribe();
        if (m_period && page->m_period)
            page->m_period->setCurrentIndex(m_period->currentIndex());
        if (m_adjust && page->m_adjust)
            page->m_adjust->setCurrentIndex(m_adjust->currentIndex());
        page->show();
        m_windows.append(page);
        return page;
    }

    void showBars(const QList<ZRQuoteBar> &bars)
    {
        const int before = int(m_layer->bars().size());
        const bool atLatest = before == 0 || m_x->max() >= before;
        m_controller->setBarCount(int(bars.size()));
        m_layer->setBars(bars);
        if (atLatest && int(bars.size()) != before)
            scrollToLatest();
        m_controller->autoscaleY(m_y);
    }

    void scrollToLatest()
    {
        m_controller->applyRange(m_x, kDemoBarWidth, m_x->min(), m_x->max());
        m_controller->scrollToLatest();
        m_controller->autoscaleY(m_y);
    }

    void zoom(bool zoomIn, int notches)
    {
        const QPointF centre(m_view->width() / 2.0, m_view->height() / 2.0);
        for (int i = 0; i < notches; ++i)
            Q_EMIT m_view->notifyZoomChartView(zoomIn, centre, 1.12);
    }

    void showOldest()
    {
        Q_EMIT m_view->notifyDragChartView(1e9);
    }

    void setHollow(bool hollow) { m_hollow->setChecked(hollow); }

protected:
    // The pane's own background behind the tool row too, in either skin.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), zrColorOf(QStringLiteral("ct-block-primary")));
    }

public:
    bool hasBars() const { return !m_layer->bars().isEmpty(); }
    bool followsSecurity() const { return m_data != nullptr; }
    int olderPages() const { return m_olderPages; }
    bool hasTimeShare() const { return m_timeShareUpdates > 0; }
    const ZRAxis &timeAxis() const { return *m_x; }
    QList<QPointer<ZRChartDemoPage>> windows() const { return m_windows; }

private:
    // Older bars went in front: the view moves by as many, the same candles stay in sight.
    void prependBars(const QList<ZRQuoteBar> &bars, int headShift)
    {
        const double first = m_x->min() + headShift;
        const double last = m_x->max() + headShift;
        m_controller->setBarCount(int(bars.size()));
        m_layer->setBars(bars);
        m_controller->applyRange(m_x, m_x->barWidth(), first, last);
        m_controller->autoscaleY(m_y);
        ++m_olderPages;
    }

    void showTimeShare(const ZRTimeShareData &data)
    {
        ++m_timeShareUpdates;
        const qint64 newest = data.points.isEmpty() ? 0 : data.points.constLast().time;
        const QString newestText = QStringLiteral("%1-%2 %3:%4")
                                       .arg(newest / 1000000 % 100, 2, 10, QLatin1Char('0'))
                                       .arg(newest / 10000 % 100, 2, 10, QLatin1Char('0'))
                                       .arg(newest / 100 % 100, 2, 10, QLatin1Char('0'))
                                       .arg(newest % 100, 2, 10, QLatin1Char('0'));
        m_summary->setText(IZRLang::tr(kTextTimeShareSummary)
                               .arg(data.points.size())
                               .arg(data.slotCount)
                               .arg(newestText)
                               .arg(data.sections.size()));
    }

    QString m_code;
    ZRChartView *m_view;
    ZRAxis *m_x;
    ZRAxis *m_y;
    ZRChartUIController *m_controller;
    ZRChartKLineLayer *m_layer;
    QHBoxLayout *m_tools = nullptr;
    ZRCheckBox *m_hollow = nullptr;
    ZRComboBox *m_period = nullptr;
    ZRComboBox *m_adjust = nullptr;
    ZRLabel *m_summary = nullptr;
    ZRChartDataController *m_data = nullptr;
    ZRMinuteDataController *m_minutes = nullptr;
    QList<QPointer<ZRChartDemoPage>> m_windows;
    int m_olderPages = 0;
    int m_timeShareUpdates = 0;
};

ZRChartDemoPage *currentChartPage(ZRTabWidget *tabs)
{
    return tabs ? static_cast<ZRChartDemoPage *>(tabs->currentWidget()) : nullptr;
}

} // namespace

QWidget *ZRChartDemo::createWindow(const QStringList &arguments)
{
    auto *tabs = new ZRTabWidget;
    tabs->resize(1100, 640);
    m_tabs = tabs;
    const int generated = std::clamp(zrDemoOptionValue(arguments, "--demo-bars=").toInt(), 0, kMaxGeneratedBars);
    if (generated > 0) {
        auto *page = new ZRChartDemoPage(QStringLiteral("generated"));
        tabs->addTab(page, IZRLang::tr(kTextGeneratedSeries).arg(generated));
        page->showBars(generatedBars(generated));
    }
    QString codes = zrDemoOptionValue(arguments, "--demo-codes=");
    if (codes.isEmpty())
        codes = QStringLiteral("hk00700,usAAPL,sh600000");
    for (const QString &code : codes.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        auto *page = new ZRChartDemoPage(code.trimmed());
        tabs->addTab(page, code.trimmed());
        page->subscribe();
    }
    return tabs;
}

QList<ZRDemo::State> ZRChartDemo::states()
{
    const auto page = [this] { return currentChartPage(m_tabs); };
    const auto loaded = [page] { return page() && page()->hasBars(); };
    // Each state starts from the first tab at the newest bars, solid candles.
    const auto reset = [this, page] {
        if (m_tabs)
            m_tabs->setCurrentIndex(0);
        if (ZRChartDemoPage *p = page()) {
            p->setHollow(false);
            p->scrollToLatest();
        }
    };
    // The demo window alone: the client's main window may stand over it.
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
    list.append(state("newest", reset, loaded));
    list.append(state(
        "zoomed-in",
        [reset, page] {
            reset();
            if (ZRChartDemoPage *p = page())
                p->zoom(true, 4);
        },
        [page] { return page() && page()->timeAxis().barWidth() > kDemoBarWidth; }));
    list.append(state(
        "zoomed-out",
        [reset, page] {
            reset();
            if (ZRChartDemoPage *p = page())
                p->zoom(false, 20);
        },
        [page] { return page() && page()->timeAxis().barWidth() == 2.0; }));
    list.append(state(
        "oldest",
        [reset, page] {
            reset();
            if (ZRChartDemoPage *p = page())
                p->showOldest();
        },
        // Near the oldest bar a security's tab pages older bars in at once.
        [page] { return page() && page()->hasBars() && (page()->timeAxis().min() == 0 || page()->olderPages() > 0); }));
    list.append(state(
        "hollow",
        [reset, page] {
            reset();
            if (ZRChartDemoPage *p = page())
                p->setHollow(true);
        },
        loaded));
    // The data states need the quote service: they follow the first security's tab.
    if (!IZRQuoteDataService::instance())
        return list;
    const auto securityTab = [this] {
        for (int i = 0; m_tabs && i < m_tabs->count(); ++i) {
            if (static_cast<ZRChartDemoPage *>(m_tabs->widget(i))->followsSecurity())
                return i;
        }
        return -1;
    };
    const auto security = [this, securityTab]() -> ZRChartDemoPage * {
        const int tab = securityTab();
        return tab >= 0 ? static_cast<ZRChartDemoPage *>(m_tabs->widget(tab)) : nullptr;
    };
    const auto showSecurity = [this, securityTab, security] {
        if (const int tab = securityTab(); tab >= 0)
            m_tabs->setCurrentIndex(tab);
        ZRChartDemoPage *p = security();
        if (p) {
            p->setHollow(false);
            p->scrollToLatest();
        }
        return p;
    };
    list.append(state(
        "paged",
        [showSecurity] {
            if (ZRChartDemoPage *p = showSecurity())
                p->showOldest();
        },
        [security] { return security() && security()->olderPages() > 0 && security()->timeAxis().min() > 0; }));
    list.append(state(
        "time-share", [showSecurity] { showSecurity(); },
        [security] { return security() && security()->hasTimeShare(); }));
    // A second window of the first security, filled at once.
    const auto second = [this] { return static_cast<ZRChartDemoPage *>(m_secondWindow.data()); };
    State window = state(
        "new-window",
        [this, security] {
            if (ZRChartDemoPage *p = security(); p && !m_secondWindow)
                m_secondWindow = p->openWindow();
        },
        [second] { return second() && second()->hasBars(); });
    window.capture = [second] { return second() ? second()->grab().toImage() : QImage(); };
    list.append(window);
    return list;
}
