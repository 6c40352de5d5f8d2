#include "Keystone/Demo/ZRSessionOutageSteps.h"

#include "Keystone/ZRKeystoneQuotePage.h"
#include "Keystone/ZRMainWindow.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Message/ZRMessageIds.h"
#include "ZRStdUI/StdUI/ZRNavList.h"
#include "ZRUIKit/Chart/ZRChartFrame.h"
#include "ZRUIKit/Chart/ZRChartKLineLayer.h"

#include <QAbstractItemModel>
#include <QPointer>
#include <QStackedWidget>
#include <QTableView>

#include <cstdio>
#include <memory>

namespace {

// The platform is away 10 s; the push channel retries after 3, 6, 9, ... s.
constexpr int kOutageStepMs = 120000;
// Enough rows to see a pushed price move within a few pushes.
constexpr int kOutageComparedRows = 20;

// What one pass's outage step has seen since it asked for the outage.
struct SessionOutageWatch
{
    // Holds the bus bindings; replaced (and so unbound) by the next pass.
    std::unique_ptr<QObject> receiver;
    bool reconnected = false;
    // The watch list as the push channel came back.
    QStringList textsAtReconnect;
};

QWidget *outageQuotePage(ZRMainWindow *window)
{
    return window ? window->pages()->widget(ZRMainWindow::kQuotePageIndex) : nullptr;
}

const QTableView *outageWatchList(ZRMainWindow *window)
{
    const QWidget *page = outageQuotePage(window);
    for (const QTableView *table : page ? page->findChildren<QTableView *>() : QList<QTableView *>())
        if (table->isVisible() && table->model() && table->model()->rowCount() > 0)
            return table;
    return nullptr;
}

QStringList outageWatchListTexts(ZRMainWindow *window)
{
    const QTableView *table = outageWatchList(window);
    return table ? zrSessionModelTexts(table->model(), kOutageComparedRows) : QStringList();
}

// The candles the quote page's chart paints.
qsizetype outageChartCandles(ZRMainWindow *window)
{
    const QWidget *page = outageQuotePage(window);
    const auto *chart = page ? page->findChild<ZRChartFrame *>() : nullptr;
    return chart ? chart->klineLayer()->visibleItems().size() : 0;
}

} // namespace

QStringList zrSessionModelTexts(const QAbstractItemModel *model, int rows)
{
    QStringList texts;
    if (!model)
        return texts;
    const int shown = qMin(rows, model->rowCount());
    for (int row = 0; row < shown; ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells.append(model->index(row, column).data(Qt::DisplayRole).toString());
        texts.append(cells.join(QLatin1Char('\t')));
    }
    return texts;
}

QList<ZRDemo::State> zrSessionOutageSteps(ZRMainWindow *window)
{
    const QPointer<ZRMainWindow> host(window);
    const auto watch = std::make_shared<SessionOutageWatch>();

    ZRDemo::State outage = zrDemoState("outage", [host, watch] {
        if (host)
            host->navList()->setCurrentIndex(ZRMainWindow::kQuotePageIndex);
        watch->receiver = std::make_unique<QObject>();
        watch->reconnected = false;
        watch->textsAtReconnect.clear();
        // The channel is up now: its next connection is the one after the
        // outage. The binding must not own the watch that owns its receiver.
        const std::weak_ptr<SessionOutageWatch> weak = watch;
        IZRMessageDispatch::bind(kZRMsg_PushConnected, [host, weak](ZRMsgId, std::shared_ptr<ZRMessageBody>) {
            if (const std::shared_ptr<SessionOutageWatch> seen = weak.lock()) {
                seen->reconnected = true;
                seen->textsAtReconnect = outageWatchListTexts(host);
            }
        }, watch->receiver.get());
        std::fprintf(stderr, "%s\n", kZRSessionOutageRequest);
        std::fflush(stderr);
    }, [host, watch] {
        if (!watch->reconnected)
            return false;
        const QStringList now = outageWatchListTexts(host);
        return !now.isEmpty() && now != watch->textsAtReconnect && outageChartCandles(host) > 1;
    });
    outage.timeoutMs = kOutageStepMs;

    ZRDemo::State restart = zrDemoState("restart", [host] {
        if (host)
            host->navList()->setCurrentIndex(ZRMainWindow::kQuotePageIndex);
    }, [host] { return ZRKeystoneQuotePage::showsQuotes(outageQuotePage(host)); });
    restart.timeoutMs = kOutageStepMs;
    restart.onRequestOnly = true;
    return {outage, restart};
}
