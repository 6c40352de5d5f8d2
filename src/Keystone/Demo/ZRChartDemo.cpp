#include "Keystone/Demo/ZRChartDemo.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorCalculator.h"
#include "ZRBizData/Quote/Service/IZRQuoteDataService.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/StdUI/ZRButton.h"
#include "ZRStdUI/StdUI/ZRCheckBox.h"
#include "ZRStdUI/StdUI/ZRTabWidget.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"
#include "ZRUIKit/Chart/ZRAxis.h"
#include "ZRUIKit/Chart/ZRChartKLineLayer.h"
#include "ZRUIKit/Chart/ZRChartUIController.h"
#include "ZRUIKit/Chart/ZRChartView.h"
#include "ZRUIKit/Chart/ZRMarketPrefix.h"

#include <QDate>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr unsigned int kTextLatest = 97401;
constexpr unsigned int kTextHollowCandles = 97402;
constexpr unsigned int kTextGeneratedSeries = 97403;
constexpr int kMaxGeneratedBars = 200000;
constexpr double kDemoBarWidth = 8.0;

// Whether a message-256 payload names the code's daily series.
bool namesDailySeries(const std::string &exdata, const QString &code)
{
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(exdata));
    const QJsonArray events = doc.isArray() ? doc.array() : QJsonArray{doc.object()};
    for (const QJsonValue &value : events) {
        const QJsonObject event = value.toObject();
        if (event.value(QLatin1String("topic")).toString() != QLatin1String("day"))
            continue;
        for (const QJsonValue &c : event.value(QLatin1String("codes")).toArray())
            if (c.toString().compare(code, Qt::CaseInsensitive) == 0)
                return true;
    }
    return false;
}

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

// One tab: a main chart pane wired as the chart frame wires it, fed with a
// security's daily bars from the quote service or with a generated series.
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
        auto *bar = new QHBoxLayout;
        bar->setContentsMargins(12, 8, 12, 8);
        bar->addStretch(1);
        bar->addWidget(m_hollow);
        bar->addSpacing(12);
        bar->addWidget(latest);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addLayout(bar);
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
        connect(m_x, &ZRAxis::rangeChanged, m_controller, [this] { m_controller->handleXRangeChanged(m_y); });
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
        IZRMessageDispatch::unBind(this);
        if (IZRQuoteDataService *service = IZRQuoteDataService::instance(); service && m_subscriber != 0)
            service->unsubscribeKline(m_subscriber, m_code, {ZRKlineType::Day}, ZRAdjustType::Forward);
    }

    // Follows the security's daily series: every change the service
    // announces is read again from its cache.
    void subscribe()
    {
        IZRQuoteDataService *service = IZRQuoteDataService::instance();
        if (!service)
            return;
        m_subscriber = service->generateSubscriberId();
        service->setSubscriberTag(m_subscriber, QStringLiteral("ZRChartDemo:kline"));
        IZRMessageDispatch::bind(
            kZRMsg_QuotePush,
            [this](ZRMsgId, std::shared_ptr<ZRMessageBody> body) {
                if (body && body->has_exdata() && namesDailySeries(body->exdata(), m_code))
                    reload();
            },
            this);
        service->subscribeKline(m_subscriber, m_code, {ZRKlineType::Day}, ZRAdjustType::Forward);
        reload();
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
    const ZRAxis &timeAxis() const { return *m_x; }

private:
    void reload()
    {
        IZRQuoteDataService *service = IZRQuoteDataService::instance();
        const std::optional<ZRKlineData> data =
            service ? service->getKline(m_code, ZRKlineType::Day, ZRAdjustType::Forward) : std::nullopt;
        if (data && !data->list.isEmpty())
            showBars(ZRIndicatorCalculator::toBars(data->list, data->power));
    }

    QString m_code;
    ZRChartView *m_view;
    ZRAxis *m_x;
    ZRAxis *m_y;
    ZRChartUIController *m_controller;
    ZRChartKLineLayer *m_layer;
    ZRCheckBox *m_hollow = nullptr;
    quint64 m_subscriber = 0;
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
        [page] { return page() && page()->hasBars() && page()->timeAxis().min() == 0; }));
    list.append(state(
        "hollow",
        [reset, page] {
            reset();
            if (ZRChartDemoPage *p = page())
                p->setHollow(true);
        },
        loaded));
    return list;
}
