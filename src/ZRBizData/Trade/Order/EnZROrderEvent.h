#pragma once

#include <cstdint>

// A difference between two polls of the open orders.
enum class EnZROrderEvent : int32_t {
    Added = 0,         // the new answer has an order the previous one lacked
    StatusChanged = 1, // an order of both has another status
    Removed = 2,       // the previous answer had an order the new one lacks
};
