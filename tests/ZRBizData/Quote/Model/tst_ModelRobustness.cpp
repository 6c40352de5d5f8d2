// Every reader over mangled replies: wrong types, huge numbers, deep nesting,
// missing objects. Each must give a value and never crash.
#include "ModelFixtures.h"
#include "ZRBizData/ModelSupport/ZRModelMangling.h"

#include "ZRBizData/Quote/Model/ZRActionDot.h"
#include "ZRBizData/Quote/Model/ZRActionReminderItem.h"
#include "ZRBizData/Quote/Model/ZRBrokerHold.h"
#include "ZRBizData/Quote/Model/ZRBrokerNameItem.h"
#include "ZRBizData/Quote/Model/ZRCapDist.h"
#include "ZRBizData/Quote/Model/ZRCapitalFlow.h"
#include "ZRBizData/Quote/Model/ZRChipDist.h"
#include "ZRBizData/Quote/Model/ZRGroupQuote.h"
#include "ZRBizData/Quote/Model/ZRHolidayItem.h"
#include "ZRBizData/Quote/Model/ZRMergeQuoteFields.h"
#include "ZRBizData/Quote/Model/ZRTradeDetail.h"
#include "ZRBizData/Quote/Model/ZRTradestats.h"

#include "ZRBizData/Quote/Model/ZRBriefQuote.h"
#include "ZRBizData/Quote/Model/ZRCryptoExt.h"
#include "ZRBizData/Quote/Model/ZRForexPriceItem.h"
#include "ZRBizData/Quote/Model/ZRFundExt.h"
#include "ZRBizData/Quote/Model/ZRMarginRank.h"
#include "ZRBizData/Quote/Model/ZRMarketStatus.h"
#include "ZRBizData/Quote/Model/ZROptionExt.h"
#include "ZRBizData/Quote/Model/ZRQuoteLabel.h"
#include "ZRBizData/Quote/Model/ZRQuoteLinks.h"
#include "ZRBizData/Quote/Model/ZRQuoteSessionSlice.h"
#include "ZRBizData/Quote/Model/ZRQuoteTick.h"
#include "ZRBizData/Quote/Model/ZRScAccFlow.h"
#include "ZRBizData/Quote/Model/ZRScCapflow.h"
#include "ZRBizData/Quote/Model/ZRScQuota.h"
#include "ZRBizData/Quote/Model/ZRScTurnover.h"
#include "ZRBizData/Quote/Model/ZRShortCostItem.h"
#include "ZRBizData/Quote/Model/ZRShortPosition.h"
#include "ZRBizData/Quote/Model/ZRShortRatioItem.h"
#include "ZRBizData/Quote/Model/ZRSpreadItem.h"
#include "ZRBizData/Quote/Model/ZRTradeCountRank.h"
#include "ZRBizData/Quote/Model/ZRWarrantBasic.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <limits>

namespace {

// Runs every model reader over one object and renders every inspection text;
// returns how many texts came out non-empty, so nothing is optimised away.
int readEverything(const QJsonObject &o)
{
    // All models get the same object, whether or not its keys suit them, and must fall back to
    // defaults for what they do not find. Some entries give one number or field instead of a
    // display text. Text made by QString::number is never empty, so the count is above zero
    // whenever all readers return; what the callers really find out is that none of them crashed.
    // One entry first merges the object with one whose price is null, so merged input is read too.
    // A new model is covered by the tests below once it has an entry here.
    const QString texts[] = {
        ZRQuoteTick::fromJson(QStringLiteral("code"), o).toDisplayString(),
        ZRBriefQuote::fromJson(o, QStringLiteral("code")).toDisplayString(),
        ZRSessionQuote::fromJson(o).toDisplayString(QString()),
        ZRStockExt::fromJson(o).toDisplayString(),
        ZRQuoteLabel::fromJson(o).toDisplayString(),
        ZRQuoteLinks::fromJson(o).target,
        ZRQuoteSessionSlice::fromJson(o).prepost.toDisplayString(QStringLiteral("slice")),
        ZRMarketStatus::fromJson(o).toDisplayString(),
        ZRScQuota::fromJson(o).toDisplayString(),
        ZRScTurnover::fromJson(o).toDisplayString(),
        ZRScCapflow::fromJson(o).toDisplayString(),
        ZRScAccFlow::fromJson(o).toDisplayString(),
        ZRStockConnectData::fromJson(o).toDisplayString(),
        ZRShortRatioItem::fromJson(o).toDisplayString(),
        ZRShortCostItem::fromJson(o).toDisplayString(),
        ZRShortPosition::fromJson(o).toDisplayString(),
        ZRMarginData::fromJson(o).toDisplayString(),
        ZRMarginRank::fromJson(o).toDisplayString(),
        ZRCasData::fromJson(o).toDisplayString(),
        ZRTradeCountRank::fromJson(o).toDisplayString(),
        ZRCrossMarketRankData::fromJson(o).toDisplayString(),
        ZRPrePostRankData::fromJson(o).toDisplayString(),
        QString::number(ZRUpDownElement::fromJson(o).count),
        QString::number(ZRSpreadItem::fromJson(o).value),
        ZROptionExt::fromJson(o).toDisplayString(),
        ZRWarrantExt::fromJson(o).toDisplayString(),
        ZRWarrantBasic::fromJson(o).toDisplayString(),
        ZRFundExt::fromJson(o).toDisplayString(),
        ZRCryptoExt::fromJson(o).toDisplayString(),
        ZRForexPriceItem::fromJson(o).toDisplayString(),
        QString::number(ZRScQuotaItem::fromJson(o).limit),
        QString::number(ZRScCapflowItem::fromJson(o).flowed),
        QString::number(ZRScAccFlowItem::fromJson(o).day60),
        ZRGroupQuote::fromJson(o, QStringLiteral("code")).toDisplayString(),
        ZRQuoteTick::fromJson(QStringLiteral("code"), zrMergeQuoteFields(o, QJsonObject{{QStringLiteral("price"), QJsonValue()}}))
            .toDisplayString(),
        ZROrderbook::fromJson(o, QStringLiteral("code")).toDisplayString(),
        ZROptOrderBook::fromJson(o).toDisplayString(),
        ZROrderbookItem::fromJson(o).toDisplayString(),
        ZRBrokerQueue::fromJson(o, QStringLiteral("code")).toDisplayString(),
        ZRBrokerItem::fromJson(o).toDisplayString(),
        ZRBrokerNameItem::fromJson(o).id,
        ZRBrokerHold::fromJson(o).toDisplayString(),
        ZRTradeDetail::fromJson(o, QStringLiteral("code")).toDisplayString(),
        ZRTradestats::fromJson(o).toDisplayString(),
        ZRCapDist::fromJson(o).toDisplayString(),
        ZRCapitalFlow::fromJson(o).toDisplayString(),
        ZRChipDist::fromJson(o).toDisplayString(),
        QString::number(ZRChipDistItem::fromJson(o).dist.size()),
        ZRActionDot::fromJson(o).toDisplayString(),
        ZRActionReminderItem::fromJson(o).toDisplayString(),
        ZRIPOCalendar::fromJson(o).toDisplayString(),
        ZRHolidayItem::fromJson(o).toDisplayString(),
    };
    int nonEmpty = 0;
    for (const QString &t : texts)
        nonEmpty += t.isEmpty() ? 0 : 1;
    return nonEmpty;
}

// Hands readEverything to the shared walk over a JSON value. The parameter is a QJsonValue, to
// which the objects passed in by the test below convert implicitly.
int readRecursively(const QJsonValue &value)
{
    return zrmangle::readRecursively(value, readEverything);
}

} // namespace

TEST(ModelRobustness, MangledFiles)
{
    const auto files = zrmangle::corpus();
    // With too few files the loop would pass after reading little or nothing, so at least eight
    // are required before it starts.
    ASSERT_GE(files.size(), 8);
    for (const auto &[name, o] : files)
        EXPECT_GT(readRecursively(o), 0) << name.toStdString();
}

// The other broad tests ask only that reading survives; this one fixes the exact values that bad
// input must turn into.
TEST(ModelRobustness, MangledValuesTakeDefaults)
{
    // Each field checked on this tick must end at its type's default: empty text, 0 or false.
    const ZRQuoteTick w = ZRQuoteTick::fromJson(QStringLiteral("c"), loadFixture(QStringLiteral("mangled/wrong_types.json")));
    EXPECT_TRUE(w.name.isEmpty());
    EXPECT_EQ(w.first, 0);
    EXPECT_EQ(w.price, 0);
    EXPECT_EQ(w.listDate, 0);
    EXPECT_DOUBLE_EQ(w.chgPct, 0.0);
    EXPECT_FALSE(w.favorited);
    EXPECT_FALSE(w.tradable);
    EXPECT_EQ(w.prepost.price, 0);
    // The operators test presence, not content. No extension may be engaged, or callers would take
    // a mistyped one for a real one filled with defaults.
    EXPECT_FALSE(w.stockExt || w.warrantExt || w.optionData || w.fundData || w.cryptoData);
    const ZRMarketStatus ws = ZRMarketStatus::fromJson(loadFixture(QStringLiteral("mangled/wrong_types.json")));
    EXPECT_EQ(ws.newSession, 0);
    EXPECT_EQ(ws.qtTime, 0);
    EXPECT_TRUE(ws.desc.isEmpty());

    const QJsonObject huge = loadFixture(QStringLiteral("mangled/huge_numbers.json"));
    // Oversized input ends in two ways. price, chgVal and qtTime stick at the ends of the qint64
    // range, while the fields read as strict integers, such as first, drop to 0.
    const ZRQuoteTick h = ZRQuoteTick::fromJson(QStringLiteral("c"), huge);
    EXPECT_EQ(h.price, std::numeric_limits<qint64>::max());
    EXPECT_EQ(h.chgVal, std::numeric_limits<qint64>::min());
    EXPECT_EQ(h.first, 0);  // no integer
    EXPECT_EQ(h.power, 0);
    EXPECT_EQ(h.third, 0);  // not a whole number
    EXPECT_FALSE(h.tradable); // 1e100 lies outside the int32 range
    EXPECT_EQ(h.qtTime, std::numeric_limits<qint64>::max());
    EXPECT_EQ(h.prepost.type, 0);
    EXPECT_FALSE(h.warrantExt.has_value());

    const ZRQuoteTick m = ZRQuoteTick::fromJson(QStringLiteral("c"), loadFixture(QStringLiteral("mangled/missing_objects.json")));
    // These two must be ASSERTs: the checks below go through the optionals with ->, which is
    // undefined when they are empty.
    ASSERT_TRUE(m.stockExt.has_value());
    ASSERT_TRUE(m.warrantExt.has_value());
    EXPECT_EQ(m.stockExt->fallDetail.size(), 3);
    // A missing inner part leaves its own list empty without discarding the extension around it or
    // the sibling list.
    EXPECT_TRUE(m.stockExt->raiseDetail.isEmpty());
    EXPECT_TRUE(m.warrantExt->linksTarget.isEmpty());
    EXPECT_EQ(ZRScCapflow::fromJson(loadFixture(QStringLiteral("mangled/missing_objects.json"))).sc.size(), 2);
    EXPECT_EQ(ZRMarginRank::fromJson(loadFixture(QStringLiteral("mangled/missing_objects.json"))).list.size(), 5);

    // Whatever loadFixture returns for these names, it must read as a default tick: price 0 and
    // not tradable. The name goes into the message because the loop shares its checks.
    for (const char *name : {"not_an_object.json", "truncated.json", "scalar.json", "empty_file.json"}) {
        const ZRQuoteTick t = ZRQuoteTick::fromJson(QStringLiteral("c"), loadFixture(QStringLiteral("mangled/") + QLatin1StringView(name)));
        EXPECT_EQ(t.price, 0) << name;
        EXPECT_FALSE(t.tradable) << name;
    }
}

TEST(ModelRobustness, NonObjectListItemsAndHugeValues)
{
    const QJsonObject items = loadFixture(QStringLiteral("mangled/list_items.json"));
    const ZROrderbook book = ZROrderbook::fromJson(items, QStringLiteral("c"));
    // An ASSERT, because at(5) below needs six elements and QList does not allow an index out of
    // range.
    ASSERT_EQ(book.buyOrders.size(), 6); // one level per element, whatever its type
    EXPECT_EQ(book.buyOrders.at(5).price, 0);
    EXPECT_TRUE(book.buyOrders.at(5).exchange.isEmpty());
    // The buy side being filled must not affect the sell side, which has to come out empty.
    EXPECT_TRUE(book.sellOrders.isEmpty());
    const ZRBrokerQueue queue = ZRBrokerQueue::fromJson(items, QStringLiteral("c"));
    ASSERT_EQ(queue.buyBrokers.size(), 4);
    EXPECT_TRUE(queue.buyBrokers.at(2).ids.isEmpty());
    // Five slots with four empty ones: ids that give no text keep their place instead of being
    // dropped, so "6999" stays last.
    EXPECT_EQ(queue.buyBrokers.at(3).ids,
              QStringList({QString(), QString(), QString(), QString(), QStringLiteral("6999")}));
    const ZRGroupQuote group = ZRGroupQuote::fromJson(items, QStringLiteral("c"));
    EXPECT_EQ(group.optOrderBooks.size(), 4);
    EXPECT_EQ(group.optOrderBooks.at(3).legQuote.code, QString()); // "q" read as {}, rawSymbol empty
    // The expected value is -1, unlike the 0 that most integers here fall back to, so it cannot be
    // confused with a permission of 0.
    EXPECT_EQ(group.label.permission, -1);
    const ZRChipDist chips = ZRChipDist::fromJson(items);
    ASSERT_EQ(chips.list.size(), 5);
    // Length and order are kept: values that read as 0 stand beside ones clamped to either end of
    // the qint64 range.
    EXPECT_EQ(chips.list.at(4).dist,
              QList<qint64>({0, 0, 0, std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()}));
    EXPECT_EQ(ZRTradestats::fromJson(items).list.size(), 3);

    const QJsonObject huge = loadFixture(QStringLiteral("mangled/lenient_and_huge.json"));
    const ZROrderbookItem level = ZROrderbookItem::fromJson(huge);
    // A single level shows both results: price and volume clamp at opposite ends of the qint64
    // range, while orderCount drops to 0.
    EXPECT_EQ(level.price, std::numeric_limits<qint64>::max());
    EXPECT_EQ(level.volume, std::numeric_limits<qint64>::min());
    EXPECT_EQ(level.orderCount, 0);
    EXPECT_EQ(ZRBrokerItem::fromJson(huge).spread, 0);
    const ZRGroupQuote g = ZRGroupQuote::fromJson(huge, QStringLiteral("c"));
    // 2147483647 is the largest qint32, so a strict integer reading still accepts it, and it
    // reaches the text formatting as a number of decimals. The size check below depends on this
    // value getting through.
    EXPECT_EQ(g.targetPower, 2147483647);
    EXPECT_EQ(g.targetPrice, std::numeric_limits<qint64>::max());
    // The scaled line is capped, not padded to two billion digits.
    EXPECT_LT(g.toDisplayString().size(), 16 * 1024);
}

// Starts from usable fixtures and damages them one change at a time, so a reader meets a bad
// member among good ones, which the wholly mangled files do not cover as finely.
TEST(ModelRobustness, EveryMemberOfEveryFixtureMangled)
{
    const char *fixtures[] = {"stock.json", "warrant.json", "option.json", "fund.json", "crypto.json",
                              "group_quote.json", "orderbook.json", "broker_queue.json", "broker_hold.json",
                              "tick.json", "tradestats.json", "cap_dist.json", "capital_flow.json", "chip_dist.json",
                              "action_dot.json"};
    // Counts the callback's runs across all fixtures for the final check.
    int visited = 0;
    for (const char *name : fixtures) {
        const QJsonObject o = loadFixture(QLatin1StringView(name));
        // An empty object has no member to change, so a fixture that did not load would otherwise
        // pass without a single read.
        ASSERT_FALSE(o.isEmpty()) << name;
        // The lambda captures by reference so that visited adds up across calls. It uses EXPECT
        // because an ASSERT would leave only the lambda, not the test, and the remaining changes
        // should still be tried.
        zrmangle::mutateEachMember(o, [&](const QJsonObject &mutated) {
            ++visited;
            EXPECT_GT(readEverything(mutated), 0);
        });
    }
    // Spread over 15 fixtures this asks for about 133 changed objects each, so the test fails if
    // the fixtures shrink or the callback hardly runs.
    EXPECT_GT(visited, 2000);
}

TEST(ModelRobustness, NestingBeyondTheParserLimit)
{
    // The parser refuses documents nested this deep; the reader gets {}.
    const QByteArray deep = QByteArray(5000, '[') + QByteArray(5000, ']');
    // A failed parse gives a null document, whose object() is empty, so this also checks that all
    // readers cope with an object without keys.
    EXPECT_GT(readEverything(QJsonDocument::fromJson("{\"prepost\":" + deep + "}").object()), 0);
    // Built in memory there is no limit; each reader looks one level down only.
    const QJsonObject nested = zrmangle::deeplyNested(
        3000, {QStringLiteral("prepost"), QStringLiteral("quote"), QStringLiteral("legQuote"), QStringLiteral("items")});
    // "prepost" is among the nesting keys, so the tick can meet a further nested object there
    // rather than a quote; with no usable price in it, the result is 0.
    const ZRQuoteTick t = ZRQuoteTick::fromJson(QStringLiteral("c"), nested);
    EXPECT_EQ(t.prepost.price, 0);
    // Called directly and not through readRecursively, so the test measures the readers themselves
    // and does not walk down all 3000 levels.
    EXPECT_GT(readEverything(nested), 0);
}
