// The history orders over 5 000 orders from an in-process fake trade
// service, each against the bare Qt way in the same run:
// - loading: the answer to the first painted 1 280 x 800 frame (rows,
//   filter, measuring, fitting, cell widgets) against filling a
//   QStandardItemModel with the same 9 ready texts per order, the status
//   icon as decoration, under a QTableView, first paint;
// - a scroll frame: one step down (one step back at the end), repainted at
//   once with the cell widgets bound, against the same step in the QTableView;
// - a keyword: the list's filter given the keyword, repainted, against a
//   QSortFilterProxyModel over that model given the same keyword.
// The list has no sort; sorting is measured with the order list.
#include "ZRStdUI/StdUI/ZRTableView.h"
#include "ZRUIKit/History/ZRHistoryOrderWidget.h"
#include "ZRUIKit/History/ZRHistoryRows.h"
#include "ZRUIKit/History/ZRHistorySegment.h"
#include "ZRUIKit/Support/ZRFakeTradeDataService.h"

#include "../common/ZRBenchPair.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QIcon>
#include <QPixmap>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kHistoryBenchOrders = 5000;
constexpr int kHistoryBenchWidth = 1280;
constexpr int kHistoryBenchHeight = 800;
constexpr int kHistoryBenchRowHeight = 32;

struct HistoryBenchSecurity
{
    const char *market;
    const char *code;
    const char *name;
    const char *currency;
};
constexpr HistoryBenchSecurity kHistoryBenchSecurities[] = {
    {"HK", "00700", "腾讯控股", "HKD"}, {"HK", "09988", "阿里巴巴-W", "HKD"}, {"US", "AAPL", "Apple", "USD"},
    {"US", "TSLA", "Tesla", "USD"},     {"SH", "600519", "贵州茅台", "CNY"},  {"SZ", "000858", "五粮液", "CNY"},
    {"BJ", "430047", "诺思兰德", "CNY"}, {"HK", "00005", "汇丰控股", "HKD"},
};
constexpr int kHistoryBenchStatuses[] = {50, 80, 70, 90, 100, 101, 30, 11};

ZROrder historyBenchOrder(int i)
{
    const HistoryBenchSecurity &s = kHistoryBenchSecurities[i % std::size(kHistoryBenchSecurities)];
    ZROrder o;
    o.orderId = std::to_string(9007199250000000LL + i);
    o.marketCode = s.market;
    o.stockCode = s.code;
    o.name = s.name;
    o.currency = s.currency;
    o.orderType = 1 + i % 9;
    o.productType = 5 + i % 3;
    o.direction = 1 + i % 2;
    o.orderStatus = kHistoryBenchStatuses[i % std::size(kHistoryBenchStatuses)];
    o.quantity = std::to_string(100 * (1 + i % 9));
    o.price = std::to_string(10 + i % 500) + "." + std::to_string(100 + i % 900);
    o.filledQuantity = o.quantity;
    o.timeZone = "HKT";
    o.submittedTimeMs = 1765900000000LL - qint64(i) * 3600000;
    return o;
}

struct HistoryBenchViews
{
    std::unique_ptr<ZRFakeTradeDataService> service;
    std::vector<ZROrder> orders;
    std::vector<QStringList> texts; // the 9 column texts of every order
    QIcon statusIcon;
    std::unique_ptr<ZRHistoryOrderWidget> subject;
    std::unique_ptr<QStandardItemModel> model;
    std::unique_ptr<QSortFilterProxyModel> proxy;
    std::unique_ptr<QTableView> anchor;
};

HistoryBenchViews *g_historyBenchViews = nullptr;

HistoryBenchViews &historyBenchViews()
{
    if (g_historyBenchViews)
        return *g_historyBenchViews;
    g_historyBenchViews = new HistoryBenchViews;
    qAddPostRoutine([] {
        delete g_historyBenchViews;
        g_historyBenchViews = nullptr;
    });
    HistoryBenchViews &v = *g_historyBenchViews;
    ZRListBase<ZROrder> page;
    for (int i = 0; i < kHistoryBenchOrders; ++i)
        page.list.push_back(historyBenchOrder(i));
    page.total = kHistoryBenchOrders;
    v.orders = page.list;
    for (const ZROrder &o : v.orders) {
        QStringList row;
        for (int c = 0; c < zr_history_row::kColumnCount; ++c)
            row.append(zrHistoryCellTexts(o, c, false).primary);
        v.texts.push_back(row);
    }
    QPixmap dot(16, 16);
    dot.fill(Qt::darkGreen);
    v.statusIcon = QIcon(dot);
    v.service = std::make_unique<ZRFakeTradeDataService>();
    v.service->setOrdersAllAnswer(page);
    return v;
}

// A started list with every order loaded and painted once.
std::unique_ptr<ZRHistoryOrderWidget> historyBenchLoadSubject()
{
    auto widget = std::make_unique<ZRHistoryOrderWidget>();
    widget->resize(kHistoryBenchWidth, kHistoryBenchHeight);
    widget->show();
    widget->start();
    while (!widget->segment().loadedOnce)
        QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    widget->repaint();
    return widget;
}

// The model of the anchor, filled with the ready texts.
std::unique_ptr<QStandardItemModel> historyBenchLoadModel(const HistoryBenchViews &v)
{
    auto model = std::make_unique<QStandardItemModel>(kHistoryBenchOrders, zr_history_row::kColumnCount);
    for (int r = 0; r < kHistoryBenchOrders; ++r) {
        const QStringList &row = v.texts[size_t(r)];
        for (int c = 0; c < row.size(); ++c) {
            auto *item = new QStandardItem(row[c]);
            if (c == 1)
                item->setIcon(v.statusIcon);
            model->setItem(r, c, item);
        }
    }
    return model;
}

std::unique_ptr<QTableView> historyBenchAnchorView(QAbstractItemModel *model)
{
    auto view = std::make_unique<QTableView>();
    view->setModel(model);
    view->verticalHeader()->hide();
    view->verticalHeader()->setDefaultSectionSize(kHistoryBenchRowHeight);
    view->resize(kHistoryBenchWidth, kHistoryBenchHeight);
    view->show();
    QCoreApplication::sendPostedEvents();
    view->repaint();
    return view;
}

// The standing views the scroll and keyword runs share.
void historyBenchStandingViews(HistoryBenchViews &v)
{
    if (v.subject)
        return;
    v.subject = historyBenchLoadSubject();
    v.model = historyBenchLoadModel(v);
    v.proxy = std::make_unique<QSortFilterProxyModel>();
    v.proxy->setSourceModel(v.model.get());
    v.proxy->setFilterKeyColumn(-1);
    v.proxy->setFilterCaseSensitivity(Qt::CaseInsensitive);
    v.anchor = historyBenchAnchorView(v.proxy.get());
}

void BM_HistoryLoad(benchmark::State &state)
{
    HistoryBenchViews &v = historyBenchViews();
    zrbench::PairedRun pair(state, 1);
    for (auto _ : state) {
        std::unique_ptr<ZRHistoryOrderWidget> subject;
        std::unique_ptr<QStandardItemModel> model;
        std::unique_ptr<QTableView> anchor;
        pair.run([&] { subject = historyBenchLoadSubject(); },
                 [&] {
                     model = historyBenchLoadModel(v);
                     anchor = historyBenchAnchorView(model.get());
                 });
        state.PauseTiming();
        subject.reset();
        anchor.reset();
        model.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

// One wheel step down a view, back to the top at the end, repainted at once.
void historyBenchScrollStep(QAbstractScrollArea *view)
{
    QScrollBar *bar = view->verticalScrollBar();
    const int step = bar->singleStep() > 0 ? bar->singleStep() : 1;
    bar->setValue(bar->value() + step > bar->maximum() ? 0 : bar->value() + step);
    QCoreApplication::sendPostedEvents();
    view->viewport()->repaint();
}

void BM_HistoryScrollFrame(benchmark::State &state)
{
    HistoryBenchViews &v = historyBenchViews();
    historyBenchStandingViews(v);
    ZRTableView *table = v.subject->segment().table;
    zrbench::PairedRun pair(state, 1);
    for (auto _ : state)
        pair.run([&] { historyBenchScrollStep(table); }, [&] { historyBenchScrollStep(v.anchor.get()); });
}

void BM_HistoryKeyword(benchmark::State &state)
{
    HistoryBenchViews &v = historyBenchViews();
    historyBenchStandingViews(v);
    ZRTableView *table = v.subject->segment().table;
    zrbench::PairedRun pair(state, 1);
    bool typing = true;
    for (auto _ : state) {
        const QString keyword = typing ? QStringLiteral("007") : QStringLiteral("00");
        typing = !typing;
        pair.run(
            [&] {
                ZRListFilters filters;
                filters.keyword = keyword;
                v.subject->setListFilters(filters);
                QCoreApplication::sendPostedEvents();
                table->viewport()->repaint();
            },
            [&] {
                v.proxy->setFilterFixedString(keyword);
                QCoreApplication::sendPostedEvents();
                v.anchor->viewport()->repaint();
            });
    }
    state.counters["visible_rows"] = double(v.subject->segment().visibleRows.size());
}

} // namespace

BENCHMARK(BM_HistoryLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_HistoryScrollFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_HistoryKeyword)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
