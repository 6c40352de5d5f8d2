#pragma once

#include <string>

// Where and how an analytics backend delivers: filled by ZRTracker::init.
struct ZRTrackBackendConfig
{
    std::string serverUrl; // the collector address, without the token
    std::string token;     // appended to the query when not empty
    bool debug = false;
};
