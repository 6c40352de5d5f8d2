// K-line subscriptions: subscribers counted per series, the series' bars in
// the cache while somebody holds it; the quote settings read at start.
#include "QuoteServiceFixture.h"

#include "ZRCore/Config/IZRConfig.h"

#include <QTemporaryDir>

namespace {

const QString kCode = QStringLiteral("hk00700");

} // namespace

TEST_F(QuoteServiceTest, KlineSeriesLoadOnceAndLeaveWithTheirLastSubscriber)
{
    const quint64 first = service->generateSubscriberId();
    const quint64 second = service->generateSubscriberId();
    const QList<ZRKlineType> types{ZRKlineType::Day, ZRKlineType::Min5};
    service->subscribeKline(first, kCode, types, ZRAdjustType::Forward);
    ASSERT_TRUE(waitAnnounced(QStringLiteral("day"), 1, {kCode}));
    ASSERT_TRUE(waitAnnounced(QStringLiteral("min5"), 1, {kCode}));
    EXPECT_EQ(market.callsTo("/market/v1/kline").size(), 2);
    ASSERT_TRUE(service->getKline(kCode, ZRKlineType::Day, ZRAdjustType::Forward).has_value());

    // A second subscriber reads what the first one's load brought.
    service->subscribeKline(second, kCode, {ZRKlineType::Day}, ZRAdjustType::Forward);
    settle();
    EXPECT_EQ(market.callsTo("/market/v1/kline").size(), 2);

    service->unsubscribeKline(first, kCode, types, ZRAdjustType::Forward);
    EXPECT_TRUE(service->getKline(kCode, ZRKlineType::Day, ZRAdjustType::Forward).has_value());
    EXPECT_FALSE(service->getKline(kCode, ZRKlineType::Min5, ZRAdjustType::Forward).has_value());
    service->unsubscribeKline(second, kCode, {ZRKlineType::Day}, ZRAdjustType::Forward);
    EXPECT_FALSE(service->getKline(kCode, ZRKlineType::Day, ZRAdjustType::Forward).has_value());
    // Unknown subscribers and keys change nothing.
    service->unsubscribeKline(second, kCode, {ZRKlineType::Week}, ZRAdjustType::Forward);
}

TEST_F(QuoteServiceTest, KlineReplyAfterTheLastSubscriberLeftIsDropped)
{
    const quint64 id = service->generateSubscriberId();
    service->subscribeKline(id, kCode, {ZRKlineType::Week}, ZRAdjustType::None);
    service->unsubscribeKline(id, kCode, {ZRKlineType::Week}, ZRAdjustType::None);
    ASSERT_TRUE(waitFor([&] { return market.callsTo("/market/v1/kline").size() == 1; }, kWaitMs));
    // A later request's reply comes after the dropped one.
    bool later = false;
    service->requestUpDown(kCode, [&](bool, int, int, int) { later = true; });
    ASSERT_TRUE(waitFor([&] { return later; }, kWaitMs));
    settle();
    EXPECT_FALSE(service->getKline(kCode, ZRKlineType::Week, ZRAdjustType::None).has_value());
    EXPECT_FALSE(announced(QStringLiteral("week"), 1, {kCode}));
}

TEST_F(QuoteServiceTest, RequestKlineMergesIntoTheCacheWithoutAnnouncing)
{
    std::optional<ZRKlineData> data;
    service->requestKline(kCode, QStringLiteral("no-such-type"), 0, 20,
                          [&](bool ok, const ZRKlineData &d) { if (ok) data = d; }, false, ZRAdjustType::None);
    ASSERT_TRUE(waitFor([&] { return data.has_value(); }, kWaitMs));
    ASSERT_EQ(market.callsTo("/market/v1/kline").size(), 1);
    EXPECT_EQ(market.callsTo("/market/v1/kline").first().params.value(QStringLiteral("ktype")).toString(),
              QStringLiteral("day"));
    const auto cached = service->getKline(kCode, ZRKlineType::Day, ZRAdjustType::None);
    ASSERT_TRUE(cached.has_value());
    EXPECT_EQ(cached->list.size(), data->list.size());
    settle();
    EXPECT_FALSE(announced(QStringLiteral("day"), 1, {kCode}));
}

// Values below their floors give way to the defaults; both keys are written back.
TEST_F(QuoteServiceTest, QuoteSettingsAreWrittenBack)
{
    service.reset();
    QTemporaryDir dir;
    ASSERT_TRUE(IZRConfig::init(dir.path().toStdString()));
    IZRConfig::setInt("quote", "kline_quote_min_interval_ms", -5);
    IZRConfig::setInt("quote", "kline_fallback_interval_ms", 0);
    service = std::make_unique<ZRQuoteDataService>();
    EXPECT_EQ(IZRConfig::getInt("quote", "kline_quote_min_interval_ms", 99), 0);
    EXPECT_EQ(IZRConfig::getInt("quote", "kline_fallback_interval_ms", 99), 3000);
    service.reset();
    IZRConfig::setInt("quote", "kline_quote_min_interval_ms", 250);
    service = std::make_unique<ZRQuoteDataService>();
    EXPECT_EQ(IZRConfig::getInt("quote", "kline_quote_min_interval_ms", 99), 250);
    IZRConfig::unInit();
}
