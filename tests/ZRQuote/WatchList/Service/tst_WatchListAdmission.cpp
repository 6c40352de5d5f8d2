// Admission of securities and the group views built from a snapshot.
#include "ZRQuote/WatchList/Service/ZRWatchListService.h"

#include "common/ZRTestLogCapture.h"
#include "common/ZRTestLogClock.h"

#include <gtest/gtest.h>

namespace {

ZRSecuId entry(const QString &symbol, int type3 = 0)
{
    ZRSecuId e;
    e.symbol = symbol;
    e.type3 = type3;
    return e;
}

ZRSecuGroup secuGroup(int id, const QString &name, const QStringList &symbols, bool hidden = false)
{
    ZRSecuGroup g;
    g.group_id = id;
    g.group_name = name;
    g.group_hidden = hidden;
    for (const QString &s : symbols)
        g.stocks.append(entry(s));
    return g;
}

QStringList symbolsOf(const ZRSecuGroup &g)
{
    QStringList out;
    for (const ZRSecuId &e : g.stocks)
        out.append(e.symbol);
    return out;
}

QList<int> idsOf(const QList<ZRSecuGroup> &groups)
{
    QList<int> out;
    for (const ZRSecuGroup &g : groups)
        out.append(g.group_id);
    return out;
}

// For 15 January 2027 this gives "usAAPL 20270115 150 CALL": underlying, day, strike and side.
QString optionExpiring(const QDate &day)
{
    return QStringLiteral("usAAPL %1 150 CALL").arg(day.toString(QStringLiteral("yyyyMMdd")));
}

} // namespace

// Prefix and type3 can each refuse an entry. With 10001, HK00700 passes and sz000001 does not, so
// the prefix decides, whatever its letter case; hk00700 passes with 20102 and fails with 50001, so
// there the type decides. Zero and a negative type3 do not stand in the way of usAAPL.
TEST(WatchListAdmission, MarketsTypesAndExpiry)
{
    // Read once, so that both option rows count from the same day. An option is still admitted on
    // the day it expires and refused from the day after.
    const QDate today = QDate::currentDate();
    const struct
    {
        QString symbol;
        int type3;
        bool admitted;
    } cases[] = {
        {QStringLiteral("sh600000"), 0, false},  {QStringLiteral("sz000001"), 10001, false},
        {QStringLiteral("bj430047"), 20102, false}, {QStringLiteral("xx00001"), 0, false},
        {QStringLiteral("hk00700"), 20102, true},  {QStringLiteral("usAAPL"), 20103, false},
        {QStringLiteral("usAAPL"), 0, true},       {QStringLiteral("HK00700"), 10001, true},
        {QStringLiteral("hk02800"), 60001, true},  {QStringLiteral("hk00700"), 50001, false},
        {QStringLiteral("usAAPL"), -3, true},      {optionExpiring(today), 0, true},
        {optionExpiring(today.addDays(-1)), 0, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ZRWatchListService::isAdmitted(c.symbol, c.type3), c.admitted) << c.symbol.toStdString() << " " << c.type3;
}

// An option code is four parts split by any run of blanks or tabs, with the side in any letter
// case. A fifth part, a strike of 0 or nan, a seven-digit day, month 13, the letter O among the
// digits, or an unknown underlying makes the text no option.
TEST(WatchListAdmission, OptionCodes)
{
    const struct
    {
        const char *text;
        bool option;
        bool put;
    } cases[] = {
        {"usAAPL 20270115 150 call", true, false},
        {"  usAAPL   20270115 150.5\tPuT ", true, true},
        {"usAAPL 20270115 150 CALL extra", false, false},
        {"usAAPL 20270115 0 CALL", false, false},
        {"usAAPL 2027011 150 CALL", false, false},
        {"usAAPL 20271315 150 CALL", false, false},
        {"usAAPL 2027O115 150 CALL", false, false},
        {"usAAPL 20270115 nan CALL", false, false},
        {"usAAPL 20270115 150 STRADDLE", false, false},
        {"zz1 20270115 150 CALL", false, false},
    };
    for (const auto &c : cases) {
        const ZRWatchListOptionCode o = ZRWatchListService::parseOptionCode(QString::fromUtf8(c.text));
        EXPECT_EQ(o.isOption, c.option) << c.text;
        // Checked for refused texts as well: isPut stays false when isOption is false.
        EXPECT_EQ(o.isPut, c.put) << c.text;
        // The second row starts with blanks, so equality here also shows that they do not end up
        // in the underlying.
        if (c.option) {
            EXPECT_EQ(o.underlying, QStringLiteral("usAAPL"));
            EXPECT_EQ(o.expiry, QDate(2027, 1, 15));
        }
    }
    // An invalid QDate to compare with makes no option expired.
    EXPECT_FALSE(ZRWatchListService::isExpiredOption(optionExpiring(QDate(2027, 1, 15)), QDate()));
}

TEST(WatchListAdmission, RemovedEntriesAreLoggedWithTheirReason)
{
    ZRTestLogClock clock; // no window of an earlier test is open
    // The capture has to exist before removeUnadmitted runs, as the checks below read the lines
    // logged by that call.
    ZRTestLogCapture log;
    const QString expired = optionExpiring(QDate::currentDate().addDays(-1));
    ZRSecuGroup g = secuGroup(25, QStringLiteral("x"), {QStringLiteral("hk00700"), expired, QStringLiteral("sh600000")});
    // secuGroup() leaves type3 at 0, so the entry that is to fail by its type is appended by hand.
    g.stocks.append(entry(QStringLiteral("usQQQ"), 20103));
    // A list of its own: removal shrinks entries, while g still describes the group named in the
    // log.
    QList<ZRSecuId> entries = g.stocks;
    // The result counts removed entries: of four, hk00700 stays.
    EXPECT_EQ(ZRWatchListService::removeUnadmitted(entries, g), 3);
    EXPECT_EQ(entries.size(), 1);
    EXPECT_TRUE(log.contains("[watchlist] 准入未通过 group=25 symbol=" + expired.toStdString()
                             + " type3=0 class=0 reason=期权已过期"))
        << log.dump();
    EXPECT_TRUE(log.contains("symbol=sh600000 type3=0 class=0 reason=市场不支持"));
    // The us market is accepted, so this entry gets as far as the class check, and 20103 falls in
    // class 7.
    EXPECT_TRUE(log.contains("symbol=usQQQ type3=20103 class=7 reason=品种不支持"));
}

TEST(WatchListAdmission, NormalizedGroups)
{
    // No group 1: it is made from the other groups' HK entries, group 8's left out.
    const QList<ZRSecuGroup> input{
        secuGroup(0, QStringLiteral("old name"), {QStringLiteral("usAAPL")}),
        secuGroup(2, QStringLiteral("US"), {QStringLiteral("usAAPL"), QStringLiteral("hk00700"), QStringLiteral("usTSLA")}),
        secuGroup(8, QString(), {QStringLiteral("hk09999")}),
        secuGroup(25, QStringLiteral("mine"), {QStringLiteral("hk00005"), QStringLiteral("sh600000"), QStringLiteral("hk00700")}, true),
    };
    const QList<ZRSecuGroup> out = ZRWatchListService::normalizeGroups(input);
    // Groups given keep their order; the missing 1 and 3 are appended after them.
    EXPECT_EQ(idsOf(out), (QList<int>{0, 2, 8, 25, 1, 3}));
    // The name that came with group 0 is replaced by the fixed one.
    EXPECT_EQ(out[0].group_name, QStringLiteral("全部"));
    // Group 0 keeps its own usAAPL, then takes what it lacks from groups 2 and 25 in the order
    // met. hk00700 is in both and enters once; group 8's hk09999 and the refused sh600000 do not
    // enter.
    EXPECT_EQ(symbolsOf(out[0]), (QStringList{"usAAPL", "hk00700", "usTSLA", "hk00005"}));
    // Group 2 loses hk00700, which is no US symbol, whereas user group 25 may hold any admitted
    // market.
    EXPECT_EQ(symbolsOf(out[1]), (QStringList{"usAAPL", "usTSLA"}));
    EXPECT_EQ(symbolsOf(out[3]), (QStringList{"hk00005", "hk00700"}));
    EXPECT_TRUE(out[3].group_hidden);
    EXPECT_EQ(out[4].group_name, QStringLiteral("港股"));
    // hk00700 leads because it is met first in group 2, even though group 2 itself drops it; group
    // 25 alone would give the reverse order.
    EXPECT_EQ(symbolsOf(out[4]), (QStringList{"hk00700", "hk00005"}));
    EXPECT_EQ(out[5].group_name, QStringLiteral("A股"));
    // sh600000 fails admission, so it does not fill the new group 3 either.
    EXPECT_TRUE(out[5].stocks.isEmpty());
}

// Kept groups stay in input order and a missing 0, 1 or 2 is appended. A hidden 1 or 2 counts as
// present: the second case gives just 0, with no fresh 1 or 2 put in for the hidden ones.
TEST(WatchListAdmission, VisibleGroups)
{
    const struct
    {
        const char *name;
        QList<ZRSecuGroup> input;
        QList<int> ids;
    } cases[] = {
        {"system groups 3 to 8 and hidden user groups never",
         {secuGroup(3, {}, {}), secuGroup(0, {}, {}), secuGroup(8, {}, {}), secuGroup(1, {}, {}),
          secuGroup(22, {}, {}, true), secuGroup(21, {}, {}), secuGroup(2, {}, {}), secuGroup(-4, {}, {})},
         {0, 1, 21, 2, -4}},
        {"hidden 1 and 2 are dropped, 0 never", {secuGroup(1, {}, {}, true), secuGroup(0, {}, {}, true), secuGroup(2, {}, {}, true)},
         {0}},
        {"missing 0, 1, 2 come after the kept ones", {secuGroup(21, {}, {}), secuGroup(5, {}, {})}, {21, 0, 1, 2}},
        {"a second group 0 is left out", {secuGroup(0, {}, {}), secuGroup(0, {}, {})}, {0, 1, 2}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(idsOf(ZRWatchListService::visibleGroups(c.input)), c.ids) << c.name;
}

TEST(WatchListAdmission, Lookups)
{
    // The blank symbol and the repeated hk00700 are there to be skipped by the lookups below.
    QList<ZRSecuGroup> groups{secuGroup(0, {}, {"hk00700", "", "usAAPL", "hk00700"}), secuGroup(25, {}, {"A00001"})};
    groups[1].stocks[0].isUseRemark = true;
    groups[1].stocks[0].remarkName = QStringLiteral("备注");
    EXPECT_EQ(ZRWatchListService::groupSymbols(groups[0]), (QStringList{"hk00700", "usAAPL"}));
    EXPECT_EQ(ZRWatchListService::uniqueSymbolCount(groups[0]), 2);
    // The pointer leads into the list passed in, not to a copy, so it is usable only while that
    // list lives unchanged.
    EXPECT_EQ(ZRWatchListService::findGroup(groups, 25), &groups[1]);
    EXPECT_EQ(ZRWatchListService::findGroup(groups, 3), nullptr);
    const QHash<QString, QString> names = ZRWatchListService::displayNames(groups);
    // Without a remark the name is the symbol less its two-letter market prefix; with isUseRemark
    // set, as for A00001, it is remarkName.
    EXPECT_EQ(names.value("hk00700"), QStringLiteral("00700"));
    EXPECT_EQ(names.value("usAAPL"), QStringLiteral("AAPL"));
    EXPECT_EQ(names.value("A00001"), QStringLiteral("备注"));
    // One name per distinct symbol, and none for the blank one.
    EXPECT_EQ(names.size(), 3);
    EXPECT_EQ(ZRWatchListService::securityClass(20105), 2);
    EXPECT_EQ(ZRWatchListService::securityClass(90001), 6);
    EXPECT_EQ(ZRWatchListService::securityClass(-20102), 0);
}
