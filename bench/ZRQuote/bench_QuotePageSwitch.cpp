// A symbol switch on the quote page at 1600 x 900: from the watch list's
// symbolSelected through the link group to the chart, its header and the
// detail column's cards, all answered from cached data, then a synchronous
// repaint of those two columns. The anchor calls subscribe on the same six views directly (chart,
// header, brief, ticks, order book, broker queue, laid out as on the page)
// and repaints them.
//
// The page's first build: the quote page made, shown on a code with cached
// data and painted once, as the client starts on it. The anchor builds the
// same six views laid out as on the page, subscribes them and paints them.
#include "ZRBenchPair.h"
#include "ZRBenchSkinSession.h"

#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRQuote/Components/ZRQuoteComponents.h"
#include "ZRQuote/Module/ZRQuoteMainWidget.h"
#include "ZRQuote/WatchList/Widget/ZRWatchListWidget.h"
#include "ZRStdUI/Card/ZRCardFrame.h"
#include "ZRUIKit/BrokerQueue/ZRBrokerQueueWidget.h"
#include "ZRUIKit/Chart/ZRChartFrame.h"
#include "ZRUIKit/OrderBook/ZROrderbookWidget.h"
#include "ZRUIKit/Quote/ZRQuoteBriefWidget.h"
#include "ZRUIKit/Quote/ZRQuoteCardHeader.h"
#include "ZRUIKit/Support/ZRFakeQuoteDataService.h"
#include "ZRUIKit/TickPanel/ZRQuoteTickWidget.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const QSize kPageSwitchSize(1600, 900);
const QString kPageSwitchCodes[] = {QStringLiteral("hk00700"), QStringLiteral("hk00005")};
constexpr int kPageSwitchBars = 300;

ZRQuoteTick pageSwitchQuote(const QString &code, int seed)
{
    ZRQuoteTick q;
    q.code = code;
    q.name = QStringLiteral("Name %1").arg(seed);
    q.mkt = QStringLiteral("hk");
    q.power = 3;
    q.price = 423400 + seed * 1000;
    q.pClose = 420000;
    q.chgVal = q.price - q.pClose;
    q.chgPct = 0.8;
    q.open = 421000;
    q.high = 425000;
    q.low = 419000;
    q.vol = 12345678;
    q.turnover = 5234567890;
    q.qtDate = 20261217;
    q.qtTime = 100000000;
    return q;
}

ZROrderbook pageSwitchBook(const QString &code)
{
    ZROrderbook book;
    book.code = code;
    book.power = 3;
    book.buyPct = 5200;
    book.sellPct = 4800;
    for (int i = 0; i < 10; ++i) {
        ZROrderbookItem item;
        item.price = 423200 - 200 * i;
        item.volume = 1000 * (i + 1);
        item.orderCount = 3 + i;
        book.buyOrders.append(item);
        item.price = 423400 + 200 * i;
        book.sellOrders.append(item);
    }
    return book;
}

ZRKlineData pageSwitchKline(const QString &code)
{
    ZRKlineData series;
    series.code = code;
    series.power = 3;
    series.total = kPageSwitchBars;
    const QDate first(2025, 1, 2);
    for (int i = 0; i < kPageSwitchBars; ++i) {
        ZRKlineItem bar;
        bar.time = first.addDays(i).toString(QStringLiteral("yyyyMMdd")).toLongLong();
        bar.open = 400000 + (i % 17) * 500;
        bar.close = bar.open + ((i % 3) - 1) * 800;
        bar.high = qMax(bar.open, bar.close) + 600;
        bar.low = qMin(bar.open, bar.close) - 600;
        bar.vol = 1000000 + i * 10;
        series.list.append(bar);
    }
    return series;
}

// The six views as the page lays them out, subscribed directly.
struct PageSwitchAnchor
{
    QWidget window;
    ZRChartFrame *chart = new ZRChartFrame;
    ZRQuoteCardHeader *header = new ZRQuoteCardHeader;
    ZRQuoteBriefWidget *brief = new ZRQuoteBriefWidget(nullptr);
    ZRQuoteTickWidget *ticks = new ZRQuoteTickWidget;
    ZROrderbookWidget *book = new ZROrderbookWidget;
    ZRBrokerQueueWidget *queue = new ZRBrokerQueueWidget;

    PageSwitchAnchor()
    {
        auto *row = new QHBoxLayout(&window);
        row->setContentsMargins(8, 8, 8, 8);
        row->setSpacing(8);
        row->addSpacing(ZRQuoteMainWidget::kWatchListWidth);
        auto *middle = new QVBoxLayout;
        middle->addWidget(header);
        middle->addWidget(chart, 1);
        row->addLayout(middle, 1);
        auto *detail = new QVBoxLayout;
        for (QWidget *view : {static_cast<QWidget *>(brief), static_cast<QWidget *>(ticks),
                              static_cast<QWidget *>(book), static_cast<QWidget *>(queue)})
            detail->addWidget(view);
        detail->addStretch(1);
        auto *detailBox = new QWidget;
        detailBox->setFixedWidth(ZRQuoteMainWidget::kDetailWidth);
        detailBox->setLayout(detail);
        row->addWidget(detailBox);
        window.resize(kPageSwitchSize);
    }

    void subscribe(const QString &code)
    {
        chart->subscribe(code);
        header->subscribe(code);
        brief->subscribe(code);
        ticks->subscribe(code);
        book->subscribe(code);
        queue->subscribe(code);
    }
};

void BM_QuotePageSymbolSwitch(benchmark::State &state)
{
    zrbench::SkinSession skins;
    ZRFakeQuoteDataService fake;
    for (int i = 0; i < 2; ++i) {
        const QString &code = kPageSwitchCodes[i];
        fake.setQuote(code, pageSwitchQuote(code, i));
        fake.setOrderbook(code, pageSwitchBook(code));
        fake.setKlineAnswer(pageSwitchKline(code), code);
    }
    registerQuoteComponents();
    {
        ZRQuoteMainWidget page;
        page.resize(kPageSwitchSize);
        page.show();
        auto *list = page.watchListCard()->findChild<ZRWatchListWidget *>();
        PageSwitchAnchor anchor;
        anchor.window.show();
        // Both codes once, so every later switch finds its data cached.
        for (const QString &code : kPageSwitchCodes) {
            Q_EMIT list->symbolSelected(code);
            anchor.subscribe(code);
            QCoreApplication::processEvents();
        }

        int round = 0;
        zrbench::PairedRun pair(state, 1);
        for (auto _ : state) {
            const QString &code = kPageSwitchCodes[++round % 2];
            pair.run(
                [&] {
                    Q_EMIT list->symbolSelected(code);
                    page.chartCard()->repaint();
                    page.detailCard()->repaint();
                },
                [&] {
                    anchor.subscribe(code);
                    anchor.window.repaint();
                });
        }
    }
    unregisterQuoteComponents();
}
BENCHMARK(BM_QuotePageSymbolSwitch)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_QuotePageFirstBuild(benchmark::State &state)
{
    zrbench::SkinSession skins;
    ZRFakeQuoteDataService fake;
    const QString &code = kPageSwitchCodes[0];
    fake.setQuote(code, pageSwitchQuote(code, 0));
    fake.setOrderbook(code, pageSwitchBook(code));
    fake.setKlineAnswer(pageSwitchKline(code), code);
    registerQuoteComponents();
    {
        // Each build is destroyed before the next pair, outside the timed part.
        std::unique_ptr<ZRQuoteMainWidget> page;
        std::unique_ptr<PageSwitchAnchor> anchor;
        zrbench::PairedRun pair(state, 1);
        for (auto _ : state) {
            page.reset();
            anchor.reset();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            pair.run(
                [&] {
                    page = std::make_unique<ZRQuoteMainWidget>();
                    page->resize(kPageSwitchSize);
                    Q_EMIT page->watchListCard()->findChild<ZRWatchListWidget *>()->symbolSelected(code);
                    page->show();
                    QCoreApplication::sendPostedEvents();
                    page->repaint();
                },
                [&] {
                    anchor = std::make_unique<PageSwitchAnchor>();
                    anchor->subscribe(code);
                    anchor->window.show();
                    QCoreApplication::sendPostedEvents();
                    anchor->window.repaint();
                });
        }
    }
    unregisterQuoteComponents();
}
BENCHMARK(BM_QuotePageFirstBuild)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
