#pragma once

#include <cstdint>

// Server environments; the value is also the row of the environment table.
enum EnServerEnv : int32_t {
    sit = 0,
    uat = 1,
    prd = 2,
};

// Groups of the production subdomain table.
enum EnZRSubdomainKind : int32_t {
    kZRSubdomainGrey = 0,    // grey-release deployment
    kZRSubdomainHongKong = 1,
    kZRSubdomainShanghai = 2,
};
