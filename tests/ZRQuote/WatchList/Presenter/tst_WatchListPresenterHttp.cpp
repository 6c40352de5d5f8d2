// The card as the client runs it: the presenter over the real store and quote
// service against the platform's market API, its log lines captured.
#include "../../../ZRCore/Network/HttpTestFixture.h"
#include "common/ZRTestLogCapture.h"
#include "platform/Market/ZRTestMarketService.h"
#include "platform/Market/ZRTestWatchLists.h"

#include "ZRBaseBiz/Config/ZRServerConfig.h"
#include "ZRBizData/Quote/Service/ZRQuoteDataService.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Message/ZRMessageBody.h"
#include "ZRCore/Message/ZRMessageIds.h"
#include "ZRCore/Post/ZRPost.h"
#include "ZRQuote/WatchList/Format/ZRWatchListFormat.h"
#include "ZRQuote/WatchList/Page/ZRWatchListPage.h"
#include "ZRQuote/WatchList/Presenter/ZRWatchListPresenter.h"
#include "ZRQuote/WatchList/Store/ZRWatchListStore.h"
#include "ZRQuote/WatchList/Table/ZRWatchListTable.h"
#include "ZRQuote/WatchList/Widget/ZRWatchListWidget.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QSet>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

constexpr int kPresenterHttpWaitMs = 30000;

class WatchListPresenterHttpTest : public HttpTest
{
protected:
    void SetUp() override
    {
        HttpTest::SetUp();
        ZRPost::postInit();
        ZRWatchListStore::instance().stopSync();
        market.setWatchList(1, ZRTestWatchLists::demoGroups());
        market.attach(server);
        const std::string base = server.url("").toStdString();
        ASSERT_TRUE(ZRServerConfig::instance().setCustomBaseUrls(base, base, base, base, base));
        service = std::make_unique<ZRQuoteDataService>();
        widget.resize(1000, 700);
        widget.show();
    }

    void TearDown() override
    {
        presenter.reset();
        ZRWatchListStore::instance().stopSync();
        service.reset();
        HttpTest::TearDown();
    }

    ZRWatchListPage *page() const { return widget.page(ZRWatchListWidget::Feature::kWatchList); }
    const QList<ZRWatchListRowSnapshot> &rows() const { return page()->table()->rows(); }
    const ZRWatchListRowSnapshot *row(const QString &code) const
    {
        const auto found = std::find_if(rows().cbegin(), rows().cend(),
                                        [&code](const ZRWatchListRowSnapshot &r) { return r.code == code; });
        return found == rows().cend() ? nullptr : &*found;
    }
    // The Hong Kong and US codes of the list: the card admits no A-shares.
    static int admittedCount()
    {
        const QJsonArray groups = QJsonDocument::fromJson(ZRTestWatchLists::demoGroups().toUtf8()).array();
        for (const QJsonValue &group : groups) {
            if (group.toObject().value(QLatin1String("group_id")).toInt() != 0)
                continue;
            const QJsonArray stocks = group.toObject().value(QLatin1String("stocks")).toArray();
            return int(std::count_if(stocks.begin(), stocks.end(), [](const QJsonValue &stock) {
                const QString symbol = stock.toObject().value(QLatin1String("symbol")).toString();
                return symbol.startsWith(QLatin1String("hk")) || symbol.startsWith(QLatin1String("us"));
            }));
        }
        return 0;
    }

    ZRTestMarketService market;
    std::unique_ptr<ZRQuoteDataService> service;
    ZRWatchListWidget widget;
    std::unique_ptr<ZRWatchListPresenter> presenter;
};

} // namespace

TEST_F(WatchListPresenterHttpTest, AFailedFirstLoadRetriesIntoThePlatformsRows)
{
    ZRTestLogCapture log;
    market.failNext("/mystock/v1/watchlist", ZRTestMarketService::Failure::RpcError, 500,
                    QStringLiteral("service busy"));
    presenter = std::make_unique<ZRWatchListPresenter>(&widget);
    ZRWatchListStore::instance().startSync();
    presenter->activate();
    IZRMessageDispatch::sendSync(kZRMsg_LoginReady, std::make_shared<ZRMessageBody>());

    ASSERT_TRUE(waitFor([&] { return page()->isFailed(); }, kPresenterHttpWaitMs)) << log.dump();
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_TRUE(log.contains("[watchlist-load] group sync failed")) << log.dump();

    // The push channel coming back retries as the button would.
    IZRMessageDispatch::sendSync(kZRMsg_PushConnected, std::make_shared<ZRMessageBody>());
    EXPECT_TRUE(log.contains("[watchlist-load] push channel back: retrying the failed load")) << log.dump();
    EXPECT_TRUE(log.contains("[watchlist-load] retry requested (groupsReady=false)")) << log.dump();
    EXPECT_FALSE(page()->isFailed());
    const int listed = admittedCount();
    ASSERT_GE(listed, 30);
    // Rows may take prices from the service's cache before the first screen's
    // own answer is logged; both must come.
    ASSERT_TRUE(waitFor(
        [&] {
            return rows().size() == listed
                   && std::all_of(rows().cbegin(), rows().cend(),
                                  [](const ZRWatchListRowSnapshot &r) { return !r.priceText.isEmpty(); })
                   && log.contains("[watchlist-row] http fill received=");
        },
        kPresenterHttpWaitMs))
        << log.dump();
    EXPECT_FALSE(page()->isFailed());
    EXPECT_FALSE(page()->isLoading());

    // The rows a trader meets in the platform's list.
    const ZRWatchListRowSnapshot *suspended = row(ZRTestWatchLists::suspendedCode());
    ASSERT_TRUE(suspended);
    EXPECT_EQ(suspended->priceText, QStringLiteral("--"));
    const ZRWatchListRowSnapshot *index = row(QStringLiteral("hk800000"));
    ASSERT_TRUE(index);
    EXPECT_FALSE(index->tradable);
    // An index has no turnover rate or market value: "--", never "0".
    ASSERT_EQ(index->metricTexts.size(), kZRWatchListMetricCount);
    EXPECT_EQ(index->metricTexts.at(7), QStringLiteral("--"));
    EXPECT_EQ(index->metricTexts.at(8), QStringLiteral("--"));
    const ZRWatchListRowSnapshot *delayed = row(QStringLiteral("hk02800"));
    ASSERT_TRUE(delayed);
    EXPECT_EQ(delayed->status, 2);
    // The fund's market value is its asset size; it has no P/E.
    ASSERT_EQ(delayed->metricTexts.size(), kZRWatchListMetricCount);
    EXPECT_NE(delayed->metricTexts.at(8), QStringLiteral("--"));
    EXPECT_NE(delayed->metricTexts.at(8), QStringLiteral("0"));
    EXPECT_EQ(delayed->metricTexts.at(11), QStringLiteral("--"));
    EXPECT_EQ(rows().first().code, QStringLiteral("hk00700")); // pinned
    EXPECT_TRUE(row(QStringLiteral("hk00700"))->tradable);
}

// A group change the server refuses: its words come up as a tooltip, shown
// as written even when they look like markup.
TEST_F(WatchListPresenterHttpTest, ARefusedSaveShowsTheServersWordsAsWritten)
{
    presenter = std::make_unique<ZRWatchListPresenter>(&widget);
    ZRWatchListStore::instance().startSync();
    presenter->activate();
    IZRMessageDispatch::sendSync(kZRMsg_LoginReady, std::make_shared<ZRMessageBody>());
    ASSERT_TRUE(waitFor([&] { return row(QStringLiteral("hk00700")) != nullptr; }, kPresenterHttpWaitMs));

    const QString words = QStringLiteral("<b>group</b> full & <i>locked</i>");
    market.failNext("/mystock/v1/watchlist/upd", ZRTestMarketService::Failure::RpcError, 500, words);
    Q_EMIT page()->table()->groupToggledRequested(QStringLiteral("hk00700"), 21, false);
    // What the tooltip's label shows a reader.
    const auto shown = [] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            const auto *label = qobject_cast<QLabel *>(top);
            if (!label || !label->isVisible() || label->objectName() != QLatin1String("qtooltip_label"))
                continue;
            if (!Qt::mightBeRichText(label->text()))
                return label->text();
            QTextDocument document;
            document.setHtml(label->text());
            return document.toPlainText();
        }
        return QString();
    };
    ASSERT_TRUE(waitFor([&] { return !shown().isEmpty(); }, kPresenterHttpWaitMs));
    EXPECT_TRUE(shown().contains(words)) << shown().toStdString();
}

// The watch-list page's split layout draws each row's day so far around its
// previous close, from the platform's day minutes; the compact list beside a
// chart asks for none.
TEST_F(WatchListPresenterHttpTest, SparklinesFollowTheDayWhereTheListShowsThem)
{
    presenter = std::make_unique<ZRWatchListPresenter>(&widget);
    ZRWatchListStore::instance().startSync();
    presenter->activate();
    IZRMessageDispatch::sendSync(kZRMsg_LoginReady, std::make_shared<ZRMessageBody>());
    ASSERT_TRUE(waitFor([&] { return row(QStringLiteral("hk00700")) && !row(QStringLiteral("hk00700"))->priceText.isEmpty(); },
                        kPresenterHttpWaitMs));
    EXPECT_TRUE(market.callsTo("/market/v1/day_min").isEmpty());
    EXPECT_TRUE(row(QStringLiteral("hk00700"))->sparkSeries.isEmpty());

    widget.setColumnLayout(1);
    presenter->onQuoteTick();
    ASSERT_TRUE(waitFor(
        [&] {
            const ZRWatchListRowSnapshot *r = row(QStringLiteral("hk00700"));
            return r && r->sparkSeries.size() > 1 && r->sparkBase > 0;
        },
        kPresenterHttpWaitMs));
    const ZRWatchListRowSnapshot *tencent = row(QStringLiteral("hk00700"));
    // Around the previous close, as prices in currency units.
    const auto [low, high] = std::minmax_element(tencent->sparkSeries.cbegin(), tencent->sparkSeries.cend());
    EXPECT_GT(*low, tencent->sparkBase * 0.5);
    EXPECT_LT(*high, tencent->sparkBase * 1.5);
    const auto asked = market.callsTo("/market/v1/day_min");
    EXPECT_TRUE(std::any_of(asked.cbegin(), asked.cend(),
                            [](const auto &call) { return call.query.contains("code=hk00700"); }));
    // Asked once a minute at most: more ticks ask nothing new.
    const qsizetype calls = market.callsTo("/market/v1/day_min").size();
    presenter->onQuoteTick();
    presenter->onQuoteTick();
    EXPECT_EQ(market.callsTo("/market/v1/day_min").size(), calls);

    // The delisted row ("--" and its status) draws no day, nor is its day
    // asked for: every other row's is, in the list's order.
    const ZRWatchListRowSnapshot *delisted = row(QStringLiteral("hk08083"));
    ASSERT_NE(delisted, nullptr);
    EXPECT_EQ(delisted->priceText, QStringLiteral("--"));
    const auto askedCodes = [this] {
        QSet<QString> codes;
        for (const auto &call : market.callsTo("/market/v1/day_min"))
            codes.insert(call.params.value(QStringLiteral("code")).toString());
        return codes;
    };
    // The two rows after it in the list.
    ASSERT_TRUE(waitFor(
        [&] {
            const QSet<QString> codes = askedCodes();
            return codes.contains(QStringLiteral("hk02800")) && codes.contains(QStringLiteral("hk800000"));
        },
        kPresenterHttpWaitMs));
    EXPECT_FALSE(askedCodes().contains(QStringLiteral("hk08083")));
    EXPECT_TRUE(row(QStringLiteral("hk08083"))->sparkSeries.isEmpty());
}
