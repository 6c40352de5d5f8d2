#pragma once

// The side of an order as the order ticket takes it; other values are refused.
enum EnZROrderDirection : int {
    kZROrderDirectionBuy = 1,
    kZROrderDirectionSell = 2,
};
