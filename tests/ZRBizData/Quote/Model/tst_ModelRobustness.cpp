// Every reader over mangled replies: wrong types, huge numbers, deep nesting,
// missing objects. Each must give a value and never crash.
#include "ModelFixtures.h"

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

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <limits>

namespace {

// Runs every model reader over one object and renders every inspection text;
// returns how many texts came out non-empty, so nothing is optimised away.
int readEverything(const QJsonObject &o)
{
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
    };
    int nonEmpty = 0;
    for (const QString &t : texts)
        nonEmpty += t.isEmpty() ? 0 : 1;
    return nonEmpty;
}

// Reads the object and, the same way, every object nested anywhere inside it.
int readRecursively(const QJsonValue &value, int depth = 0)
{
    if (depth > 64)
        return 0;
    int count = 0;
    if (value.isObject()) {
        const QJsonObject o = value.toObject();
        count += readEverything(o);
        for (auto it = o.constBegin(); it != o.constEnd(); ++it)
            count += readRecursively(it.value(), depth + 1);
    } else if (value.isArray()) {
        for (const QJsonValue &element : value.toArray())
            count += readRecursively(element, depth + 1);
    }
    return count;
}

QJsonObject deeplyNested(int depth)
{
    QJsonObject inner{{QStringLiteral("price"), 1}};
    for (int i = 0; i < depth; ++i)
        inner = QJsonObject{{QStringLiteral("prepost"), inner}, {QStringLiteral("leading"), QJsonArray{inner}}};
    return inner;
}

// Values that replace each member in turn.
QList<QJsonValue> replacements()
{
    return {QJsonValue(QJsonValue::Null), QJsonValue(true), QJsonValue(QStringLiteral("text")),
            QJsonValue(QStringLiteral("12")), QJsonValue(1e308), QJsonValue(-1e308), QJsonValue(9.3e18),
            QJsonValue(-9.3e18), QJsonValue(2147483648.0), QJsonValue(0.5),
            QJsonValue(std::numeric_limits<qint64>::min()), QJsonArray{1, QJsonObject{}},
            QJsonObject{}, deeplyNested(40)};
}

// Each member of `o` (and of the objects nested in it) replaced by each value.
void mutateEachMember(const QJsonObject &o, const std::function<void(const QJsonObject &)> &visit)
{
    const QList<QJsonValue> values = replacements();
    for (auto it = o.constBegin(); it != o.constEnd(); ++it) {
        for (const QJsonValue &v : values) {
            QJsonObject mutated = o;
            mutated.insert(it.key(), v);
            visit(mutated);
        }
        if (it.value().isObject()) {
            mutateEachMember(it.value().toObject(), [&](const QJsonObject &inner) {
                QJsonObject mutated = o;
                mutated.insert(it.key(), inner);
                visit(mutated);
            });
        }
    }
}

} // namespace

TEST(ModelRobustness, MangledFiles)
{
    const QDir dir(fixturePath(QStringLiteral("mangled")));
    const QStringList files = dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    ASSERT_GE(files.size(), 7);
    for (const QString &file : files) {
        const QByteArray bytes = readFixture(QStringLiteral("mangled/") + file);
        const QJsonObject o = QJsonDocument::fromJson(bytes).object();
        EXPECT_GT(readRecursively(o), 0) << file.toStdString();
    }
}

TEST(ModelRobustness, MangledValuesTakeDefaults)
{
    const ZRQuoteTick w = ZRQuoteTick::fromJson(QStringLiteral("c"), loadFixture(QStringLiteral("mangled/wrong_types.json")));
    EXPECT_TRUE(w.name.isEmpty());
    EXPECT_EQ(w.first, 0);
    EXPECT_EQ(w.price, 0);
    EXPECT_EQ(w.listDate, 0);
    EXPECT_DOUBLE_EQ(w.chgPct, 0.0);
    EXPECT_FALSE(w.favorited);
    EXPECT_FALSE(w.tradable);
    EXPECT_EQ(w.prepost.price, 0);
    EXPECT_FALSE(w.stockExt || w.warrantExt || w.optionData || w.fundData || w.cryptoData);
    const ZRMarketStatus ws = ZRMarketStatus::fromJson(loadFixture(QStringLiteral("mangled/wrong_types.json")));
    EXPECT_EQ(ws.newSession, 0);
    EXPECT_EQ(ws.qtTime, 0);
    EXPECT_TRUE(ws.desc.isEmpty());

    const QJsonObject huge = loadFixture(QStringLiteral("mangled/huge_numbers.json"));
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
    ASSERT_TRUE(m.stockExt.has_value());
    ASSERT_TRUE(m.warrantExt.has_value());
    EXPECT_EQ(m.stockExt->fallDetail.size(), 3);
    EXPECT_TRUE(m.stockExt->raiseDetail.isEmpty());
    EXPECT_TRUE(m.warrantExt->linksTarget.isEmpty());
    EXPECT_EQ(ZRScCapflow::fromJson(loadFixture(QStringLiteral("mangled/missing_objects.json"))).sc.size(), 2);
    EXPECT_EQ(ZRMarginRank::fromJson(loadFixture(QStringLiteral("mangled/missing_objects.json"))).list.size(), 5);

    for (const char *name : {"not_an_object.json", "truncated.json", "scalar.json", "empty_file.json"}) {
        const ZRQuoteTick t = ZRQuoteTick::fromJson(QStringLiteral("c"), loadFixture(QStringLiteral("mangled/") + QLatin1StringView(name)));
        EXPECT_EQ(t.price, 0) << name;
        EXPECT_FALSE(t.tradable) << name;
    }
}

TEST(ModelRobustness, EveryMemberOfEveryFixtureMangled)
{
    const char *fixtures[] = {"stock.json", "warrant.json", "option.json", "fund.json", "crypto.json"};
    int visited = 0;
    for (const char *name : fixtures) {
        const QJsonObject o = loadFixture(QLatin1StringView(name));
        ASSERT_FALSE(o.isEmpty()) << name;
        mutateEachMember(o, [&](const QJsonObject &mutated) {
            ++visited;
            EXPECT_GT(readEverything(mutated), 0);
        });
    }
    EXPECT_GT(visited, 2000);
}

TEST(ModelRobustness, NestingBeyondTheParserLimit)
{
    // The parser refuses documents nested this deep; the reader gets {}.
    const QByteArray deep = QByteArray(5000, '[') + QByteArray(5000, ']');
    EXPECT_GT(readEverything(QJsonDocument::fromJson("{\"prepost\":" + deep + "}").object()), 0);
    // Built in memory there is no limit; each reader looks one level down only.
    const QJsonObject nested = deeplyNested(3000);
    const ZRQuoteTick t = ZRQuoteTick::fromJson(QStringLiteral("c"), nested);
    EXPECT_EQ(t.prepost.price, 0);
    EXPECT_GT(readEverything(nested), 0);
}
