// The position panel's search over 999 holdings on the positions tab: a
// keystroke (the local suggestion run and the popup refill) and a filter
// change (a chosen suggestion re-filtering the card's rows into its view);
// against a QSortFilterProxyModel over a QStandardItemModel of the same
// codes and names re-filtered by the same text.
#include "ZRUIKit/Order/ZROrderSecuritySearchPopup.h"
#include "ZRUIKit/Position/ZRPositionPanelCard.h"
#include "ZRUIKit/Support/ZRFakeTradeDataService.h"

#include "../common/ZRBenchPair.h"

#include <QCoreApplication>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Both benchmarks share one setup, built once: a card filled from a fake trade service, and a
// proxy over a model holding the same codes and names. The card is driven by emitting signals of
// its view and its suggestion popup directly, the proxy by setting a fixed filter string. Search
// and filter state is left in place between runs, so whatever one benchmark set last is where the
// next begins.
constexpr int kFilterBenchRows = 999;

struct FilterBenchSetup
{
    ZRFakeTradeDataService trade;
    std::unique_ptr<ZRPositionPanelCard> card;
    QStandardItemModel model;
    QSortFilterProxyModel proxy;
};

FilterBenchSetup &filterBenchSetup()
{
    // Built on the first call and never deleted, so the widgets are not torn down during static
    // destruction, when the application object may already be gone.
    static FilterBenchSetup *setup = [] {
        auto *s = new FilterBenchSetup;
        ZRListBase<ZRHoldPosition> page;
        const char *markets[] = {"HK", "US", "SH", "SZ"};
        for (int i = 0; i < kFilterBenchRows; ++i) {
            ZRHoldPosition hold;
            hold.marketCode = markets[i % 4];
            // Codes are multiples of 7 padded to five digits, so no two rows share one: row 10 is
            // 00070 in SH (10 % 4 = 2) and row 100 is 00700 in HK. BM_PositionFilterChange relies
            // on these two.
            hold.stockCode = QStringLiteral("%1").arg(i * 7, 5, 10, QLatin1Char('0')).toStdString();
            hold.name = "Holding " + std::to_string(i);
            hold.quantity = "100";
            hold.productType = 5;
            page.list.push_back(hold);
            s->model.appendRow({new QStandardItem(QString::fromStdString(hold.stockCode)),
                                new QStandardItem(QString::fromStdString(hold.name))});
        }
        page.total = kFilterBenchRows;
        s->trade.setHoldingsAnswer(page);
        s->card = std::make_unique<ZRPositionPanelCard>();
        s->card->resize(992, 672);
        s->card->show();
        s->card->reload();
        QCoreApplication::processEvents();
        s->proxy.setSourceModel(&s->model);
        // Column -1 makes the proxy match the text in any column, code or name.
        s->proxy.setFilterKeyColumn(-1);
        s->proxy.setFilterCaseSensitivity(Qt::CaseInsensitive);
        return s;
    }();
    return *setup;
}

ZROrderSecuritySearchPopup *filterBenchPopup(ZRPositionPanelCard *card)
{
    for (auto *popup : card->view()->findChildren<ZROrderSecuritySearchPopup *>())
        if (popup->isVisible())
            return popup;
    return nullptr;
}

// Alternating keystrokes: typing a digit and deleting it.
void BM_PositionSearchKeystroke(benchmark::State &state)
{
    FilterBenchSetup &s = filterBenchSetup();
    zrbench::PairedRun pair(state, 1);
    bool typing = true;
    for (auto _ : state) {
        const QString text = typing ? QStringLiteral("00") : QStringLiteral("0");
        typing = !typing;
        pair.run([&] { Q_EMIT s.card->view()->searchTextChanged(text); },
                 [&] {
                     s.proxy.setFilterFixedString(text);
                     // The proxy builds its row mapping lazily; asking for the count inside the
                     // timed part makes sure the filtering has been done there.
                     benchmark::DoNotOptimize(s.proxy.rowCount());
                 });
    }
    state.counters["rows"] = double(s.card->view()->rowCount());
}

// A chosen suggestion re-filters the rows; two suggestions in turn.
void BM_PositionFilterChange(benchmark::State &state)
{
    FilterBenchSetup &s = filterBenchSetup();
    // This search has to come first: filterBenchPopup only finds a popup that is already visible,
    // and returns null otherwise.
    Q_EMIT s.card->view()->searchTextChanged(QStringLiteral("007"));
    ZROrderSecuritySearchPopup *popup = filterBenchPopup(s.card.get());
    if (!popup) {
        state.SkipWithError("no suggestion popup");
        return;
    }
    zrbench::PairedRun pair(state, 1);
    bool first = true;
    for (auto _ : state) {
        const QString key = first ? QStringLiteral("hk00700") : QStringLiteral("sh00070");
        // Drops the two-letter market, hk00700 becoming 00700, because the proxy's model has no
        // market column.
        const QString code = key.mid(2);
        first = !first;
        pair.run([&] { Q_EMIT popup->itemChosen(key); },
                 [&] {
                     s.proxy.setFilterFixedString(code);
                     benchmark::DoNotOptimize(s.proxy.rowCount());
                 });
    }
    state.counters["rows"] = double(s.card->view()->rowCount());
}

} // namespace

BENCHMARK(BM_PositionSearchKeystroke)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_PositionFilterChange)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
