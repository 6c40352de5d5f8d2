#include "Keystone/Demo/ZRSessionChartSteps.h"

#include "Keystone/Demo/ZRDemoInput.h"
#include "Keystone/Demo/ZRMainWindowDemo.h"
#include "Keystone/ZRMainWindow.h"
#include "ZRStdUI/StdUI/Menu/ZRMenuPopup.h"
#include "ZRUIKit/Chart/ZRChartFrame.h"
#include "ZRUIKit/Chart/ZRChartTopBar.h"
#include "ZRUIKit/Chart/ZRChartView.h"
#include "ZRUIKit/Chart/ZRSubIndicatorLayer.h"

#include <QApplication>
#include <QPointer>
#include <QStackedWidget>

#include <algorithm>
#include <memory>

namespace {

// Low enough for a pane squeezed under a short window, high enough that a
// clipped pane (its title row only) does not pass.
constexpr int kSessionMacdMinHeight = 60;

ZRChartFrame *sessionQuoteChart(ZRMainWindow *window)
{
    QWidget *page = window ? window->pages()->widget(ZRMainWindow::kQuotePageIndex) : nullptr;
    return page ? page->findChild<ZRChartFrame *>() : nullptr;
}

// A left click on the top bar's first area of that kind and value.
bool sessionClickTopBar(ZRChartTopBar *bar, int kind, int value)
{
    for (const ZRTopBarHit &hit : bar->hits()) {
        if (hit.kind != kind || hit.value != value)
            continue;
        zrDemoMouse(bar, QEvent::MouseButtonPress, hit.rect.center());
        zrDemoMouse(bar, QEvent::MouseButtonRelease, hit.rect.center());
        return true;
    }
    return false;
}

// A chip of the top bar's row, clicked, or chosen from the row's box by
// keyboard (as a person may) when the row folded it there.
void sessionChooseChip(ZRChartTopBar *bar, int kind, int value, int row, const QString &text)
{
    if (sessionClickTopBar(bar, kind, value))
        return;
    const QList<ZRMenuPopup::Item> folded = bar->overflowMenuItems(row);
    const auto item =
        std::find_if(folded.cbegin(), folded.cend(), [&text](const ZRMenuPopup::Item &i) { return i.text == text; });
    if (item == folded.cend() || !sessionClickTopBar(bar, ZRTopBarHit::kOverflow, row))
        return;
    for (ZRMenuPopup *menu : bar->findChildren<ZRMenuPopup *>()) {
        if (!menu->isVisible())
            continue;
        zrDemoKey(menu, Qt::Key_Home);
        for (qsizetype i = 0; i < item - folded.cbegin(); ++i)
            zrDemoKey(menu, Qt::Key_Down);
        zrDemoKey(menu, Qt::Key_Return);
        return;
    }
}

// One drag across the main pane from left to right: older bars come into view.
void sessionDragChartBack(ZRChartView *view)
{
    QWidget *viewport = view->viewport();
    const QRectF plot = QRectF(viewport->rect()).adjusted(ZRChartView::kPlotMargin, 0, -ZRChartView::kPlotMargin, 0);
    if (plot.width() < 40)
        return;
    const double y = plot.center().y();
    zrDemoMouse(viewport, QEvent::MouseButtonPress, QPointF(plot.left() + 10, y));
    constexpr int kMoves = 8;
    for (int i = 1; i <= kMoves; ++i)
        zrDemoMouse(viewport, QEvent::MouseMove, QPointF(plot.left() + 10 + (plot.width() - 20) * i / kMoves, y));
    zrDemoMouse(viewport, QEvent::MouseButtonRelease, QPointF(plot.right() - 10, y));
    // The hand leaves the chart: no cross line stays over the bars.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(view, &leave);
}

// The walk's place for the bar count a pass started its drag from.
struct SessionChartWalk
{
    int barsBeforeDrag = 0;
};

} // namespace

bool zrSessionChartOnFiveMinutes(const ZRChartFrame *chart, const QString &code)
{
    return chart && chart->isVisible() && chart->currentCode() == code && !chart->inTimeShareMode()
        && chart->period() == ZRKlineType::Min5 && chart->topBar()->interval() == int(ZRKlineType::Min5)
        && chart->barCount() > 0;
}

bool zrSessionChartShowsMacd(const ZRChartFrame *chart, int minHeight)
{
    if (!chart || !chart->subIndicators().contains(EnZRIndicatorType::MACD))
        return false;
    const QList<ZRChartView *> views = chart->subViews();
    const QList<ZRSubIndicatorLayer *> layers = chart->subLayers();
    for (qsizetype i = 0; i < layers.size() && i < views.size(); ++i) {
        if (layers.at(i)->indicatorType() == EnZRIndicatorType::MACD)
            return views.at(i)->isVisible() && views.at(i)->height() >= minHeight;
    }
    return false;
}

QList<ZRDemo::State> zrSessionChartSteps(ZRMainWindow *window, const QString &code)
{
    const QPointer<ZRMainWindow> host(window);
    const auto walk = std::make_shared<SessionChartWalk>();

    ZRDemo::State period = zrDemoState("period", [host, code] {
        ZRMainWindowDemo::showOnQuotePage(host, code);
        if (ZRChartFrame *chart = sessionQuoteChart(host))
            sessionClickTopBar(chart->topBar(), ZRTopBarHit::kPeriodChip, int(ZRKlineType::Min5));
    }, [host, code] { return zrSessionChartOnFiveMinutes(sessionQuoteChart(host), code); });

    // Dragged again at each poll until the older page is in: a page may take
    // more than one drag to be asked for, and its answer a while to come.
    ZRDemo::State older = zrDemoState("older", [host, walk] {
        ZRChartFrame *chart = sessionQuoteChart(host);
        walk->barsBeforeDrag = chart ? chart->barCount() : 0;
    }, [host, code, walk] {
        ZRChartFrame *chart = sessionQuoteChart(host);
        if (!zrSessionChartOnFiveMinutes(chart, code) || walk->barsBeforeDrag == 0)
            return false;
        if (chart->barCount() > walk->barsBeforeDrag)
            return true;
        sessionDragChartBack(chart->mainView());
        return false;
    });
    older.timeoutMs = 30000;

    ZRDemo::State macd = zrDemoState("macd", [host] {
        ZRChartFrame *chart = sessionQuoteChart(host);
        if (!chart)
            return;
        ZRChartTopBar *bar = chart->topBar();
        if (!bar->indicatorsExpanded())
            sessionClickTopBar(bar, ZRTopBarHit::kIndicatorsToggle, 0);
        // A narrow chart (a small screen's) folds the pane chips into the indicators row's box.
        if (!bar->isIndicatorOn(int(EnZRIndicatorType::MACD)))
            sessionChooseChip(bar, ZRTopBarHit::kIndicatorChip, int(EnZRIndicatorType::MACD), 1,
                              bar->indicatorName(int(EnZRIndicatorType::MACD)));
    }, [host, code] {
        const ZRChartFrame *chart = sessionQuoteChart(host);
        return zrSessionChartOnFiveMinutes(chart, code) && zrSessionChartShowsMacd(chart, kSessionMacdMinHeight);
    });

    // A second start over the same data home: the security opened as a list
    // opens it, on the quote page, with the chart as the first start left it.
    ZRDemo::State restored = zrDemoState("restored", [code] { ZRMainWindowDemo::openOnQuotePage(code); }, [host, code] {
        const ZRChartFrame *chart = sessionQuoteChart(host);
        return host && host->pages()->currentIndex() == ZRMainWindow::kQuotePageIndex
            && ZRMainWindowDemo::quotePageFollows(host->pages()->widget(ZRMainWindow::kQuotePageIndex), code)
            && zrSessionChartOnFiveMinutes(chart, code) && zrSessionChartShowsMacd(chart, kSessionMacdMinHeight);
    });
    restored.onRequestOnly = true;
    return {period, older, macd, restored};
}
