// The platform answers each language with its own names: the cash flow's
// securities, business types and remarks and the wealth orders' products
// come in the language the request asks for, read from its answers in
// each language of the client's packs and through the client.
#include "../Support/ZRTradeWriteEnv.h"

#include "ZRCore/Identity/ZRClientIdentity.h"
#include "platform/Market/ZRTestListedSecurities.h"
#include "platform/Trade/ZRTestBrokerage.h"
#include "platform/Trade/ZRTestWealthProducts.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

constexpr qint64 kNamesDemoUin = 100009999;

struct NamesLanguage
{
    const char *tag; // the request's "X-lang"
    // Names and words the answers carry in it, and names of the other languages they never carry.
    QStringList carried;
    QStringList never;
};

const QList<NamesLanguage> &namesLanguages()
{
    static const QList<NamesLanguage> languages = {
        {"zhCn",
         {"星展集团", "美国国债 2030", "环球债券基金 A", "特斯拉", "证券买入", "资金存入", "银行转入"},
         {"DBS Group", "US Treasury 2030", "Global Bond Fund A", "Equity Linked Note", "星展集團", "證券買入"}},
        {"zhTc",
         {"星展集團", "美國國債 2030", "環球債券基金 A", "特斯拉", "證券買入", "資金存入", "銀行轉入"},
         {"DBS Group", "US Treasury 2030", "Global Bond Fund A", "星展集团", "证券买入"}},
        {"en",
         {"DBS Group", "US Treasury 2030", "Global Bond Fund A", "Tesla Inc", "Securities Bought", "Deposit",
          "Bank Transfer In"},
         {"星展集团", "特斯拉", "证券买入", "环球债券基金 A"}},
        // A request that names none of them reads as simplified Chinese.
        {"",
         {"星展集团", "美国国债 2030", "环球债券基金 A", "特斯拉", "证券买入"},
         {"DBS Group", "US Treasury 2030", "Global Bond Fund A"}},
    };
    return languages;
}

// Every name and word a list of rows carries.
QSet<QString> wordsOf(const QJsonArray &rows, const QStringList &keys)
{
    QSet<QString> words;
    for (const QJsonValue &row : rows)
        for (const QString &key : keys)
            words.insert(row[key].toString());
    return words;
}

// Every movement of the cash flow answer, whatever its day.
QJsonArray cashFlowRows(const QJsonObject &answer)
{
    QJsonArray rows;
    for (const QJsonValue &day : answer.value("records").toArray())
        for (const QJsonValue &row : day["list"].toArray())
            rows.append(row);
    return rows;
}

// A word is carried when a row carries it or a name that starts with it (a note of its maturity year).
bool carries(const QSet<QString> &words, const QString &word)
{
    return std::any_of(words.cbegin(), words.cend(), [&word](const QString &w) { return w.startsWith(word); });
}

class PlatformAccountNamesThroughTheClient : public ZRTradeWriteEnv
{
protected:
    void TearDown() override
    {
        ZRTradeWriteEnv::TearDown();
        ZRClientIdentity::instance().setLanguageTag("zhCn");
    }
};

} // namespace

TEST(PlatformAccountNames, CashFlowAndWealthOrdersAnswerEachLanguageWithItsOwnNames)
{
    ZRTestBrokerage b;
    b.addDemoUser(kNamesDemoUin);
    const QString subAccount = QString::fromUtf8(b.defaultAccount(kNamesDemoUin)->subAcctId);
    for (const NamesLanguage &l : namesLanguages()) {
        SCOPED_TRACE(l.tag);
        const QString language = QLatin1String(l.tag);
        QByteArray error;
        const QJsonArray flows =
            cashFlowRows(b.portfolio(kNamesDemoUin).answer("/portfolio/v6/CashFlow", {}, subAccount, error, language));
        const QJsonArray wealth = b.portfolio(kNamesDemoUin)
                                      .answer("/wealth/v2/OrderList", {{"start", 0}, {"count", 100000}}, subAccount,
                                              error, language)
                                      .value("list")
                                      .toArray();
        ASSERT_TRUE(error.isEmpty()) << error.constData();
        ASSERT_GT(flows.size(), 1000);
        ASSERT_GT(wealth.size(), 60);
        QSet<QString> words = wordsOf(flows, {"stockName", "businessType", "remark"});
        words.unite(wordsOf(wealth, {"productName"}));
        for (const QString &word : l.carried)
            EXPECT_TRUE(carries(words, word)) << word.toStdString();
        for (const QString &word : l.never)
            EXPECT_FALSE(carries(words, word)) << word.toStdString();
        // Every wealth order by its product's one name in the language.
        for (const QJsonValue &w : wealth)
            EXPECT_EQ(w["productName"].toString(), zrTestWealthProductName(w["productCode"].toString(), language))
                << w["orderNumber"].toString().toStdString();
        // A quoted security by its quote's name.
        for (const QJsonValue &row : flows) {
            const QString code = row["marketCode"].toString().toLower() + row["stockCode"].toString();
            if (ZRTestListedSecurities::find(code))
                EXPECT_EQ(row["stockName"].toString(), ZRTestListedSecurities::name(code, language)) << code.toStdString();
        }
    }
}

TEST_F(PlatformAccountNamesThroughTheClient, TheClientsLanguageNamesItsWealthOrdersAndCashFlow)
{
    for (const char *tag : {"zhTc", "en"}) {
        SCOPED_TRACE(tag);
        ZRClientIdentity::instance().setLanguageTag(tag);
        const auto wealth = run<ZRAccountOrderResult>([&](auto cb) { service->fetchAccountOrders(cb, 0, 0, 50); });
        ASSERT_TRUE(wealth.first) << service->lastErrorText();
        ASSERT_FALSE(wealth.second.list.empty());
        for (const ZRAccountOrder &w : wealth.second.list)
            EXPECT_EQ(QString::fromStdString(w.productName),
                      zrTestWealthProductName(QString::fromStdString(w.productCode), QLatin1String(tag)))
                << w.orderNumber;
        const auto flows = run<ZRCashFlowResult>([&](auto cb) {
            service->fetchCashFlow(cb, "2012-01-01", "2030-12-31", 0, 0, "", false, 0, "", "", "", "");
        });
        ASSERT_TRUE(flows.first) << service->lastErrorText();
        QSet<QString> names;
        for (const ZRCashFlowRecord &day : flows.second.records)
            for (const ZRCashFlowItem &item : day.list)
                names.insert(QString::fromStdString(item.stockName));
        EXPECT_TRUE(names.contains(QString::fromUtf8(QByteArray(tag) == "en" ? "DBS Group" : "星展集團")));
        EXPECT_TRUE(names.contains(QString::fromUtf8(QByteArray(tag) == "en" ? "Tesla Inc" : "特斯拉")));
    }
}
