// The US agreement states a profile's account rows tell.
#include "ZRBizData/User/ZRUserInfo.h"

#include <gtest/gtest.h>

namespace {

// A std::nullopt argument makes a row that does not carry the marker, which counts differently
// from a row carrying 0.
ZRUserAccount row(std::optional<int32_t> night, std::optional<int32_t> fractional)
{
    ZRUserAccount a;
    a.usNightStockContract = night;
    a.usFractionalTradingContract = fractional;
    return a;
}

TEST(UserContractState, RowsInOrder)
{
    struct Case
    {
        const char *name;
        std::vector<ZRUserAccount> rows;
        int32_t kind;
        bool hasUser;
        int32_t state;
    };
    // Kind 0 takes the first row that has a value: unset, 0, 1 gives 1, because the 0 is met
    // before the signed row. Kind 1 looks for a signed row anywhere, so 0 followed by 1 gives 2.
    // Without a user the state is 0 even if the row is signed for both.
    const std::vector<Case> cases = {
        {"no profile", {row(1, 1)}, 0, false, 0},
        {"night: the first row carrying it decides", {row(std::nullopt, 1), row(0, 1), row(1, 1)}, 0, true, 1},
        {"night signed", {row(std::nullopt, 0), row(1, 0)}, 0, true, 2},
        {"night: no row carries it", {row(std::nullopt, 1)}, 0, true, 1},
        {"fractional: any row signed", {row(1, 0), row(1, 1)}, 1, true, 2},
        {"fractional: none signed", {row(1, 0), row(1, std::nullopt)}, 1, true, 1},
        {"fractional: no rows", {}, 1, true, 1},
        {"other kind", {row(1, 1)}, 2, true, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ZRUserInfo info;
        info.accounts = c.rows;
        EXPECT_EQ(info.usContractState(c.kind, c.hasUser), c.state);
    }
}

} // namespace
