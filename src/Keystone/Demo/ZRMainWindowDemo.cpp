#include "Keystone/Demo/ZRMainWindowDemo.h"

#include "Keystone/ZRMainWindow.h"
#include "ZRStdUI/StdUI/ZRNavList.h"
#include "ZRUIKit/Chart/ZRChartFrame.h"
#include "ZRUIKit/Quote/ZRQuoteBriefWidget.h"

#include <QStackedWidget>
#include <QTableView>

ZRMainWindowDemo::ZRMainWindowDemo(ZRMainWindow *window)
    : m_window(window)
{
}

QWidget *ZRMainWindowDemo::createWindow(const QStringList &)
{
    // A common desktop size, whatever the (virtual) screen of the run offers.
    if (m_window)
        m_window->resize(kShotSize);
    return m_window;
}

QList<ZRDemo::State> ZRMainWindowDemo::states()
{
    State quote;
    quote.name = QStringLiteral("quote");
    quote.enter = [this] {
        if (m_window)
            m_window->navList()->setCurrentIndex(ZRMainWindow::kQuotePageIndex);
    };
    quote.reached = [this] {
        return m_window && quotePageShowsQuotes(m_window->pages()->widget(ZRMainWindow::kQuotePageIndex));
    };
    return {quote};
}

bool ZRMainWindowDemo::quotePageShowsQuotes(const QWidget *page)
{
    if (!page || !page->isVisible())
        return false;
    const auto *chart = page->findChild<ZRChartFrame *>();
    if (!chart || chart->barCount() == 0)
        return false;
    bool rows = false;
    for (const QTableView *table : page->findChildren<QTableView *>())
        rows = rows || (table->isVisible() && table->model() && table->model()->rowCount() > 0);
    if (!rows)
        return false;
    const auto briefs = page->findChildren<ZRQuoteBriefWidget *>();
    for (const ZRQuoteBriefWidget *brief : briefs) {
        if (brief->isVisible() && brief->snapshot().priceText.isEmpty())
            return false;
    }
    return true;
}
