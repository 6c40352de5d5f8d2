#pragma once

#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>

// Collects every page of a paged list into one result, 999 rows a request.
// `T` has `start`, `count`, `total` and `list`. The loop fails as a whole
// (done(false, T{}) once, rows dropped) on a failed page, a negative total, a
// total that changed between pages, an order id seen twice (rows without an
// `orderId` member, such as holdings, and empty ids are never compared), more
// rows than the total, or an empty page before the total is reached. Each
// page after the first is requested from a zero-delay timer, never from inside
// the previous reply. The loop cannot be cancelled; a fetchPage that never
// answers ends it silently.
template <typename T>
class ZRTradePanelPagination
{
public:
    using PageCallback = std::function<void(bool ok, const T &page)>;
    using FetchPage = std::function<void(int32_t start, int32_t count, PageCallback reply)>;
    using Done = std::function<void(bool ok, const T &result)>;

    static constexpr int32_t kPageSize = 999;

    struct State
    {
        FetchPage fetchPage;
        Done done;
        T accumulated;     // `start` stays 0; `total` from the first page
        int32_t nextStart = 0;
        std::unordered_set<std::string> seenIds;
    };

    static void start(FetchPage fetchPage, Done done)
    {
        auto state = std::make_shared<State>();
        state->fetchPage = std::move(fetchPage);
        state->done = std::move(done);
        loadNext(state);
    }

    static void loadNext(const std::shared_ptr<State> &state)
    {
        state->fetchPage(state->nextStart, kPageSize,
                         [state](bool ok, const T &page) { onPage(state, ok, page); });
    }

private:
    using Row = typename decltype(T::list)::value_type;
    static constexpr bool hasOrderIds = requires(const Row &row) { row.orderId; };

    static void fail(const std::shared_ptr<State> &state)
    {
        if (state->done)
            state->done(false, T{});
    }

    static void onPage(const std::shared_ptr<State> &state, bool ok, const T &page)
    {
        if (!ok || page.total < 0)
            return fail(state);
        T &acc = state->accumulated;
        if (state->nextStart == 0)
            acc.total = page.total;
        else if (page.total != acc.total)
            return fail(state);
        if constexpr (hasOrderIds)
            for (const auto &row : page.list)
                if (!row.orderId.empty() && !state->seenIds.insert(row.orderId).second)
                    return fail(state);
        acc.list.insert(acc.list.end(), page.list.begin(), page.list.end());
        const auto n = static_cast<int64_t>(acc.list.size());
        if (n > acc.total)
            return fail(state);
        if (n == acc.total) {
            acc.count = static_cast<int32_t>(n);
            if (state->done)
                state->done(true, acc);
            return;
        }
        if (page.list.empty())
            return fail(state);
        state->nextStart = static_cast<int32_t>(n);
        QTimer::singleShot(0, [state] { loadNext(state); });
    }
};
