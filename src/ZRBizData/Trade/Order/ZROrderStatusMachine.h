#pragma once

#include "ZRBizData/ZRBizDataGlobal.h"

#include <cstdint>

struct ZROrder;

// The gateway's order status codes the rules know ("orderStatus").
enum EnZROrderStatus : int32_t {
    kZROrderStatusNone = 0,
    kZROrderStatus10 = 10,
    kZROrderStatus11 = 11,
    kZROrderStatus20 = 20,
    kZROrderStatus21 = 21,
    kZROrderStatus22 = 22,
    kZROrderStatus23 = 23,
    kZROrderStatus30 = 30,
    kZROrderStatus40 = 40,
    kZROrderStatus50 = 50,
    kZROrderStatus60 = 60,
    kZROrderStatus70 = 70,
    kZROrderStatus71 = 71,
    kZROrderStatus80 = 80,
    kZROrderStatus90 = 90,
    kZROrderStatus91 = 91,
    kZROrderStatus92 = 92,
    kZROrderStatus100 = 100,
    kZROrderStatus101 = 101,
    kZROrderStatus999 = 999,
};

// Which orders a security's order list shows.
enum class EnZRSecurityOrderFilter : int32_t { All = 0, Open = 1, NotOpen = 2 };

// The status group an order list shows for an order, by the gateway's
// numbering; 0 means none.
enum class EnZRSecurityOrderStatusCategory : int32_t {
    None = 0,
    Category1 = 1, // 20, 21, 22, 23
    Category2 = 2, // 10, 40
    Category3 = 3, // 60
    Category4 = 4, // 50
    Category5 = 5, // 80
    Category6 = 6, // 70, 71
    Category7 = 7, // 90, 91, 92, 11, 30
    Category8 = 8, // 100, 101
};

// Whether an order may be cancelled or modified, is open or final, whether a
// status change seen while tracking it is plausible, and its list category.
// Stateless; any thread. Logs under the "Trade" category.
class ZRBIZDATA_EXPORT ZROrderStatusMachine
{
public:
    static bool canCancel(const ZROrder &order);
    static bool canModify(const ZROrder &order);
    static bool canTransition(int32_t from, int32_t to);
    // Open when either the gateway's flag or the status says so.
    static bool isOpen(const ZROrder &order);
    static bool isTerminal(int32_t status);
    static bool matchesSecurityOrderFilter(const ZROrder &order, EnZRSecurityOrderFilter filter);
    static EnZRSecurityOrderStatusCategory securityOrderStatusCategory(const ZROrder &order);
};
