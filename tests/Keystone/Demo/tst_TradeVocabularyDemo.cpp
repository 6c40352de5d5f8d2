// The trade-list vocabulary demo: every state is reached offscreen and
// pictured, and its filter buttons filter the sample orders.
#include "Keystone/Demo/ZRDemo.h"
#include "Keystone/Demo/ZRDemoCatalog.h"
#include "Keystone/Demo/ZRTradeVocabularyWindow.h"
#include "ZRStdUI/StdUI/Menu/ZRMenuPopup.h"
#include "ZRStdUI/StdUI/ZRButton.h"
#include "ZRStdUI/StdUI/ZRTableView.h"

#include "common/ZRTestWait.h"

#include <QApplication>
#include <QAbstractItemModel>
#include <QImage>
#include <QSet>

#include <gtest/gtest.h>

#include <memory>

namespace {

void closeVocabularyPopups()
{
    while (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
}

} // namespace

TEST(TradeVocabularyDemo, EveryStateIsReachedAndPictured)
{
    std::unique_ptr<ZRDemo> demo = zrCreateDemo(QStringLiteral("trade-vocabulary"));
    ASSERT_NE(demo, nullptr);
    std::unique_ptr<QWidget> window(demo->createWindow({}));
    ASSERT_NE(window, nullptr);
    window->show();
    const QList<ZRDemo::State> states = demo->states();
    EXPECT_GE(states.size(), 8) << "the table and a menu of every filter and status button";
    for (const ZRDemo::State &state : states) {
        ASSERT_TRUE(state.enter && state.reached && state.capture) << state.name.toStdString();
        state.enter();
        EXPECT_TRUE(waitUntil(state.reached, 5000)) << state.name.toStdString();
        EXPECT_EQ(state.capture().size(), window->size()) << state.name.toStdString();
    }
    closeVocabularyPopups();
}

TEST(TradeVocabularyDemo, FilterMenusFilterTheSamples)
{
    ZRTradeVocabularyWindow window;
    window.show();
    const int all = window.rowCount();
    ASSERT_GT(all, 18) << "one order per status at least";

    window.button(ZRTradeVocabularyWindow::kMarketButton)->click();
    ZRMenuPopup *menu = window.button(ZRTradeVocabularyWindow::kMarketButton)->findChild<ZRMenuPopup *>();
    ASSERT_NE(menu, nullptr);
    Q_EMIT menu->itemChosen(QStringLiteral("us"));
    const int us = window.rowCount();
    EXPECT_GT(us, 0);
    EXPECT_LT(us, all);

    ZRListFilters wealth;
    wealth.productTypes = {1};
    window.setFilters(wealth);
    EXPECT_LT(window.rowCount(), us) << "securities orders leave the wealth view";
    window.resetFilters();
    EXPECT_EQ(window.rowCount(), all);
    closeVocabularyPopups();
}

// The samples speak the lists' vocabulary: a market reads as one code
// whatever case the gateway sends it in, and every currency a row shows is
// one the currency menu offers.
TEST(TradeVocabularyDemo, MarketsAndCurrenciesReadOneWay)
{
    ZRTradeVocabularyWindow window;
    window.show();
    auto *table = window.findChild<ZRTableView *>();
    ASSERT_NE(table, nullptr);
    const QAbstractItemModel *model = table->model();
    QSet<QString> currencies;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QString market = model->index(row, 10).data().toMap().value(QStringLiteral("p")).toString();
        EXPECT_EQ(market, market.toUpper()) << "row " << row;
        currencies.insert(model->index(row, 11).data().toMap().value(QStringLiteral("p")).toString());
    }
    ASSERT_FALSE(currencies.isEmpty());
    ZRButton *button = window.button(ZRTradeVocabularyWindow::kCurrencyButton);
    for (const QString &currency : std::as_const(currencies)) {
        window.resetFilters();
        button->click();
        ZRMenuPopup *menu = button->findChild<ZRMenuPopup *>();
        ASSERT_NE(menu, nullptr);
        Q_EMIT menu->itemChosen(currency);
        EXPECT_EQ(button->text(), currency) << "the menu offers " << currency.toStdString();
        closeVocabularyPopups();
    }
    window.resetFilters();
}
