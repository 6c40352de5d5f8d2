// The account overview, expanded at 360 px with five currency rows over the
// fake trade service: one paint, then a resize storm of 50 widths, each
// laid out and painted. Anchor: a bare widget of 40 QLabels in a grid
// showing the same texts, updated and painted at the same sizes. The bone
// and flag pools must stop growing after the first pass.
#include "ZRUIKit/Account/ZRAccountOverviewWidget.h"
#include "ZRUIKit/Support/ZRFakeTradeDataService.h"

#include "ZRStdUI/Prefs/ZRTradePreferences.h"

#include "ZRBenchPair.h"
#include "ZRBenchSkinSession.h"

#include <QApplication>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

namespace {

// Only the HKD amount varies between fields; the USD and EUR amounts are the same for each.
ZRCurrencyAmounts overviewBenchAmounts(const char *hkd)
{
    ZRCurrencyAmounts amounts;
    amounts.HKD = hkd;
    amounts.USD = "158000.12";
    amounts.EUR = "140000.00";
    return amounts;
}

// Fills both answers from one set of figures so that they agree, and has to run before the widget
// starts.
void prepareOverviewBenchService(ZRFakeTradeDataService &trade)
{
    ZRAssetsDetail detail;
    detail.accountType = 1;
    detail.subAccountId = "SUB12345678";
    ZRAssetsDetailSummary &s = detail.summary;
    s.totalAssets = overviewBenchAmounts("1234567.89");
    s.stockMarketValue = overviewBenchAmounts("1000000.00");
    s.holdingProfitLoss = overviewBenchAmounts("12345.67");
    s.todayProfitLoss = overviewBenchAmounts("-2345.60");
    s.cashPurchasingPower = overviewBenchAmounts("234567.89");
    s.maxPurchasingPower = overviewBenchAmounts("469135.78");
    s.availableBalance = overviewBenchAmounts("200000.00");
    s.frozenBalance = overviewBenchAmounts("3000.00");
    s.excessLiquidity = overviewBenchAmounts("180000.00");
    s.riskStatus = 2;
    // Five codes give the five currency rows the benchmark checks for before it measures.
    for (const char *code : {"HKD", "USD", "CNH", "EUR", "JPY"}) {
        ZRCashCurrencyItem item;
        item.currency = code;
        item.totalCash = "123456.78";
        item.availableWithdraw = "100000.00";
        item.cashPurchasingPower = "120000.00";
        s.cashCurrencyList.push_back(item);
    }
    trade.setAssetsDetailAnswer(detail);
    ZRAssetSummary summary;
    summary.totalAssets = s.totalAssets;
    summary.stockMarketValue = s.stockMarketValue;
    summary.holdingProfitLoss = s.holdingProfitLoss;
    summary.riskStatus = 2;
    // The three parts add up to the total above: 1134567.89 + 50000.00 + 50000.00 = 1234567.89.
    summary.breakdown.universal.totalAssets = overviewBenchAmounts("1134567.89");
    summary.breakdown.universal.todayProfitLoss = overviewBenchAmounts("+2345.60");
    summary.breakdown.virtualAssets.totalAssets = overviewBenchAmounts("50000.00");
    summary.breakdown.option.totalAssets = overviewBenchAmounts("50000.00");
    trade.setAssetSummaryAnswer(summary);
}

// The 40 texts the expanded overview shows, for the anchor's labels.
QStringList overviewBenchTexts(int round)
{
    QStringList texts;
    // The middle group changes with the round and repeats after seven: for i = 3, round 8 gives
    // 103,457.13 and round 9 gives 103,458.13.
    for (int i = 0; i < 40; ++i)
        texts << QStringLiteral("%1,%2.%3").arg(100 + i).arg(456 + round % 7).arg(10 + i % 90);
    return texts;
}

void BM_AccountOverviewPaintAndResize(benchmark::State &state)
{
    zrbench::SkinSession session;
    ZRServerClientSetting setting;
    setting.costType = kZRTradeCostType1;
    setting.opened = true;
    ZRTradePreferences::applyServerClientSetting(setting);
    // Declared before the widget, so it is destroyed after it.
    ZRFakeTradeDataService trade;
    prepareOverviewBenchService(trade);

    ZRAccountOverviewWidget overview;
    overview.resize(360, 1100);
    overview.start();
    // The hit rectangle depends on the layout, so it is read only after the resize and start().
    const QPoint expand = overview.cardExpandHitRect(ZRAccountOverviewWidget::kUniversal).center();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(expand), QPointF(expand), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&overview, &press);
    // sendEvent() returns once the press is handled, so the result can be checked at once. Without
    // this check a collapsed card would be timed as if it were expanded.
    if (!overview.isCardExpanded(ZRAccountOverviewWidget::kUniversal) || overview.currencyRows().size() != 5) {
        state.SkipWithError("overview not expanded with five currencies");
        return;
    }

    QWidget anchor;
    auto *grid = new QGridLayout(&anchor);
    QList<QLabel *> labels;
    for (int i = 0; i < 40; ++i) {
        auto *label = new QLabel(&anchor);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Three labels to a row: 40 labels fill 13 rows and leave one in the fourteenth.
        grid->addWidget(label, i / 3, i % 3);
        labels.append(label);
    }
    anchor.resize(360, 1100);

    // Wide enough for the widest step of the storm, 579 px.
    QImage image(600, 1100, QImage::Format_ARGB32_Premultiplied);
    int round = 0;
    const auto storm = [&image](QWidget &widget) {
        widget.resize(360, 1100);
        widget.render(&image);
        for (int i = 0; i < 50; ++i) {
            // 37 and 280 share no factor, so the 50 widths all differ and lie between 300 and 579:
            // 300, 337, 374 and so on, wrapping to 316 at i = 8. Each resize therefore changes the
            // size and forces a new layout.
            widget.resize(300 + (i * 37) % 280, 1100);
            widget.render(&image);
        }
    };
    int bonesAfterFirst = -1;
    int flagsAfterFirst = -1;
    // One storm renders 51 times: once at 360 px, then at 50 widths.
    zrbench::PairedRun pair(state, 51);
    for (auto _ : state) {
        // Raised before the pair runs, so both sides work with the same round.
        ++round;
        pair.run(
            [&] {
                // Switching currency each round changes the shown amounts, as the anchor's new
                // texts do on its side.
                overview.setCurrency(round % 2 ? QStringLiteral("USD") : QStringLiteral("HKD"));
                storm(overview);
            },
            [&] {
                const QStringList texts = overviewBenchTexts(round);
                for (int i = 0; i < labels.size(); ++i)
                    labels[i]->setText(texts.at(i));
                storm(anchor);
            });
        // The first pass may fill the pools; its sizes are the baseline, so pool_growth stays 0
        // when later passes only reuse what is there.
        if (bonesAfterFirst < 0) {
            bonesAfterFirst = overview.bonePoolSize();
            flagsAfterFirst = overview.extraFlagPoolSize();
        }
    }
    state.counters["pool_growth"] =
        double(overview.bonePoolSize() - bonesAfterFirst + overview.extraFlagPoolSize() - flagsAfterFirst);
    state.counters["extra_flags"] = overview.extraFlagPoolSize();
    overview.stop();
}

} // namespace

// An iteration runs both sides, so the library's own clock would count the anchor too; manual time
// takes the reported time instead.
BENCHMARK(BM_AccountOverviewPaintAndResize)->UseManualTime()->Unit(benchmark::kMillisecond);
