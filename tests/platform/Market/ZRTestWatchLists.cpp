/*
 * Builds watch lists as compact JSON text from fixed tables of symbols. Each table row becomes a
 * stock object, the objects are gathered into one array per group, and the groups are wrapped and
 * serialized at the end. A stock is repeated in full in every group that shows it, so a flag set
 * in one group doesn't carry over to another. The same arguments give the same text.
 */
#include "platform/Market/ZRTestWatchLists.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace {

struct ZRTestWatchListEntry
{
    const char *symbol;
    int type3;
};

// "third" classes as the quotes report them.
constexpr ZRTestWatchListEntry kWatchListDemoHk[] = {
    {"hk00700", 10101}, {"hk09988", 10101}, {"hk03690", 10101}, {"hk01810", 10101}, {"hk02318", 10101},
    {"hk00388", 10101}, {"hk00941", 10101}, {"hk01299", 10101}, {"hk00883", 10101}, {"hk02020", 10101},
    {"hk09618", 10101}, {"hk01024", 10101}, {"hk08083", 10101}, {"hk800000", 60101}, {"hk02800", 20102},
};
constexpr ZRTestWatchListEntry kWatchListDemoUs[] = {
    {"usAAPL", 10201}, {"usTSLA", 10201}, {"usNVDA", 10201}, {"usMSFT", 10201}, {"usAMZN", 10201},
    {"usGOOGL", 10201}, {"usMETA", 10201}, {"usNFLX", 10201}, {"usAMD", 10201}, {"usINTC", 10201},
    {"usBABA", 10201}, {"usPDD", 10201}, {"usNIO", 10201}, {"usCOIN", 10201}, {"usMINI", 10201},
};
constexpr ZRTestWatchListEntry kWatchListDemoCn[] = {
    {"sh600000", 10301}, {"sz000001", 10301}, {"sh600519", 10301}, {"sz300750", 10301}, {"sh601318", 10301},
};
// These rows carry no class of their own; watchListType3Of looks it up, so a symbol added here
// should also stand in the Hong Kong or New York table.
constexpr const char *kWatchListDemoTech[] = {"hk00700", "hk09988", "hk03690", "usAAPL", "usNVDA", "usMSFT", "usAMD"};
// Only the group made of these is flagged hidden; both symbols still show in the full list and in
// their market's group.
constexpr const char *kWatchListDemoHidden[] = {"usCOIN", "hk01024"};
// Holds Hong Kong and New York symbols only, because otherUserGroups puts whatever doesn't start
// with "hk" into the New York group.
constexpr ZRTestWatchListEntry kWatchListOtherUser[] = {
    {"usTSLA", 10201}, {"usNVDA", 10201}, {"usAMZN", 10201}, {"hk09988", 10101}, {"hk00388", 10101},
};

QJsonObject watchListStockJson(const QString &symbol, int type3, bool pinned = false)
{
    return QJsonObject{{QStringLiteral("symbol"), symbol},
                       {QStringLiteral("type3"), type3},
                       {QStringLiteral("isSpecialAttention"), false},
                       {QStringLiteral("isFixedTop"), pinned},
                       {QStringLiteral("isUseRemark"), false},
                       {QStringLiteral("remarkName"), QString()},
                       {QStringLiteral("remarkDesc"), QString()}};
}

QJsonObject watchListGroupJson(int id, const QString &name, const QJsonArray &stocks, bool hidden = false)
{
    return QJsonObject{{QStringLiteral("group_id"), id},
                       {QStringLiteral("group_name"), name},
                       {QStringLiteral("group_hidden"), hidden},
                       {QStringLiteral("stocks"), stocks}};
}

// Searches the Hong Kong and New York tables but not the mainland one; a symbol found in neither
// gets 10101, the class of the Hong Kong shares.
int watchListType3Of(const QString &symbol)
{
    for (const ZRTestWatchListEntry &e : kWatchListDemoHk)
        if (symbol == QLatin1String(e.symbol))
            return e.type3;
    for (const ZRTestWatchListEntry &e : kWatchListDemoUs)
        if (symbol == QLatin1String(e.symbol))
            return e.type3;
    return 10101;
}

// Goes through UTF-8, the encoding toJson writes, so the Chinese group names survive.
QString watchListText(const QJsonArray &groups)
{
    return QString::fromUtf8(QJsonDocument(groups).toJson(QJsonDocument::Compact));
}

} // namespace

// The full list runs Hong Kong, New York, mainland, then generated rows, in table order.
QString ZRTestWatchLists::demoGroups(int extraRows)
{
    QJsonArray all;
    QJsonArray hk;
    QJsonArray us;
    QJsonArray cn;
    for (const ZRTestWatchListEntry &e : kWatchListDemoHk) {
        const QString symbol = QString::fromLatin1(e.symbol);
        // Pinned here and in the Hong Kong group, but not in the tech group, which leaves the flag
        // at its default.
        all.append(watchListStockJson(symbol, e.type3, symbol == QLatin1String("hk00700")));
        hk.append(watchListStockJson(symbol, e.type3, symbol == QLatin1String("hk00700")));
    }
    for (const ZRTestWatchListEntry &e : kWatchListDemoUs) {
        all.append(watchListStockJson(QString::fromLatin1(e.symbol), e.type3));
        us.append(watchListStockJson(QString::fromLatin1(e.symbol), e.type3));
    }
    for (const ZRTestWatchListEntry &e : kWatchListDemoCn) {
        all.append(watchListStockJson(QString::fromLatin1(e.symbol), e.type3));
        cn.append(watchListStockJson(QString::fromLatin1(e.symbol), e.type3));
    }
    QJsonArray tech;
    for (const char *symbol : kWatchListDemoTech)
        tech.append(watchListStockJson(QString::fromLatin1(symbol), watchListType3Of(QString::fromLatin1(symbol))));
    QJsonArray hidden;
    for (const char *symbol : kWatchListDemoHidden)
        hidden.append(watchListStockJson(QString::fromLatin1(symbol), watchListType3Of(QString::fromLatin1(symbol))));
    QJsonArray generated;
    // Each generated row goes into three groups: its own, the full list and Hong Kong's.
    for (const QString &code : generatedCodes(extraRows)) {
        const QJsonObject stock = watchListStockJson(code, 10101);
        generated.append(stock);
        all.append(stock);
        hk.append(stock);
    }
    // Each group takes its array as it stands now, so all rows must be appended before this point.
    QJsonArray groups{watchListGroupJson(0, QStringLiteral("全部"), all), watchListGroupJson(1, QStringLiteral("港股"), hk),
                      watchListGroupJson(2, QStringLiteral("美股"), us), watchListGroupJson(3, QStringLiteral("A股"), cn),
                      watchListGroupJson(21, QStringLiteral("科技"), tech), watchListGroupJson(22, QStringLiteral("观察"), hidden, true)};
    // Without extra rows group 23 is left out altogether, not sent empty.
    if (extraRows > 0)
        groups.append(watchListGroupJson(23, QStringLiteral("批量"), generated));
    return watchListText(groups);
}

// Codes count up from hk30000, above the five-digit codes in the tables: a count of 3 gives
// hk30000, hk30001 and hk30002. Zero or a negative count gives an empty list.
QStringList ZRTestWatchLists::generatedCodes(int count)
{
    QStringList codes;
    for (int i = 0; i < count; ++i)
        codes << QStringLiteral("hk%1").arg(30000 + i, 5, 10, QLatin1Char('0'));
    return codes;
}

QString ZRTestWatchLists::otherUserGroups()
{
    QJsonArray all;
    QJsonArray hk;
    QJsonArray us;
    for (const ZRTestWatchListEntry &e : kWatchListOtherUser) {
        const QJsonObject stock = watchListStockJson(QString::fromLatin1(e.symbol), e.type3);
        all.append(stock);
        (QString::fromLatin1(e.symbol).startsWith(QLatin1String("hk")) ? hk : us).append(stock);
    }
    // The mainland group is sent with no stocks, so this list has the same first four groups as
    // the demo one.
    return watchListText(QJsonArray{watchListGroupJson(0, QStringLiteral("全部"), all), watchListGroupJson(1, QStringLiteral("港股"), hk),
                              watchListGroupJson(2, QStringLiteral("美股"), us), watchListGroupJson(3, QStringLiteral("A股"), {})});
}

// This code is also a row of kWatchListDemoHk, so demoGroups lists it; replacing it here alone
// would leave the new code out of the demo list unless a table has it.
QString ZRTestWatchLists::suspendedCode()
{
    return QStringLiteral("hk08083");
}
