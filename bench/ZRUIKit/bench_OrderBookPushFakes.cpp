// One quote push to the order book ladder: message 256 naming the code makes
// the panel's provider re-read the service's cached 10-level book, convert
// the levels, hand them to the panel and the panel repaints at once
// (390 x 388, both sides of ten rows). Anchor: a bare QTableView given the
// same 40 texts (price and volume of ten levels a side) in its model and
// repainted. Each push changes the volumes as live pushes do. Also the
// broker queue: a whole queue of 40 rows a side set and repainted, against a
// QTableView of the same 80 texts.
#include "ZRUIKit/BrokerQueue/ZRBrokerQueueRowsWidget.h"
#include "ZRUIKit/BrokerQueue/ZRBrokerQueueRule.h"
#include "ZRUIKit/BrokerQueue/ZRBrokerQueueWidget.h"
#include "ZRUIKit/OrderBook/ZROrderbookRule.h"
#include "ZRUIKit/OrderBook/ZROrderbookWidget.h"
#include "ZRUIKit/Support/ZRFakeQuoteDataService.h"
#include "ZRUIKit/Support/ZRFakeUserDataService.h"

#include "ZRBenchPair.h"
#include "ZRBenchSkinSession.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>

#include <benchmark/benchmark.h>

namespace {

// Sets the depth of the test book, the anchor model's row count and the bid count checked after
// the run, so changing it moves all three together.
constexpr int kBookLevels = 10;
constexpr int kQueueRows = 40;

// Builds a book that differs from the previous round's at every level: the volume term (round + i)
// % 7 * 100 changes whenever round grows by one. At level 0, round 1 gives 1100, round 2 gives
// 1200 and round 7 is back to 1000. Levels run from the best price outwards, and the two
// percentages add up to 10000.
ZROrderbook benchBook(const QString &code, int round)
{
    ZROrderbook book;
    book.code = code;
    book.power = 3;
    book.buyPct = 5000 + round % 100;
    book.sellPct = 10000 - book.buyPct;
    for (int i = 0; i < kBookLevels; ++i) {
        ZROrderbookItem item;
        item.price = 423200 - 200 * i;
        item.volume = 1000 * (i + 1) + (round + i) % 7 * 100;
        item.orderCount = 3 + i;
        book.buyOrders.append(item);
        // The same item is reused after being appended, so an ask shares its bid's volume and
        // order count and only the price differs: 423200 against 423400 at level 0, 421400 against
        // 425200 at level 9.
        item.price = 423400 + 200 * i;
        book.sellOrders.append(item);
    }
    return book;
}

// The anchor's model: price and volume texts of each level, bid columns then ask columns.
void fillBookModel(QStandardItemModel &model, const ZROrderbook &book)
{
    // Needs at least kBookLevels entries a side, since at() is not allowed past the end, and a
    // model already sized to hold these cells, since setData refuses an invalid index.
    for (int i = 0; i < kBookLevels; ++i) {
        const ZROrderbookItem &bid = book.buyOrders.at(i);
        const ZROrderbookItem &ask = book.sellOrders.at(i);
        // Book prices are integers in thousandths, so 423200 is formatted as 423.2.
        model.setData(model.index(i, 0), orderbookPriceText(bid.price / 1000.0, kZRMarketHk));
        model.setData(model.index(i, 1), formatOrderbookVolume(double(bid.volume), bid.orderCount));
        model.setData(model.index(i, 2), orderbookPriceText(ask.price / 1000.0, kZRMarketHk));
        model.setData(model.index(i, 3), formatOrderbookVolume(double(ask.volume), ask.orderCount));
    }
}

// Here rows is how many rows should fit the height, not the model's row count, and must not be
// zero. The view does not own the model, so callers declare the model first and it outlives the
// view.
std::unique_ptr<QTableView> anchorTable(QStandardItemModel &model, int rows, int width, int height)
{
    auto view = std::make_unique<QTableView>();
    view->setModel(&model);
    view->verticalHeader()->hide();
    view->horizontalHeader()->hide();
    // Integer division: 388 / 10 gives rows of 38 px, 320 / 10 gives 32 px.
    view->verticalHeader()->setDefaultSectionSize(height / rows);
    for (int c = 0; c < model.columnCount(); ++c)
        view->setColumnWidth(c, width / model.columnCount());
    view->resize(width, height);
    view->show();
    return view;
}

void BM_OrderBookPush(benchmark::State &state)
{
    zrbench::SkinSession session;
    ZRFakeQuoteDataService quotes;
    ZRFakeUserDataService users;
    users.info().uin = 100009999;
    users.info().hk.type = 2;
    const QString code = QStringLiteral("hk00700");
    ZROrderbookWidget panel;
    panel.resize(390, 388);
    panel.subscribe(code);
    panel.show();
    // The body carries only the code, not the book, so one body serves every push.
    const std::shared_ptr<ZRMessageBody> body =
        ZRFakeQuoteDataService::pushBody({{QStringLiteral("ob"), {code}}});

    QStandardItemModel model(kBookLevels, 4);
    const std::unique_ptr<QTableView> anchor = anchorTable(model, kBookLevels, 390, 388);
    // Handles the events left by showing both widgets before the first measured turn.
    QCoreApplication::processEvents();

    int round = 0;
    zrbench::PairedRun pair(state, 1);
    for (auto _ : state) {
        const ZROrderbook book = benchBook(code, ++round);
        // The new book must be in the service before the push is sent, because the push only makes
        // the panel read it from there. Building and storing it stays outside both measured
        // callables.
        quotes.setOrderbook(code, book);
        pair.run(
            [&] {
                IZRMessageDispatch::sendSync(kZRMsg_QuotePush, body);
                // repaint() paints before returning, where update() would leave the painting to a
                // later event loop pass outside the measurement.
                panel.repaint();
            },
            [&] {
                fillBookModel(model, book);
                anchor->viewport()->repaint();
            });
    }
    // Turns the run into an error if the panel ended without a full, visible book, so timings of
    // an empty ladder are not reported as a result.
    if (panel.bids().size() != kBookLevels || !panel.displayVisible())
        state.SkipWithError("the ladder did not take the book");
}

void BM_BrokerQueueSet(benchmark::State &state)
{
    zrbench::SkinSession session;
    ZRFakeQuoteDataService quotes;
    ZRFakeUserDataService users;
    users.info().uin = 100009999;
    users.info().hk.type = 2;
    const QString code = QStringLiteral("hk00700");
    // Names cover ids 1000 to 1079, exactly those queueOf hands out: 1000 to 1039 for bids and
    // 1040 to 1079 for asks.
    for (int i = 0; i < 2 * kQueueRows; ++i)
        quotes.setBrokerName(QString::number(1000 + i), QStringLiteral("Harbourside Securities %1").arg(i));
    ZRBrokerQueueWidget panel;
    panel.resize(390, 388);
    panel.subscribe(code);
    panel.show();
    auto *rows = panel.findChild<ZRBrokerQueueRowsWidget *>();

    // 40 rows a side: levels of 9 brokers after a spread marker.
    const auto queueOf = [&](int round) {
        ZRBrokerQueue queue;
        queue.code = code;
        for (int level = 0; level < 4; ++level) {
            ZRBrokerItem bid;
            bid.spread = level;
            // Copied while the id list is still empty, so both sides share just the spread.
            ZRBrokerItem ask = bid;
            for (int n = 0; n < 10; ++n) {
                // Each round rotates the ids by one place, and each id occurs once a side. Level
                // 2, n 3, round 5 gives 28, so bid 1028 and ask 1068; level 3, n 9, round 1 gives
                // 40, which wraps to 1000.
                bid.ids.append(QString::number(1000 + (level * 10 + n + round) % kQueueRows));
                ask.ids.append(QString::number(1000 + kQueueRows + (level * 10 + n + round) % kQueueRows));
            }
            queue.buyBrokers.append(bid);
            queue.sellBrokers.append(ask);
        }
        return queue;
    };
    QStandardItemModel model(kQueueRows, 2);
    // Ten of the model's 40 rows fit the view's height, so a repaint draws only the part in view
    // while setData still touches every row.
    const std::unique_ptr<QTableView> anchor = anchorTable(model, 10, 390, 320);
    QCoreApplication::processEvents();

    int round = 0;
    zrbench::PairedRun pair(state, 1);
    for (auto _ : state) {
        const ZRBrokerQueue queue = queueOf(++round);
        // These flattened rows feed the anchor alone; the panel gets the raw queue and does its
        // own conversion inside its measured part.
        const QList<ZRBrokerQueueRowItem> bid = brokerQueueRowsOf(queue.buyBrokers, kQueueRows);
        const QList<ZRBrokerQueueRowItem> ask = brokerQueueRowsOf(queue.sellBrokers, kQueueRows);
        pair.run(
            [&] {
                panel.setBrokerQueue(queue);
                rows->repaint();
            },
            [&] {
                for (int i = 0; i < kQueueRows; ++i) {
                    // The broker name is looked up within the anchor's measured part, for example
                    // id 1028 followed by "Harbourside Securities 28".
                    const auto text = [&](const ZRBrokerQueueRowItem &row) {
                        return row.kind == ZRBrokerQueueRowItem::kSpreadMarker
                                   ? brokerQueueSpreadText(row.spread)
                                   : row.brokerId + QLatin1Char(' ') + quotes.brokerName(row.brokerId);
                    };
                    model.setData(model.index(i, 0), text(bid.at(i)));
                    model.setData(model.index(i, 1), text(ask.at(i)));
                }
                anchor->viewport()->repaint();
            });
    }
    if (rows->rowCount() != kQueueRows || !panel.displayVisible())
        state.SkipWithError("the queue did not take its rows");
}

} // namespace

// With manual time, Google Benchmark reports the time set for each iteration instead of the loop's
// own, so preparing a round's data does not count.
BENCHMARK(BM_OrderBookPush)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_BrokerQueueSet)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);
