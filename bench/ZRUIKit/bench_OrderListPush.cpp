// The order list under pushes. A push-driven row update: one open order's
// fill and status arrive through the order-changed callback, the open table
// (200 or 999 orders, sorted by price) filters and sorts again and its
// 1 280 x 800 viewport repaints; the anchor sets the same two cells'
// texts with QStandardItem::setText in a QTableView over a
// QStandardItemModel of the same texts and repaints. And a header sort of
// 999 orders by price against QStandardItemModel::sort on a numeric role.
#include "ZRStdUI/StdUI/ZRTableView.h"
#include "ZRUIKit/OrderList/ZROrderListWidget.h"
#include "ZRUIKit/OrderList/ZROrderSegment.h"
#include "ZRUIKit/Support/ZRFakeTradeDataService.h"
#include "ZRUIKit/Support/ZRFakeTradeOrderService.h"

#include "../common/ZRBenchPair.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kOrderPushWidth = 1280;
constexpr int kOrderPushHeight = 800;
constexpr int kOrderPushRowHeight = 48;
constexpr int kOrderPushPriceColumn = 3;
constexpr int kOrderPushFilledColumn = 5;
constexpr int kOrderPushStatusColumn = 1;

ZROrder orderPushOrder(int i)
{
    ZROrder o;
    o.orderId = std::to_string(9007199250000000LL + i);
    o.marketCode = i % 3 == 0 ? "us" : "hk";
    o.stockCode = i % 3 == 0 ? "AAPL" : "00700";
    o.name = i % 3 == 0 ? "Apple" : "腾讯控股";
    o.currency = i % 3 == 0 ? "USD" : "HKD";
    o.orderType = 3;
    o.direction = 1 + i % 2;
    o.orderStatus = 20;
    o.quantity = std::to_string(100 * (1 + i % 9));
    o.price = std::to_string(10 + (i * 37) % 500) + "." + std::to_string(100 + i % 900);
    o.orderAmount = std::to_string(1000 + i) + ".50";
    o.filledQuantity = "0";
    o.submittedTimeMs = 1765900000000LL - qint64(i) * 60000;
    return o;
}

struct OrderPushViews
{
    std::unique_ptr<ZRFakeTradeDataService> trade;
    std::unique_ptr<ZRFakeTradeOrderService> orders;
    std::unique_ptr<ZROrderListWidget> list;
    std::unique_ptr<QStandardItemModel> model;
    std::unique_ptr<QTableView> anchor;
    std::vector<ZROrder> source;
    int fills = 0;
};

std::unique_ptr<OrderPushViews> makeOrderPushViews(int count)
{
    auto v = std::make_unique<OrderPushViews>();
    v->trade = std::make_unique<ZRFakeTradeDataService>();
    v->orders = std::make_unique<ZRFakeTradeOrderService>();
    ZRListBase<ZROrder> page;
    for (int i = 0; i < count; ++i)
        v->source.push_back(orderPushOrder(i));
    page.list = v->source;
    v->trade->setOpenOrdersAnswer(page);
    v->list = std::make_unique<ZROrderListWidget>();
    // The open table is the upper of two: the list is tall enough for its
    // viewport to be the full 1 280 x 800 the anchor repaints.
    v->list->resize(kOrderPushWidth, 2 * kOrderPushHeight + 120);
    v->list->show();
    v->list->start();
    v->list->restoreState(QJsonObject{{QStringLiteral("sortKey"), QStringLiteral("price")}});

    v->model = std::make_unique<QStandardItemModel>(count, ZROrderListColumns::kCount);
    const ZROrderSegment &open = v->list->segment(0);
    for (int r = 0; r < count; ++r)
        for (int c = 0; c < ZROrderListColumns::kCount; ++c) {
            const QVariantMap cell = open.cellValue(r, c);
            auto *item = new QStandardItem(cell.value(QStringLiteral("p")).toString() + QLatin1Char('\n')
                                           + cell.value(QStringLiteral("s")).toString());
            if (c == kOrderPushPriceColumn)
                item->setData(QString::fromStdString(open.orderAt(r)->price).toDouble(), Qt::UserRole);
            v->model->setItem(r, c, item);
        }
    v->model->setSortRole(Qt::UserRole);
    v->anchor = std::make_unique<QTableView>();
    v->anchor->setModel(v->model.get());
    v->anchor->verticalHeader()->setDefaultSectionSize(kOrderPushRowHeight);
    v->anchor->resize(kOrderPushWidth, kOrderPushHeight);
    v->anchor->show();
    QCoreApplication::processEvents();
    return v;
}

void BM_OrderListPushUpdate(benchmark::State &state)
{
    const auto v = makeOrderPushViews(int(state.range(0)));
    zrbench::PairedRun pair(state, 1);
    for (auto _ : state) {
        // The order on the first shown row takes one more share each time.
        ZROrder order = *v->list->segment(0).orderAt(0);
        ++v->fills;
        order.filledQuantity = std::to_string(v->fills);
        order.orderStatus = v->fills % 2 ? 60 : 20;
        const QString filled = QString::number(v->fills);
        pair.run(
            [&] {
                v->orders->emitOrderChanged(EnZROrderEvent::StatusChanged, order);
                v->list->segment(0).table->viewport()->repaint();
            },
            [&] {
                v->model->item(0, kOrderPushFilledColumn)->setText(filled);
                v->model->item(0, kOrderPushStatusColumn)->setText(filled);
                v->anchor->viewport()->repaint();
            });
    }
}

void BM_OrderListHeaderSort(benchmark::State &state)
{
    const auto v = makeOrderPushViews(999);
    QHeaderView *header = v->list->segment(0).table->horizontalHeader();
    zrbench::PairedRun pair(state, 1);
    bool descending = false;
    for (auto _ : state) {
        descending = !descending;
        pair.run([&] { Q_EMIT header->sectionClicked(kOrderPushPriceColumn); },
                 [&] {
                     v->model->sort(kOrderPushPriceColumn, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
                 });
    }
}

} // namespace

BENCHMARK(BM_OrderListPushUpdate)->Arg(200)->Arg(999)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_OrderListHeaderSort)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
