// Every library is built against one declaration of the quote service: each
// operation must sit in its own place of the virtual table.
#include "ZRBizData/Quote/Service/IZRQuoteDataService.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#if defined(__GNUC__) && !defined(_WIN32)

namespace {

using I = IZRQuoteDataService;

// The Itanium C++ ABI stores a pointer to a virtual member function as one
// plus the byte offset of its entry in the virtual table.
template <typename Member>
std::ptrdiff_t slotOf(Member member)
{
    // Under that ABI a pointer to a member function is a pair of words, so on a 64-bit build the
    // check reads 16 == 2 * 8. A Member of another size, such as a pointer to a data member, which
    // is a single word, stops the build here instead of being decoded into a meaningless slot.
    static_assert(sizeof(Member) == 2 * sizeof(std::ptrdiff_t));
    // The first word holds the encoded table entry. The second is the adjustment applied to the
    // object pointer before the call; it is copied along but takes no part in the result.
    std::ptrdiff_t words[2];
    // The language has no cast from a member function pointer to an integer, and reading it
    // through a ptrdiff_t pointer would break the aliasing rules, so its bytes are copied. The
    // size is that of the array, which the assertion above has made equal to sizeof(Member), so
    // the copy stays inside both objects.
    std::memcpy(words, &member, sizeof words);
    // Undoes the encoding: with 8-byte pointers the entry at slot 3 starts at byte 24 and is
    // stored as 25, and (25 - 1) / 8 gives 3. The divisor is cast because sizeof is unsigned and
    // would otherwise pull the whole division into unsigned arithmetic.
    return (words[0] - 1) / std::ptrdiff_t(sizeof(void *));
}

// One row of the check: the place an operation must have, the place the included header gives it,
// and the text that identifies it when the two differ. Both places have the same signed type, so
// they compare without conversion.
struct Slot
{
    // Written by hand and counted from zero, so it does not follow the header when that changes.
    // Slot 0 belongs to generateSubscriberId, which leaves no room for a virtual destructor
    // declared ahead of it: under this ABI a destructor takes two entries and would push every
    // operation down by two.
    std::ptrdiff_t expected;
    // Comes from slotOf, and so from the declaration this test was compiled with.
    std::ptrdiff_t actual;
    // Points to a string literal, which lives as long as the program. It only labels a failure and
    // is not compared with anything.
    const char *name;
};

} // namespace

// A caller compiled against the interface calls by slot number, so a shifted table makes it run a
// different operation without any link error. For example, a virtual function inserted between
// subscribeQuote and unsubscribeQuote moves the latter from 3 to 4, and every row from there on
// fails; the first name reported marks the place of the change. Swapping two neighbours fails just
// those two rows.
TEST(QuoteServiceInterface, EveryOperationInItsSlot)
{
    // Each row carries its own number, so the order of rows does not affect the result; ascending
    // order only makes a gap or a repeat easy to see. Taking the address needs a name that stands
    // for exactly one function: a removed, renamed or overloaded operation stops this table from
    // compiling. Only the position is read, so a changed parameter list in the same slot still
    // passes.
    const Slot slots[] = {
        {0, slotOf(&I::generateSubscriberId), "generateSubscriberId"},
        {1, slotOf(&I::setSubscriberTag), "setSubscriberTag"},
        {2, slotOf(&I::subscribeQuote), "subscribeQuote"},
        {3, slotOf(&I::unsubscribeQuote), "unsubscribeQuote"},
        {4, slotOf(&I::subscribeOptionQuote), "subscribeOptionQuote"},
        {5, slotOf(&I::unsubscribeOptionQuote), "unsubscribeOptionQuote"},
        {6, slotOf(&I::subscribePrePostQuote), "subscribePrePostQuote"},
        {7, slotOf(&I::unsubscribePrePostQuote), "unsubscribePrePostQuote"},
        {8, slotOf(&I::subscribeNightQuote), "subscribeNightQuote"},
        {9, slotOf(&I::unsubscribeNightQuote), "unsubscribeNightQuote"},
        {10, slotOf(&I::subscribeBriefQuote), "subscribeBriefQuote"},
        {11, slotOf(&I::unsubscribeBriefQuote), "unsubscribeBriefQuote"},
        {12, slotOf(&I::subscribeOrderbook), "subscribeOrderbook"},
        {13, slotOf(&I::unsubscribeOrderbook), "unsubscribeOrderbook"},
        {14, slotOf(&I::subscribeTick), "subscribeTick"},
        {15, slotOf(&I::unsubscribeTick), "unsubscribeTick"},
        {16, slotOf(&I::subscribeMinute), "subscribeMinute"},
        {17, slotOf(&I::unsubscribeMinute), "unsubscribeMinute"},
        {18, slotOf(&I::subscribeBrokerQueue), "subscribeBrokerQueue"},
        {19, slotOf(&I::unsubscribeBrokerQueue), "unsubscribeBrokerQueue"},
        {20, slotOf(&I::subscribeMarketStatus), "subscribeMarketStatus"},
        {21, slotOf(&I::unsubscribeMarketStatus), "unsubscribeMarketStatus"},
        {22, slotOf(&I::subscribeKline), "subscribeKline"},
        {23, slotOf(&I::unsubscribeKline), "unsubscribeKline"},
        {24, slotOf(&I::subscribeTopic), "subscribeTopic"},
        {25, slotOf(&I::unsubscribeTopic), "unsubscribeTopic"},
        {26, slotOf(&I::unsubscribeAll), "unsubscribeAll"},
        {27, slotOf(&I::clearKlineDiskCache), "clearKlineDiskCache"},
        {28, slotOf(&I::injectWsMessage), "injectWsMessage"},
        {29, slotOf(&I::requestQuote), "requestQuote"},
        {30, slotOf(&I::requestBriefQuote), "requestBriefQuote"},
        {31, slotOf(&I::requestOrderbook), "requestOrderbook"},
        {32, slotOf(&I::requestTick), "requestTick"},
        {33, slotOf(&I::requestTickPage), "requestTickPage"},
        {34, slotOf(&I::requestKline), "requestKline"},
        {35, slotOf(&I::requestMinute), "requestMinute"},
        {36, slotOf(&I::requestMinuteCached), "requestMinuteCached"},
        {37, slotOf(&I::requestDayMinute), "requestDayMinute"},
        {38, slotOf(&I::requestDayMinutes), "requestDayMinutes"},
        {39, slotOf(&I::requestBrokerQueue), "requestBrokerQueue"},
        {40, slotOf(&I::requestMarketStatus), "requestMarketStatus"},
        {41, slotOf(&I::requestGroupQuote), "requestGroupQuote"},
        {42, slotOf(&I::requestPrePostRank), "requestPrePostRank"},
        {43, slotOf(&I::requestNightRank), "requestNightRank"},
        {44, slotOf(&I::requestOptionRank), "requestOptionRank"},
        {45, slotOf(&I::requestOptionChain), "requestOptionChain"},
        {46, slotOf(&I::requestWarrantList), "requestWarrantList"},
        {47, slotOf(&I::requestDeepOrderbook), "requestDeepOrderbook"},
        {48, slotOf(&I::requestRelatedQuote), "requestRelatedQuote"},
        {49, slotOf(&I::requestUpDown), "requestUpDown"},
        {50, slotOf(&I::requestSecuStatus), "requestSecuStatus"},
        {51, slotOf(&I::requestSecuRealTime), "requestSecuRealTime"},
        {52, slotOf(&I::requestSparkline), "requestSparkline"},
        {53, slotOf(&I::requestOptionQuote), "requestOptionQuote"},
        {54, slotOf(&I::requestOptionMarketOverview), "requestOptionMarketOverview"},
        {55, slotOf(&I::requestOptionExpiryRank), "requestOptionExpiryRank"},
        {56, slotOf(&I::requestOptionTickAnomaly), "requestOptionTickAnomaly"},
        {57, slotOf(&I::requestOptionMarketStatus), "requestOptionMarketStatus"},
        {58, slotOf(&I::requestRawGet), "requestRawGet"},
        {59, slotOf(&I::requestRawPost), "requestRawPost"},
        {60, slotOf(&I::requestWatchList), "requestWatchList"},
        {61, slotOf(&I::postWatchList), "postWatchList"},
        {62, slotOf(&I::requestShortRatio), "requestShortRatio"},
        {63, slotOf(&I::requestShortCost), "requestShortCost"},
        {64, slotOf(&I::requestShortPosition), "requestShortPosition"},
        {65, slotOf(&I::requestStockBrokerHold), "requestStockBrokerHold"},
        {66, slotOf(&I::requestBrokerNames), "requestBrokerNames"},
        {67, slotOf(&I::requestSpreadTable), "requestSpreadTable"},
        {68, slotOf(&I::requestCapDist), "requestCapDist"},
        {69, slotOf(&I::requestCapFlow), "requestCapFlow"},
        {70, slotOf(&I::requestCompanyActionReminder), "requestCompanyActionReminder"},
        {71, slotOf(&I::requestActionDot), "requestActionDot"},
        {72, slotOf(&I::requestGroupBriefSecu), "requestGroupBriefSecu"},
        {73, slotOf(&I::requestGroupBriefFund), "requestGroupBriefFund"},
        {74, slotOf(&I::requestWarrantBasic), "requestWarrantBasic"},
        {75, slotOf(&I::requestHistoryMin), "requestHistoryMin"},
        {76, slotOf(&I::requestScQuota), "requestScQuota"},
        {77, slotOf(&I::requestScTurnover), "requestScTurnover"},
        {78, slotOf(&I::requestScCapflow), "requestScCapflow"},
        {79, slotOf(&I::requestScAccFlow), "requestScAccFlow"},
        {80, slotOf(&I::requestForexPrice), "requestForexPrice"},
        {81, slotOf(&I::requestHoliday), "requestHoliday"},
        {82, slotOf(&I::requestTradestats), "requestTradestats"},
        {83, slotOf(&I::requestTradestatsItems), "requestTradestatsItems"},
        {84, slotOf(&I::requestMarginRank), "requestMarginRank"},
        {85, slotOf(&I::requestChipDist), "requestChipDist"},
        {86, slotOf(&I::requestTradeCountRank), "requestTradeCountRank"},
        {87, slotOf(&I::requestGroupQuoteRaw), "requestGroupQuoteRaw"},
        {88, slotOf(&I::requestRelatedQuoteRaw), "requestRelatedQuoteRaw"},
        {89, slotOf(&I::requestOptionQuoteRaw), "requestOptionQuoteRaw"},
        {90, slotOf(&I::requestOptionChainRaw), "requestOptionChainRaw"},
        {91, slotOf(&I::requestWarrantListRaw), "requestWarrantListRaw"},
        {92, slotOf(&I::requestSparklineRaw), "requestSparklineRaw"},
        {93, slotOf(&I::requestRank), "requestRank"},
        {94, slotOf(&I::requestOptionRankRaw), "requestOptionRankRaw"},
        {95, slotOf(&I::requestOptionExpiryRankRaw), "requestOptionExpiryRankRaw"},
        {96, slotOf(&I::requestOptionTickAnomalyRaw), "requestOptionTickAnomalyRaw"},
        {97, slotOf(&I::requestUpDownRaw), "requestUpDownRaw"},
        {98, slotOf(&I::requestSecuStatusRaw), "requestSecuStatusRaw"},
        {99, slotOf(&I::requestOptionMarketStatusRaw), "requestOptionMarketStatusRaw"},
        {100, slotOf(&I::requestDeepOrderbookRaw), "requestDeepOrderbookRaw"},
        {101, slotOf(&I::getQuote), "getQuote"},
        {102, slotOf(&I::getBriefQuote), "getBriefQuote"},
        {103, slotOf(&I::getQuoteSessionSlice), "getQuoteSessionSlice"},
        {104, slotOf(&I::getOrderbook), "getOrderbook"},
        {105, slotOf(&I::getBrokerQueue), "getBrokerQueue"},
        {106, slotOf(&I::getMarketStatus), "getMarketStatus"},
        {107, slotOf(&I::getTicks), "getTicks"},
        {108, slotOf(&I::getMinute), "getMinute"},
        {109, slotOf(&I::getDayMinute), "getDayMinute"},
        {110, slotOf(&I::getDayMinutes), "getDayMinutes"},
        {111, slotOf(&I::getKline), "getKline"},
        {112, slotOf(&I::brokerName), "brokerName"},
        {113, slotOf(&I::ensureBrokerNames), "ensureBrokerNames"},
        {114, slotOf(&I::registerQuoteListener), "registerQuoteListener"},
        {115, slotOf(&I::registerBriefQuoteListener), "registerBriefQuoteListener"},
        {116, slotOf(&I::registerOrderbookListener), "registerOrderbookListener"},
        {117, slotOf(&I::registerTickListener), "registerTickListener"},
        {118, slotOf(&I::registerMinuteListener), "registerMinuteListener"},
        {119, slotOf(&I::registerBrokerQueueListener), "registerBrokerQueueListener"},
        {120, slotOf(&I::registerMarketStatusListener), "registerMarketStatusListener"},
        {121, slotOf(&I::unregisterListeners), "unregisterListeners"},
        {122, slotOf(&I::lastWatchListError), "lastWatchListError"},
    };
    // Slots 0 to 122 make 123 rows, so a row lost while editing is noticed. This counts the rows
    // above, not the entries of the virtual table: an operation appended to the interface needs
    // its own row here and a higher count.
    ASSERT_EQ(std::size(slots), 123u);
    // EXPECT_EQ lets the loop go on after a mismatch, so one run lists every displaced operation
    // by name.
    for (const Slot &s : slots)
        EXPECT_EQ(s.actual, s.expected) << s.name;
}

#endif
