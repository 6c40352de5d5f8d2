// Tick sizes: the built-in ladders, fixed market steps, stepping across band
// boundaries, injected server tables and their installation from another thread.
#include "ZRBizData/Order/ZRPriceSpread.h"

#include "common/ZRTestLogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

namespace {

// The injected tables live in static state shared by the whole process, so both hooks clear them.
// A table left over from one test would otherwise replace the built-in ticks that another test
// expects.
class PriceSpread : public ::testing::Test
{
protected:
    void SetUp() override { ZRPriceSpread::clearSpreadTables(); }
    void TearDown() override { ZRPriceSpread::clearSpreadTables(); }
};

TEST_F(PriceSpread, StepForTable)
{
    // One row is one stepFor() call. The price decides the band, and the reference price steps in
    // only when the price is no usable number.
    struct Case
    {
        const char *market;
        int code;
        const char *price;
        const char *reference;
        // Compared as text, so the number of decimals counts: Hong Kong ticks carry three
        // ("0.010"), while US ticks carry two or four ("0.01", "0.0001").
        const char *step;
        // False when neither the price nor the reference is usable. The step is still filled in
        // then, with 0.001 in both such rows, so a caller has to look at this flag to tell a real
        // match from the fallback.
        bool matched;
    };
    const Case cases[] = {
        {"hk", 0, "0.251", "", "0.005", true},
        {"hk", 1, "10.000", "", "0.010", true},  // a boundary takes the higher band
        {"hk", 1, "20.000", "", "0.020", true},
        {"hk", 2, "9.99", "", "0.010", true},
        {"hk", 0, "12000", "", "5.000", true},   // above every band
        {"hk", 0, "0.005", "", "0.001", true},   // below every band
        {"hk", 3, "0.01", "", "0.050", true},    // one band answers every price
        {"hk", 3, "50000", "", "0.050", true},
        {"hk", 4, "50", "", "0.050", true},      // code 4 reads the default table of code 1
        {"hk", 6, "50", "", "0.050", true},
        {"hk", 6, "15", "", "0.020", true},
        {"hk", 5, "3", "", "0.002", true},
        {"us", 0, "0.5", "", "0.0001", true},
        {"us", 0, "1.00", "", "0.01", true},
        {"us", 0, "0.9999", "", "0.0001", true},
        {"us", 0, "0", "", "0.0001", true},      // a US price of zero still has a tick
        {"sh", 3, "12345.6", "", "0.01", true},
        {"sz", 0, "1", "", "0.01", true},
        {"cn", 0, "1", "", "0.01", true},
        {"hk", 0, "", "0.3", "0.005", true},     // from the reference price
        {"hk", 0, "abc", "", "0.001", false},
        {"hk", 0, "-1", "-2", "0.001", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.market) + " " + std::to_string(c.code) + " " + c.price);
        const ZRSpreadStep step = ZRPriceSpread::stepFor(c.market, c.code, c.price, c.reference);
        EXPECT_EQ(step.step, c.step);
        EXPECT_EQ(step.matched, c.matched);
    }
    // Code 6 has its own table, only reachable directly for code 4.
    EXPECT_EQ(ZRPriceSpread::builtinTable(4), ZRPriceSpread::builtinTable(6));
    // builtinTable(4) hands out the 11 bands of code 6, but spreadRangeCount(4) expects 12, the
    // count that code 1 has without an injected table. The two calls therefore describe different
    // tables for code 4.
    EXPECT_EQ(ZRPriceSpread::builtinTable(4).size(), 11u);
    EXPECT_EQ(ZRPriceSpread::spreadRangeCount(4), 12);
    EXPECT_EQ(ZRPriceSpread::spreadRangeCount(5), 10);
    EXPECT_EQ(ZRPriceSpread::spreadRangeCount(3), 1);
}

TEST_F(PriceSpread, AlignDownAndStepBy)
{
    // One row is one stepBy() call, always with an empty reference price.
    struct Case
    {
        const char *market;
        int code;
        const char *price;
        bool up;
        const char *expected;
    };
    // A price off the grid is first brought down to its tick, then moved. 0.251 has the tick 0.005
    // and aligns to 0.250, so up gives 0.255. Down starts at the edge of a band, where the finer
    // tick 0.001 below it applies and gives 0.249. Likewise 20.000 goes up by 0.020 but down by
    // 0.010. Without a readable price, up answers one smallest tick and down answers "0", which
    // differs as text from the "0.000" reached from 0.001.
    const Case steps[] = {
        {"hk", 0, "0.251", true, "0.255"},
        {"hk", 0, "0.251", false, "0.249"}, // down from the boundary 0.250 uses the lower band
        {"hk", 0, "10.000", false, "9.990"},
        {"hk", 0, "10.000", true, "10.010"},
        {"hk", 0, "20.000", false, "19.990"},
        {"hk", 0, "20.000", true, "20.020"},
        {"hk", 0, "0.001", false, "0.000"},
        {"hk", 0, "", false, "0"},
        {"hk", 0, "", true, "0.001"},
        {"hk", 0, "x", true, "0.001"},
        {"us", 0, "1.00", false, "0.9999"},
        {"us", 0, "0.9999", true, "1.00"},
        {"us", 0, "2.345", true, "2.35"},
        {"us", 0, "0.5", true, "0.5001"},
        {"us", 0, "", true, "0.0001"},
        {"sh", 0, "10.00", false, "9.99"},
        {"hk", 3, "1.00", false, "0.950"},
    };
    for (const Case &c : steps) {
        SCOPED_TRACE(std::string(c.market) + " " + c.price + (c.up ? " up" : " down"));
        EXPECT_EQ(ZRPriceSpread::stepBy(c.market, c.code, c.price, c.up, ""), c.expected);
    }
    // 10.27 already sits on the 0.010 grid and only gains its third decimal, while 10.275 drops to
    // 10.270 instead of rounding up.
    EXPECT_EQ(ZRPriceSpread::alignDown("hk", 0, "10.27", ""), "10.270");
    EXPECT_EQ(ZRPriceSpread::alignDown("hk", 0, "10.275", ""), "10.270");
    EXPECT_EQ(ZRPriceSpread::alignDown("hk", 0, "201.03", ""), "201.000");
    // Negative and unreadable prices come back unchanged, unlike in stepBy(), which turns
    // unreadable text into "0" or one tick.
    EXPECT_EQ(ZRPriceSpread::alignDown("hk", 0, "-5", ""), "-5");
    EXPECT_EQ(ZRPriceSpread::alignDown("hk", 0, "abc", ""), "abc");
}

TEST_F(PriceSpread, DecimalFromMilli)
{
    // The argument counts thousandths: 1500 is 1.500, and 5 has to be padded with zeros to 0.005.
    EXPECT_EQ(ZRPriceSpread::decimalFromMilli(1500), "1.500");
    EXPECT_EQ(ZRPriceSpread::decimalFromMilli(5), "0.005");
    EXPECT_EQ(ZRPriceSpread::decimalFromMilli(-2250), "-2.250");
    EXPECT_EQ(ZRPriceSpread::decimalFromMilli(0), "0.000");
    // INT64_MIN has no positive counterpart in int64_t, so simply negating it to print the digits
    // would overflow. This row pins the full value.
    EXPECT_EQ(ZRPriceSpread::decimalFromMilli(INT64_MIN), "-9223372036854775.808");
}

TEST_F(PriceSpread, InjectedTables)
{
    // Has to exist before the first table is set, because the checks below read the messages of
    // each call from it.
    ZRTestLogCapture log;
    // Ascending input is stored highest band first.
    const std::vector<ZRSpreadRange> ascending = {
        {"0.010", "1.000", "0.001"}, {"1.000", "10.000", "0.010"}, {"10.000", "9999.000", "0.100"}};
    ZRPriceSpread::setSpreadTable(1, ascending);
    // The message names the lower bounds of the lowest and the highest band, so it ends in 10.000
    // and not in the upper bound 9999.000.
    EXPECT_TRUE(log.contains("[spread] code=1 table installed: 3 ranges (0.010 ~ 10.000 => highest)")) << log.dump();
    const std::vector<ZRSpreadRange> stored = ZRPriceSpread::effectiveTable(1);
    // A fatal check, since the lines after it index up to stored[2].
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0].from, "10.000");
    EXPECT_EQ(stored[2].from, "0.010");
    EXPECT_TRUE(ZRPriceSpread::usingInjectedTable(1));
    EXPECT_TRUE(ZRPriceSpread::usingInjectedTable(4)); // code 4 reads code 1
    // At a price of 50 the built-in tick of code 1 is 0.050, so 0.100 can only come from the
    // injected band that starts at 10.000.
    EXPECT_EQ(ZRPriceSpread::stepFor("hk", 4, "50", "").step, "0.100");
    // 10.000 ends one injected band and starts the next. The higher band wins here as in the
    // built-in tables, yet a step down from it uses the 0.010 of the band below and gives 9.990.
    EXPECT_EQ(ZRPriceSpread::stepFor("hk", 1, "10.000", "").step, "0.100");
    EXPECT_EQ(ZRPriceSpread::stepBy("hk", 1, "10.000", false, ""), "9.990");

    // A table with one bad band is refused whole; the previous one stays.
    struct Bad
    {
        std::vector<ZRSpreadRange> ranges;
        // Text the log must contain. The log keeps collecting over all rows, so each row needs
        // wording of its own to prove its own refusal.
        const char *log;
    };
    const Bad bad[] = {
        {{{"1", "2", "0.1"}, {"2", "x", "0.1"}}, "code=1 table rejected: range #1 not parseable (from=2, to=x, value=0.1)"},
        {{{"3", "2", "0.1"}}, "code=1 table rejected: range #0 from > to (3 > 2)"},
        {{{"1", "2", "0"}}, "code=1 table rejected: range #0 value not positive (0)"},
        {{{"1", "2", "-0.1"}}, "value not positive (-0.1)"},
    };
    for (const Bad &b : bad) {
        ZRPriceSpread::setSpreadTable(1, b.ranges);
        EXPECT_TRUE(log.contains(b.log)) << b.log << "\n" << log.dump();
        // Still the three ranges installed above. In the first row range #0 is good and only #1 is
        // bad, and even so nothing of it is stored.
        EXPECT_EQ(ZRPriceSpread::effectiveTable(1).size(), 3u);
    }
    // Code 0 and an empty list are ignored, not treated as a request to remove a table. Clearing
    // is left to clearSpreadTables().
    ZRPriceSpread::setSpreadTable(0, ascending);
    ZRPriceSpread::setSpreadTable(2, {});
    EXPECT_TRUE(log.contains("setSpreadTable ignored: code=0, ranges=3 (keep current table)"));
    EXPECT_TRUE(log.contains("setSpreadTable ignored: code=2, ranges=0 (keep current table)"));
    EXPECT_FALSE(ZRPriceSpread::usingInjectedTable(2));

    // A table stored under code 4 is kept, but code 4 keeps answering from code 1.
    ZRPriceSpread::setSpreadTable(4, {{"0", "100000", "7.000"}});
    EXPECT_EQ(ZRPriceSpread::stepFor("hk", 4, "50", "").step, "0.100");

    // Equal lower bounds keep their input order.
    ZRPriceSpread::setSpreadTable(7, {{"1", "2", "0.01"}, {"5", "9", "0.05"}, {"1.0", "3", "0.02"}});
    // Bounds compare as numbers, so "1" and "1.0" are equal. Sorting puts the band from 5 first,
    // then the two equal ones as they came in: 0.05, 0.01, 0.02.
    const std::vector<ZRSpreadRange> seven = ZRPriceSpread::effectiveTable(7);
    ASSERT_EQ(seven.size(), 3u);
    EXPECT_EQ(seven[1].value, "0.01");
    EXPECT_EQ(seven[2].value, "0.02");

    ZRPriceSpread::clearSpreadTables();
    // The three codes are 1, 4 and 7. The table under code 4 counts although no lookup for code 4
    // used it, while the ignored calls for codes 0 and 2 left nothing to drop.
    EXPECT_TRUE(log.contains("[spread] injected tables cleared: 3 code(s) dropped, back to built-in"));
    EXPECT_FALSE(ZRPriceSpread::usingInjectedTable(1));
    EXPECT_EQ(ZRPriceSpread::stepFor("hk", 1, "50", "").step, "0.050");
}

// A writer thread keeps replacing and clearing the table of code 1 while this
// thread steps prices: every answer comes from one whole table.
TEST_F(PriceSpread, InjectionFromAnotherThreadNeverTearsARead)
{
    // Each table uses a single tick in all its bands and has its own number of bands, 3 against 5.
    // Any answer thus shows which table it came from.
    const std::vector<ZRSpreadRange> tableA = {{"0", "10", "0.002"}, {"10", "100", "0.002"}, {"100", "999", "0.002"}};
    const std::vector<ZRSpreadRange> tableB = {{"0", "5", "0.008"},   {"5", "20", "0.008"},  {"20", "60", "0.008"},
                                               {"60", "200", "0.008"}, {"200", "999", "0.008"}};
    // Stored highest band first.
    const std::vector<ZRSpreadRange> storedA(tableA.rbegin(), tableA.rend());
    const std::vector<ZRSpreadRange> storedB(tableB.rbegin(), tableB.rend());
    // Written by the writer and read by this thread, hence atomic.
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 0; i < 3000; ++i) {
            ZRPriceSpread::setSpreadTable(1, tableA);
            ZRPriceSpread::setSpreadTable(1, tableB);
            // Every seventh round also clears, 429 times in 3000 rounds, so that reads can meet
            // the built-in table as well.
            if (i % 7 == 0)
                ZRPriceSpread::clearSpreadTables();
        }
        done = true;
    });
    const std::set<std::string> steps = {"0.002", "0.008", "0.050"};
    // 50 lies on the grid of all three ticks (50 / 0.008 is 6250), so a step up adds exactly one
    // tick of the table in force.
    const std::set<std::string> upFrom50 = {"50.002", "50.008", "50.050"};
    int reads = 0;
    // Reads go on until the writer has finished, and number at least 100 even if it finishes
    // first.
    while (!done || reads < 100) {
        ++reads;
        EXPECT_EQ(steps.count(ZRPriceSpread::stepFor("hk", 1, "50", "").step), 1u);
        // Asked through code 4, which answers from the table of code 1 that the writer is
        // replacing.
        EXPECT_EQ(upFrom50.count(ZRPriceSpread::stepBy("hk", 4, "50", true, "")), 1u);
        const std::vector<ZRSpreadRange> table = ZRPriceSpread::effectiveTable(1);
        ASSERT_TRUE(table == storedA || table == storedB || table == ZRPriceSpread::builtinTable(1));
        // A separate call, by which time the writer may have swapped the table again. The count is
        // therefore checked against all three possible sizes and not against the table just read.
        const int count = ZRPriceSpread::spreadRangeCount(1);
        EXPECT_TRUE(count == 3 || count == 5 || count == 12) << count;
    }
    writer.join();
}

} // namespace
