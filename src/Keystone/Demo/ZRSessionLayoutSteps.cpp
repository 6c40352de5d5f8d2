/*
 * Builds two walk states that change the quote page's column layout and then check it by card
 * geometry. Each state pairs an action with a condition, and both conditions go through the same
 * fit check, told whether the detail column should show. Each also has a leave handler that undoes
 * its change. A null window or page yields null cards, so the check fails.
 */
#include "Keystone/Demo/ZRSessionLayoutSteps.h"

#include "Keystone/Demo/ZRDemoInput.h"
#include "Keystone/Demo/ZRMainWindowDemo.h"
#include "Keystone/ZRMainWindow.h"
#include "ZRStdUI/Card/ZRCardFrame.h"
#include "ZRStdUI/StdUI/ZRIconButton.h"
#include "ZRUIKit/Quote/ZRQuoteCardHeader.h"

#include <QPointer>
#include <QStackedWidget>

namespace {

QWidget *layoutQuotePage(ZRMainWindow *window)
{
    return window ? window->pages()->widget(ZRMainWindow::kQuotePageIndex) : nullptr;
}

ZRCardFrame *layoutCard(QWidget *page, const char *type)
{
    for (ZRCardFrame *card : page ? page->findChildren<ZRCardFrame *>() : QList<ZRCardFrame *>()) {
        if (card->type() == QLatin1String(type))
            return card;
    }
    return nullptr;
}

// The chart header's collapse button, clicked as a person clicks it.
void layoutClickCollapse(QWidget *page)
{
    const auto *header = page ? page->findChild<ZRQuoteCardHeader *>() : nullptr;
    if (auto *button = header ? header->findChild<ZRIconButton *>() : nullptr)
        zrDemoClick(button, button->rect().center());
}

// The quote page follows `code` and its chart card spans from the watch list
// to the detail column, or to the page's edge without it.
bool layoutFits(ZRMainWindow *window, const QString &code, bool detailShown)
{
    QWidget *page = layoutQuotePage(window);
    const ZRCardFrame *list = layoutCard(page, "quote.watchlist");
    const ZRCardFrame *chart = layoutCard(page, "quote.chart");
    const ZRCardFrame *detail = layoutCard(page, "quote.detail");
    if (!list || !chart || !detail || detail->isVisible() != detailShown
        || !ZRMainWindowDemo::quotePageFollows(page, code))
        return false;
    // QRect::right() is left + width - 1, so touching cards are 1 apart: with the detail card's
    // left at 900, a chart ending at 884 passes (16) and one at 883 fails (17). The cards'
    // geometries are relative to their parents, so they must share the page's coordinates.
    const int right = detailShown ? detail->geometry().left() : page->width();
    return chart->geometry().left() > list->geometry().right() && chart->geometry().right() < right
        && right - chart->geometry().right() <= 16;
}

} // namespace

QList<ZRDemo::State> zrSessionLayoutSteps(ZRMainWindow *window, const QString &code)
{
    // The lambdas outlive this call; QPointer turns null if the window is destroyed first.
    const QPointer<ZRMainWindow> host(window);

    const auto resizedFits = [host, code] {
        return host && host->size() == ZRMainWindowDemo::fittedSize(host, kZRSessionResizedSize)
            && layoutFits(host, code, true);
    };
    ZRDemo::State resized = zrDemoState("resized", [host, code] {
        ZRMainWindowDemo::showOnQuotePage(host, code);
        ZRMainWindowDemo::fitWindow(host, kZRSessionResizedSize);
    }, resizedFits);
    resized.leave = [host] { ZRMainWindowDemo::fitWindow(host, ZRMainWindowDemo::kShotSize); };

    ZRDemo::State collapsed = zrDemoState("collapsed", [host, code] {
        ZRMainWindowDemo::showOnQuotePage(host, code);
        layoutClickCollapse(layoutQuotePage(host));
    }, [host, code] { return layoutFits(host, code, false); });
    // The button toggles, so it is clicked only while the detail card is hidden; otherwise this
    // would collapse a column that is already showing.
    collapsed.leave = [host] {
        const ZRCardFrame *detail = layoutCard(layoutQuotePage(host), "quote.detail");
        if (detail && !detail->isVisible())
            layoutClickCollapse(layoutQuotePage(host));
    };
    return {resized, collapsed};
}
