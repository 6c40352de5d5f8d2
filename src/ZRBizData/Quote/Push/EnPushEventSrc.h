#pragma once

// Where a quote change announced in message 256 came from.
enum class EnPushEventSrc : int {
    Push = 0,         // a push frame; aggregated for 10 ms
    Http = 1,         // an HTTP reply, and the self-heal announcement
    MarketStatus = 3, // a market status was written
    Unsubscribed = 4, // the last subscriber left; cached data may be gone
    CacheReplay = 5,  // data already cached when a subscriber joined
};
