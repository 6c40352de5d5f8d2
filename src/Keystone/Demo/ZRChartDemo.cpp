#include "Keystone/Demo/ZRChartDemo.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/Quote/Service/IZRQuoteDataService.h"
#include "ZRStdUI/StdUI/Menu/ZRMenuPopup.h"
#include "ZRStdUI/StdUI/ZRButton.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/StdUI/ZRTabWidget.h"
#include "ZRUIKit/Chart/ZRAxis.h"
#include "ZRUIKit/Chart/ZRChartFrame.h"
#include "ZRUIKit/Chart/ZRChartIndicatorPopup.h"
#include "ZRUIKit/Chart/ZRChartKLineLayer.h"
#include "ZRUIKit/Chart/ZRChartTopBar.h"
#include "ZRUIKit/Chart/ZRChartView.h"
#include "ZRUIKit/Chart/ZRCrossLineLayer.h"
#include "ZRUIKit/Chart/ZRMinuteDataController.h"
#include "ZRUIKit/Chart/ZRTimeShareLayer.h"

#include <QApplication>
#include <QDate>
#include <QRandomGenerator>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr unsigned int kTextGeneratedSeries = 97403;
constexpr unsigned int kTextTradeRequested = 97480;
constexpr int kMaxGeneratedBars = 200000;
const QSize kChartDemoSize(1180, 884);
// Narrow enough that the indicator and period chips are cut.
const QSize kChartDemoNarrowSize(620, 884);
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

// Closes the menus, the panel and the cross line an earlier state left open.
void closeChartPopups(ZRChartFrame *frame)
{
    if (!frame)
        return;
    for (ZRMenuPopup *menu : frame->findChildren<ZRMenuPopup *>(Qt::FindDirectChildrenOnly))
        menu->close();
    if (ZRChartIndicatorPopup *popup = frame->indicatorPopup())
        popup->close();
    // As the pointer leaving: the cross goes from every pane and legend.
    Q_EMIT frame->mainView()->mouseLeaveSignal();
}

bool hasMinutes(const ZRChartFrame *frame)
{
    return frame && frame->inTimeShareMode() && !frame->timeShareLayer()->timeShareData().points.isEmpty()
           && frame->timeShareLayer()->timeShareData().code == frame->currentCode();
}

bool menuOpen(const ZRChartFrame *frame)
{
    const QList<ZRMenuPopup *> menus = frame ? frame->findChildren<ZRMenuPopup *>(Qt::FindDirectChildrenOnly)
                                             : QList<ZRMenuPopup *>{};
    return std::any_of(menus.begin(), menus.end(), [](const ZRMenuPopup *menu) { return menu->isVisible(); });
}

// Unfolds the panel's editor of the row whose title starts with the name.
void unfoldPanelEditor(ZRChartIndicatorPopup *popup, const QString &name)
{
    for (ZRLabel *label : popup->findChildren<ZRLabel *>()) {
        if (!label->text().startsWith(name + QLatin1StringView("  ")))
            continue;
        for (ZRButton *button : label->parentWidget()->findChildren<ZRButton *>()) {
            if (button->text() == QStringLiteral("\u22EF"))
                button->click();
        }
        return;
    }
}

} // namespace

QWidget *ZRChartDemo::createWindow(const QStringList &arguments)
{
    auto *window = new QWidget;
    window->resize(kChartDemoSize);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *tabs = new ZRTabWidget(window);
    layout->addWidget(tabs, 1);
    auto *status = new ZRLabel(window);
    status->setZrStyle(ZRLabel::kCaption1);
    status->setTextColorKey(QStringLiteral("ct-text-h2"));
    status->setFixedHeight(24);
    status->setContentsMargins(8, 0, 8, 0);
    // Shown with the first trade request.
    status->hide();
    layout->addWidget(status);
    m_window = window;
    m_tabs = tabs;
    m_status = status;
    const auto follow = [this](ZRChartFrame *frame) {
        QObject::connect(frame, &ZRChartFrame::tradeRequested, m_status, [this](const QString &code) {
            if (!m_status)
                return;
            m_status->setText(IZRLang::tr(kTextTradeRequested).arg(code));
            m_status->show();
        });
    };
    const int generated = std::clamp(zrDemoOptionValue(arguments, "--demo-bars=").toInt(), 0, kMaxGeneratedBars);
    if (generated > 0) {
        auto *frame = new ZRChartFrame;
        follow(frame);
        tabs->addTab(frame, IZRLang::tr(kTextGeneratedSeries).arg(generated));
        frame->setKlineBars(generatedBars(generated));
    }
    QString codes = zrDemoOptionValue(arguments, "--demo-codes=");
    if (codes.isEmpty())
        codes = QStringLiteral("hk00700,usAAPL,sh600000");
    for (const QString &code : codes.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        auto *frame = new ZRChartFrame;
        follow(frame);
        tabs->addTab(frame, code.trimmed());
        frame->subscribe(code.trimmed());
    }
    return window;
}

QList<ZRDemo::State> ZRChartDemo::states()
{
    const auto first = [this] { return chartAt(m_tabs, 0); };
    const auto loaded = [first] { return hasBars(first()); };
    const auto reset = [this, first] {
        if (!m_tabs || !m_window)
            return;
        for (int i = 0; i < m_tabs->count(); ++i)
            closeChartPopups(chartAt(m_tabs, i));
        m_window->resize(kChartDemoSize);
        m_tabs->setCurrentIndex(0);
        if (ZRChartFrame *frame = first())
            showEverything(frame);
    };
    const auto capture = [this] { return m_window ? m_window->grab().toImage() : QImage(); };
    const auto state = [capture](const char *name, std::function<void()> enter, std::function<bool()> reached) {
        State s;
        s.name = QString::fromLatin1(name);
        s.enter = std::move(enter);
        s.reached = std::move(reached);
        s.capture = capture;
        return s;
    };
    // Popups are windows of their own: the picture is the screen with them over the window.
    const auto popupState = [state](const char *name, std::function<void()> enter, std::function<bool()> reached) {
        State s = state(name, std::move(enter), std::move(reached));
        s.capture = nullptr;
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
            if (m_window)
                m_window->resize(kChartDemoNarrowSize);
        },
        [this, loaded] { return loaded() && m_window && m_window->width() == kChartDemoNarrowSize.width(); }));
    list.append(state(
        "cross-line",
        [reset, first] {
            reset();
            if (ZRChartFrame *frame = first()) {
                ZRChartView *view = frame->mainView();
                Q_EMIT view->mouseMoveSignal(QPointF(view->width() * 0.6, view->height() * 0.4));
            }
        },
        [first] { return hasBars(first()) && first()->crossLayer()->crossVisible(); }));
    list.append(popupState(
        "panel-ma-editor",
        [reset, first] {
            reset();
            if (ZRChartFrame *frame = first()) {
                Q_EMIT frame->topBar()->settingsRequested();
                if (ZRChartIndicatorPopup *popup = frame->indicatorPopup())
                    unfoldPanelEditor(popup, QStringLiteral("MA"));
            }
        },
        [first] {
            const ZRChartFrame *frame = first();
            return frame && frame->indicatorPopup() && frame->indicatorPopup()->isVisible()
                   && frame->indicatorPopup()->expandedType() == EnZRIndicatorType::MA;
        }));
    if (!IZRQuoteDataService::instance())
        return list;
    // The first security's tab (or the first US one) in 5-minute bars.
    const auto securityWhere = [this](bool us) -> std::pair<int, ZRChartFrame *> {
        for (int i = 0; m_tabs && i < m_tabs->count(); ++i) {
            const QString code = chartAt(m_tabs, i)->currentCode();
            if (!code.isEmpty() && (!us || code.startsWith(QLatin1StringView("us"))))
                return {i, chartAt(m_tabs, i)};
        }
        return {-1, nullptr};
    };
    const auto security = [securityWhere] { return securityWhere(false); };
    // The security's tab shown with everything on, at the newest bars; null without one.
    const auto showSecurity = [this, reset](std::pair<int, ZRChartFrame *> tab) -> ZRChartFrame * {
        reset();
        if (!tab.second)
            return nullptr;
        m_tabs->setCurrentIndex(tab.first);
        showEverything(tab.second);
        return tab.second;
    };
    // The security's tab in time share of the days, or of the section.
    const auto timeShare = [showSecurity](std::pair<int, ZRChartFrame *> tab, int days, ZRMinutePeriod section) {
        ZRChartFrame *frame = showSecurity(tab);
        if (!frame)
            return;
        if (days >= 5)
            frame->enterTimeShare(5);
        else
            frame->enterTimeShareSection(section);
    };
    list.append(state(
        "five-minute-bars",
        [showSecurity, security] {
            if (ZRChartFrame *frame = showSecurity(security()))
                frame->setPeriod(ZRKlineType::Min5);
        },
        [security] {
            const ZRChartFrame *frame = security().second;
            return hasBars(frame) && frame->period() == ZRKlineType::Min5
                   && frame->klineLayer()->bars().constLast().time > kMinuteTimeFloor;
        }));
    list.append(state(
        "hk-one-day",
        [timeShare, security] { timeShare(security(), 1, ZRMinutePeriod::Intraday); },
        [security] {
            const ZRChartFrame *frame = security().second;
            return hasMinutes(frame) && frame->timeShareDays() == 1;
        }));
    list.append(state(
        "five-days",
        [timeShare, security] { timeShare(security(), 5, ZRMinutePeriod::Intraday); },
        [security] {
            const ZRChartFrame *frame = security().second;
            return hasMinutes(frame) && frame->timeShareDays() == 5
                   && frame->timeShareLayer()->timeShareData().sections.size() > 1;
        }));
    if (securityWhere(true).second) {
        list.append(state(
            "us-pre-market",
            [timeShare, securityWhere] { timeShare(securityWhere(true), 1, ZRMinutePeriod::Pre); },
            [securityWhere] {
                const ZRChartFrame *frame = securityWhere(true).second;
                return hasMinutes(frame) && frame->minuteController()->section() == int(ZRMinutePeriod::Pre);
            }));
    }
    list.append(popupState(
        "context-menu",
        [showSecurity, security] {
            ZRChartFrame *frame = showSecurity(security());
            if (!frame)
                return;
            ZRChartView *view = frame->mainView();
            const QPoint at(view->width() / 3, view->height() / 3);
            Q_EMIT view->mouseMoveSignal(QPointF(at));
            Q_EMIT view->contextMenuRequested(view->mapToGlobal(at));
        },
        [security] { return hasBars(security().second) && menuOpen(security().second); }));
    return list;
}
