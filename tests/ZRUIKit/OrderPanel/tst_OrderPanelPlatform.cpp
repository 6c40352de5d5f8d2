// The ticket over the local platform: alice logged in, the real quote and
// trade data services on the platform's market API and trade gateway.
#include "../../ZRBizData/Trade/Support/ZRTradeTestEnv.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/Order/ZRDecimal.h"
#include "ZRBizData/Order/ZRPriceSpread.h"
#include "ZRBizData/Quote/Service/ZRQuoteDataService.h"
#include "ZRBizData/Trade/Service/ZRTradeDataService.h"
#include "ZRUIKit/List/ZRTradeListSupport.h"
#include "ZRUIKit/Order/ZROrderPanelSupport.h"
#include "ZRUIKit/Order/ZROrderPanelView.h"
#include "ZRUIKit/Order/ZROrderPanelWidget.h"
#include "ZRUIKit/Order/ZROrderPreviewView.h"
#include "ZRUIKit/Support/ZRFakeUserDataService.h"
#include "platform/Market/ZRTestMarketData.h"
#include "platform/Market/ZRTestMarketService.h"

#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Runs the real ticket widget against a local server and compares what it shows with values worked
// out from the same market data and brokerage. SetUp puts the market service on the server, builds
// the quote and trade services, and creates the panel last; TearDown goes the other way round.
// Each test starts the panel, gives it a code and then waits, because quotes, funds and fees
// arrive through the event loop some time after the call. Expected figures are computed rather
// than typed in, so they follow the generated data.
class OrderPanelPlatform : public ZRTradeTestEnv
{
protected:
    void SetUp() override
    {
        ZRTradeTestEnv::SetUp();
        IZRLang::init(std::string(ZR_BIN_DIR) + "/Languages");
        IZRLang::switchLanguage(kZRLangEn);
        market.attach(server);
        quotes = std::make_unique<ZRQuoteDataService>();
        trade = std::make_unique<ZRTradeDataService>(userInfo);
        trade->onLogin();
        // The accounts and user id that the ticket reads come from this fake, so it is filled with
        // the same user the trade service was built for.
        user.info() = *userInfo;
        host = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(host.get());
        panel = new ZROrderPanelWidget(host.get());
        layout->addWidget(panel);
        host->show();
    }
    void TearDown() override
    {
        // The panel is a child of the host, so this deletes the ticket while the services it uses
        // still exist. The panel pointer is not to be used after this.
        host.reset();
        trade.reset();
        quotes.reset();
        IZRLang::unInit();
        ZRTradeTestEnv::TearDown();
    }
    // Reads the text as a Qt property, so the label's class need not be known. A missing label
    // gives an empty string, which differs from "--": a wait for "--" to go away would end at once
    // and the comparison after it would fail.
    QString funds(const char *name) const
    {
        const QWidget *label = panel->findChild<QWidget *>(QLatin1String(name));
        return label ? label->property("text").toString() : QString();
    }

    ZRTestMarketService market;
    ZRFakeUserDataService user;
    std::unique_ptr<ZRQuoteDataService> quotes;
    std::unique_ptr<ZRTradeDataService> trade;
    std::unique_ptr<QWidget> host;
    ZROrderPanelWidget *panel = nullptr;
};

TEST_F(OrderPanelPlatform, FollowsTencentFromItsQuoteToItsFunds)
{
    const QJsonObject generated = ZRTestMarketData().quote("hk00700");
    // The quote carries an integer and a power of ten: 385200 with power 3 reads "385.200".
    const QString quotePrice =
        zrScaledPriceText(generated.value("price").toInteger(), generated.value("power").toInt());
    // The form is seeded with the quote's price moved down to a valid price step, so the expected
    // text goes through the same rule.
    const QString seeded = QString::fromStdString(ZRPriceSpread::alignDown("hk", 0, quotePrice.toStdString(), {}));
    // The cash account's buying power is its cash.
    gateway.withBrokerage([](ZRTestBrokerage &b) { b.portfolio(kUin).setCash("HKD", "500000.00"); });

    panel->start();
    panel->followCode("hk00700");
    auto *view = panel->findChild<ZROrderPanelView *>();
    ASSERT_TRUE(waitFor([&] { return !view->priceText().isEmpty(); }));
    EXPECT_EQ(view->priceText(), seeded);
    EXPECT_EQ(view->quantityText(), "100");

    ASSERT_TRUE(waitFor([&] { return callCount("/trade/v6/BidAskInfo") > 0; }));
    const QJsonObject asked = gateway.calls("/trade/v6/BidAskInfo").front().params;
    EXPECT_EQ(asked.value("stockCode").toString(), "00700");
    EXPECT_EQ(asked.value("marketCode").toString(), "hk");
    // The test chose no order type; the ticket settled on this one for the hk code.
    EXPECT_EQ(asked.value("orderType").toInt(), 4);
    // Asked once the first quote filled the form.
    EXPECT_EQ(asked.value("price").toString(), seeded);
    EXPECT_EQ(asked.value("quantity").toString(), "100");
    EXPECT_EQ(asked.value("applyAccountId").toString(), "S-alice-01");
    EXPECT_FALSE(asked.contains("orderId"));

    // The account's cash at that price, in whole lots.
    const qint64 lots = qint64(500000.0 / seeded.toDouble()) / 100 * 100;
    // The count is in shares, cut to a multiple of 100: at a price of 385.2 the cash would buy
    // 1298 shares, which becomes 1200.
    const std::string cash = ZRTradeListSupport::formatQuantity(std::to_string(lots));
    // The call count above shows only that the question was sent. The label reads "--" until the
    // answer has been shown.
    ASSERT_TRUE(waitFor([&] { return funds("zrOrderPanelCashBuyText") != "--"; }));
    EXPECT_EQ(funds("zrOrderPanelCashBuyText"), QString::fromStdString(cash));
    EXPECT_EQ(funds("zrOrderPanelPositionSellText"), "0");
    EXPECT_TRUE(view->amountText().endsWith(" HKD"));
}

// The platform's coupon for US orders is a commission rebate: the preview
// strikes the commission, and the estimated total is what the rows charged
// add up to.
TEST_F(OrderPanelPlatform, TheEstimatedTotalLeavesOutTheStruckCommission)
{
    panel->start();
    panel->followCode("usAAPL");
    auto *view = panel->findChild<ZROrderPanelView *>();
    // An order without a quantity gives no preview context, so both fields must be filled before
    // the preview is opened.
    ASSERT_TRUE(waitFor([&] { return !view->priceText().isEmpty() && !view->quantityText().isEmpty(); }));
    Q_EMIT view->sideEntryFirstClicked();
    // Looked up under the host, because the popup belongs to the ticket's window and not to the
    // panel.
    auto *preview = host->findChild<ZROrderPreviewView *>();
    ASSERT_TRUE(preview);
    ASSERT_TRUE(waitFor([&] {
        return preview->requestState() == ZROrderPreviewView::Content && preview->estimatedValue() != "--";
    }));
    EXPECT_GE(callCount("/trade/v5/OrderFillPreview"), 1);
    const QList<ZROrderPreviewView::FeeRow> rows = preview->feeRows();
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_TRUE(rows.first().strikeOut) << "the rebated commission";
    ZRDecimal charged = ZRDecimal::parse("0");
    for (const ZROrderPreviewView::FeeRow &row : rows) {
        // Checked before the cut: chopped(4) removes exactly " USD", so "1.99 USD" becomes "1.99".
        // A row still reading "--" stops the test here.
        ASSERT_TRUE(row.value.endsWith(" USD")) << row.value.toStdString();
        if (!row.strikeOut)
            charged = ZRDecimal::add(charged, ZRDecimal::parse(row.value.chopped(4).toStdString()));
    }
    const QString estimated = preview->estimatedValue();
    ASSERT_TRUE(estimated.endsWith(" USD"));
    // Both sides are compared as decimal values, not as texts or doubles, so neither trailing
    // zeros nor binary rounding can decide the result.
    EXPECT_EQ(ZRDecimal::compare(ZRDecimal::parse(estimated.chopped(4).toStdString()), charged), 0)
        << estimated.toStdString() << " for rows charging " << ZRDecimal::format(charged);
}

TEST_F(OrderPanelPlatform, TheDelayedTrackerFundIsPolled)
{
    // The poll depends on the code being a delayed one. If the test data changed, this would say
    // so before the timer checks fail.
    ASSERT_TRUE(ZRTestMarketData::delayedCodes().contains("hk02800"));
    panel->start();
    panel->followCode("hk02800");
    auto *view = panel->findChild<ZROrderPanelView *>();
    ASSERT_TRUE(waitFor([&] { return !view->priceText().isEmpty(); }));
    auto *poll = panel->findChild<QTimer *>(QStringLiteral("zrOrderPanelQuotePollTimer"));
    ASSERT_TRUE(poll && poll->isActive());
    EXPECT_EQ(poll->interval(), 3000);

    // One period, shortened: the quote is fetched again, forced past the cache.
    const auto fetched = [this] { return market.callsTo("/market/v1/secu/quote").size(); };
    // The quote may have been fetched several times by now, so only growth from this count shows
    // that a poll has fetched it.
    const qsizetype before = fetched();
    // start(10) also replaces the interval, which is why the 3000 ms are checked first.
    poll->start(10);
    ASSERT_TRUE(waitFor([&] { return fetched() > before; }));
    // Left running, the 10 ms timer would go on sending requests while the test is torn down.
    poll->stop();
}

} // namespace
