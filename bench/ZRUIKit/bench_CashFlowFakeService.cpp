// One keystroke in the cash-flow search over 50 000 movements: the store
// filters every movement again, the list is refreshed (its cell widgets
// rebound, its columns measured) and a 1 280 x 800 viewport repainted;
// against a QTableView over a QStandardItemModel of the same five texts per
// movement behind a QSortFilterProxyModel given the same keyword, repainted.
// The keystrokes alternate between typing and deleting a character.
#include "ZRStdUI/StdUI/ZRTableView.h"
#include "ZRUIKit/CashFlow/ZRCashFlowListWidget.h"
#include "ZRUIKit/CashFlow/ZRCashFlowStore.h"
#include "ZRUIKit/CashFlow/ZRCashFlowTexts.h"
#include "ZRUIKit/Support/ZRFakeTradeDataService.h"

#include "../common/ZRBenchPair.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Builds two views over the same generated movements on first use, then times one keyword change
// on each. The subject takes the keyword through the shared ZRCashFlowStore, the anchor through
// its proxy model's filter string. Both sides then deliver posted events and repaint their
// viewport at once, so the work is charged to the side that caused it. The views live in
// g_keystrokeViews until the application shuts down, and repeated benchmark calls reuse them.
constexpr int kKeystrokeMovements = 50000;
constexpr int kKeystrokeWidth = 1280;
constexpr int kKeystrokeHeight = 800;
// The short keyword is the long one without its last character, so switching between them is one
// typed or deleted character, and the filter changes at every step.
const QString kKeystrokeShort = QStringLiteral("00");
const QString kKeystrokeLong = QStringLiteral("007");

struct KeystrokeSecurity
{
    const char *market;
    const char *code;
    const char *name;
    const char *currency;
};
// Movement i takes entry i % 10. The entry with empty strings stands for a movement without a
// security, such as a deposit.
constexpr KeystrokeSecurity kKeystrokeSecurities[] = {
    {"HK", "00700", "腾讯控股", "HKD"},  {"HK", "09988", "阿里巴巴-W", "HKD"}, {"US", "AAPL", "Apple", "USD"},
    {"US", "TSLA", "Tesla", "USD"},      {"SH", "600519", "贵州茅台", "CNH"},  {"SZ", "000858", "五粮液", "CNH"},
    {"BJ", "430047", "诺思兰德", "CNH"}, {"SG", "D05", "DBS Group", "USD"},    {"", "", "", "HKD"},
    {"HK", "00005", "汇丰控股", "HKD"},
};

// Everything is derived from the index, so the data is the same in each run.
ZRCashFlowItem keystrokeMovement(int i)
{
    const KeystrokeSecurity &s = kKeystrokeSecurities[i % std::size(kKeystrokeSecurities)];
    ZRCashFlowItem row;
    row.flowId = 7100000000000000000LL + i;
    row.currency = s.currency;
    // Movement 3 gives -23857.13: 3 * 7919 + 100 before the point and 10 + 3 after it. The
    // fraction runs from 10 to 99 and so has two digits without padding. At 50 000 movements the
    // product still fits an int.
    row.amount = (i % 3 == 0 ? "-" : "") + std::to_string(100 + (i * 7919) % 900000) + "." + std::to_string(10 + i % 90);
    // Ten movements share a day, so 50 000 of them cover 5 000 days. The offset stays below eight
    // hours, which keeps the latest time at 17:29:59 and avoids wrapping past midnight.
    row.tradeDate = QDateTime(QDate(2012, 1, 1).addDays(i / 10), QTime(9, 30).addSecs(i % 28800))
                        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                        .toStdString();
    // Testing the first character tells an empty code from a real one; the same test below leaves
    // the symbol empty for a movement without a security.
    row.flowType = *s.code ? 10 : 4;
    row.businessType = *s.code ? "证券买入" : "资金存入";
    row.stockCode = s.code;
    row.marketCode = s.market;
    row.stockName = s.name;
    if (*s.code)
        row.symbol = std::string(s.code) + "." + s.market;
    return row;
}

// Members are destroyed in reverse order, so the table goes before its proxy, the proxy before its
// source model, and the list widget before the service. Keep the declarations in this order.
struct KeystrokeViews
{
    std::unique_ptr<ZRFakeTradeDataService> service;
    std::unique_ptr<ZRCashFlowListWidget> subject;
    std::unique_ptr<QStandardItemModel> model;
    std::unique_ptr<QSortFilterProxyModel> proxy;
    std::unique_ptr<QTableView> anchor;
};

KeystrokeViews *g_keystrokeViews = nullptr;

KeystrokeViews &keystrokeViews()
{
    if (g_keystrokeViews)
        return *g_keystrokeViews;
    g_keystrokeViews = new KeystrokeViews;
    // Post routines run while the application object is being destroyed. Widgets held in a plain
    // static object could outlive it.
    qAddPostRoutine([] {
        delete g_keystrokeViews;
        g_keystrokeViews = nullptr;
    });
    KeystrokeViews &v = *g_keystrokeViews;

    ZRCashFlowRecord day;
    day.currency = "HKD";
    for (int i = 0; i < kKeystrokeMovements; ++i)
        day.list.push_back(keystrokeMovement(i));
    v.service = std::make_unique<ZRFakeTradeDataService>();
    // The answer is set before the widget is created and started, so a request made at start
    // already finds the movements.
    v.service->setCashFlowAnswer({{day}});
    v.subject = std::make_unique<ZRCashFlowListWidget>();
    v.subject->resize(kKeystrokeWidth, kKeystrokeHeight);
    v.subject->show();
    v.subject->start();

    v.model = std::make_unique<QStandardItemModel>(kKeystrokeMovements, kZRCashFlowColumnCount);
    for (int i = 0; i < kKeystrokeMovements; ++i) {
        const ZRCashFlowItem &row = day.list[size_t(i)];
        const QString symbol = QString::fromStdString(row.marketCode + " " + row.stockCode);
        // The model takes ownership of each item handed to setItem.
        v.model->setItem(i, kZRCashFlowSymbolColumn, new QStandardItem(symbol));
        for (const int column : {int(kZRCashFlowNameColumn), int(kZRCashFlowAmountColumn), int(kZRCashFlowTimeColumn)})
            v.model->setItem(i, column, new QStandardItem(zrCashFlowCellText(row, column)));
        v.model->setItem(i, kZRCashFlowActionColumn, new QStandardItem(QString::fromStdString(row.businessType)));
    }
    v.proxy = std::make_unique<QSortFilterProxyModel>();
    v.proxy->setSourceModel(v.model.get());
    // Column -1 makes the proxy search every column for the keyword.
    v.proxy->setFilterKeyColumn(-1);
    v.proxy->setFilterCaseSensitivity(Qt::CaseInsensitive);
    v.anchor = std::make_unique<QTableView>();
    v.anchor->setModel(v.proxy.get());
    v.anchor->verticalHeader()->hide();
    v.anchor->verticalHeader()->setDefaultSectionSize(32);
    v.anchor->resize(kKeystrokeWidth, kKeystrokeHeight);
    v.anchor->show();
    // Showing and first layout are handled here so that they do not fall into the first timed
    // step.
    QCoreApplication::processEvents();
    return v;
}

void BM_CashFlowKeystroke(benchmark::State &state)
{
    KeystrokeViews &v = keystrokeViews();
    zrbench::PairedRun pair(state, 1);
    bool typing = true;
    for (auto _ : state) {
        const QString keyword = typing ? kKeystrokeLong : kKeystrokeShort;
        typing = !typing;
        pair.run(
            [&] {
                // The current filters are read back and only the keyword is replaced, which keeps
                // the other criteria as they were.
                ZRCashFlowFilters filters = ZRCashFlowStore::instance()->filters();
                filters.keyword = keyword;
                ZRCashFlowStore::instance()->setFilters(filters);
                QCoreApplication::sendPostedEvents();
                // repaint() paints before it returns, whereas update() would leave the painting
                // for later, outside the timed step.
                v.subject->tableView()->viewport()->repaint();
            },
            [&] {
                v.proxy->setFilterFixedString(keyword);
                QCoreApplication::sendPostedEvents();
                v.anchor->viewport()->repaint();
            });
    }
    // The count belongs to the last keyword used, so it depends on whether the number of
    // iterations was odd or even.
    state.counters["visible_rows"] = double(ZRCashFlowStore::instance()->rows().size());
}

} // namespace

BENCHMARK(BM_CashFlowKeystroke)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
