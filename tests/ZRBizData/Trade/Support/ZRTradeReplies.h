#pragma once

#include "ZRBizData/Trade/Service/IZRTradeDataService.h"

#include <utility>
#include <vector>

// Every answer a query's callback was given, in order.
template <typename T>
struct Replies
{
    std::vector<std::pair<bool, T>> got;
    IZRTradeDataService::Callback<T> callback()
    {
        return [this](bool ok, const T &value) { got.emplace_back(ok, value); };
    }
    size_t size() const { return got.size(); }
    bool ok() const { return got.back().first; }
    const T &value() const { return got.back().second; }
};
