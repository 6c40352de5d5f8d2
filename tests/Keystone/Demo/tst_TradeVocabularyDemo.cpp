// The trade-list vocabulary demo: every state is reached offscreen and
// pictured, and its filter buttons filter the sample orders.
#include "Keystone/Demo/ZRTradeVocabularyWindow.h"
#include "ZRStdUI/StdUI/Menu/ZRMenuPopup.h"
#include "ZRStdUI/StdUI/ZRButton.h"
#include "ZRStdUI/StdUI/ZRTableView.h"

#include "ZRDemoTestWalk.h"
#include "common/ZRTestWait.h"

#include <QApplication>
#include <QAbstractItemModel>
#include <QImage>
#include <QSet>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Closes popups from the active one down until Qt reports none. It relies on close() taking each
// popup off Qt's stack, since otherwise the loop would not end.
void closeVocabularyPopups()
{
    while (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
}

} // namespace

TEST(TradeVocabularyDemo, EveryStateIsReachedAndPictured)
{
    const zrtest::OpenedDemo opened = zrtest::openDemo(QStringLiteral("trade-vocabulary"));
    ASSERT_TRUE(opened);
    EXPECT_GE(zrtest::walkDemoStates(opened, true).size(), 8) << "the table and a menu of every filter and status button";
    closeVocabularyPopups();
}

TEST(TradeVocabularyDemo, FilterMenusFilterTheSamples)
{
    ZRTradeVocabularyWindow window;
    window.show();
    // Taken before any filter is set, this count is the baseline for the market filter and for the
    // reset at the end.
    const int all = window.rowCount();
    ASSERT_GT(all, 18) << "one order per status at least";

    window.button(ZRTradeVocabularyWindow::kMarketButton)->click();
    ZRMenuPopup *menu = window.button(ZRTradeVocabularyWindow::kMarketButton)->findChild<ZRMenuPopup *>();
    ASSERT_NE(menu, nullptr);
    // Emitting the signal by hand stands in for a user's pick, so no mouse position inside the
    // menu matters.
    Q_EMIT menu->itemChosen(QStringLiteral("us"));
    const int us = window.rowCount();
    // Both bounds are needed: a filter that did nothing would leave all rows, and one that matched
    // nothing would leave none.
    EXPECT_GT(us, 0);
    EXPECT_LT(us, all);

    ZRListFilters wealth;
    wealth.productTypes = {1};
    window.setFilters(wealth);
    EXPECT_LT(window.rowCount(), us) << "securities orders leave the wealth view";
    // Getting the full count back shows that filtering only hid the samples and that no earlier
    // choice lingers.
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
    // A set, so a currency shared by many rows is tried once. It is filled while no filter has
    // been chosen, before the loop below starts narrowing the rows.
    QSet<QString> currencies;
    for (int row = 0; row < model->rowCount(); ++row) {
        // The cell's data is a map whose "p" entry holds the text compared here. "US" equals its
        // upper-case form and passes, while "us" fails.
        const QString market = model->index(row, 10).data().toMap().value(QStringLiteral("p")).toString();
        EXPECT_EQ(market, market.toUpper()) << "row " << row;
        currencies.insert(model->index(row, 11).data().toMap().value(QStringLiteral("p")).toString());
    }
    ASSERT_FALSE(currencies.isEmpty());
    ZRButton *button = window.button(ZRTradeVocabularyWindow::kCurrencyButton);
    for (const QString &currency : std::as_const(currencies)) {
        // Clears the previous currency's choice, so the label checked below comes from this
        // round's pick.
        window.resetFilters();
        button->click();
        ZRMenuPopup *menu = button->findChild<ZRMenuPopup *>();
        ASSERT_NE(menu, nullptr);
        Q_EMIT menu->itemChosen(currency);
        // The signal is emitted whether or not the menu has such an item, so the proof is the
        // button's label changing to the currency.
        EXPECT_EQ(button->text(), currency) << "the menu offers " << currency.toStdString();
        closeVocabularyPopups();
    }
    window.resetFilters();
}
