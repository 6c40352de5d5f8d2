#pragma once

#include <string>

// One fill of an order.
struct ZROrderTransaction
{
    std::string currency;
    std::string filledPrice;    // decimal
    std::string filledQuantity; // quantity
    std::string filledTime;
};
