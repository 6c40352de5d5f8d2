#pragma once

// Market facts of one security that every order rule reads. The US order
// rules build the quote-derived part; the order panel adds the spread code,
// best prices and lot size from its own quote and order book.

#include <cstdint>
#include <string>

struct ZROrderMarketContext
{
    bool hasQuote = false;
    std::string marketCode; // lower-case
    std::string priceStep;  // explicit tick; empty: from the spread table
    int32_t spreadCode = 0;
    std::string bidPrice;
    std::string askPrice;
    int32_t lotSize = 0; // 0 or less: unknown
    bool tradableNow = true;
    std::string untradableNote;
    bool fractionalSupported = false; // through the user's US channel
    bool overnightSupported = false;  // through the user's US channel
    bool nightQuoteAvailable = false;
    std::string latestPrice; // decimal text for the current session
};
