#pragma once

#include "ZRCore/ZRCoreGlobal.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace zr {

// The signed-in user's ids (uin, account, client and sub-account ids) as
// every written line shows them: wherever one stands in a line, under a JSON
// member of any name, in a list, a URL query, a token such as "qt-<uin>" or
// free text, it becomes its maskSecret. An id stands whole: one that begins
// (ends) with a digit is not found right after (before) another digit, so
// it is never taken out of a longer number.
//
// Ids stay masked until the process ends: a line written after a logout or a
// user switch masks the former user's ids too (they are harmless to mask).
// The process log masks every line it writes with shared().
//
// Added on any thread (the main thread does) and read by every thread that
// writes a line: an addition publishes a new immutable set under the lock,
// and a line is masked with the set it took. With no id added a line costs
// one atomic load.
class ZRCORE_EXPORT ZRLogIdMask
{
public:
    // Shorter ids are left to the masking by member name: a line is full of
    // shorter numbers (Hong Kong codes are five digits, clock times, counts,
    // quantities, prices, source lines) that masking by value would blank,
    // and the masked form of a five-character id would show four of its five.
    static constexpr std::size_t kMinLength = 6;
    // Longer texts are no id of ours.
    static constexpr std::size_t kMaxLength = 64;
    // Kept at most; the oldest additions go first.
    static constexpr std::size_t kMaxIds = 1024;

    ZRLogIdMask();
    ~ZRLogIdMask();
    ZRLogIdMask(const ZRLogIdMask &) = delete;
    ZRLogIdMask &operator=(const ZRLogIdMask &) = delete;

    // The one the process log masks its lines with.
    static ZRLogIdMask &shared();

    // Masks `ids` from now on; texts shorter than kMinLength or longer than
    // kMaxLength, and ids already masked, are skipped.
    void add(const std::vector<std::string> &ids);
    // Forgets every id, as in a process of its own (tests).
    void clear();
    bool isEmpty() const noexcept { return !m_any.load(std::memory_order_acquire); }

    // Whether `line` holds an id; if so `out` is replaced by the line with
    // every id masked (its memory is reused from line to line).
    bool mask(std::string_view line, std::string &out) const;
    std::string masked(std::string_view line) const;

private:
    struct Snapshot;

    std::shared_ptr<const Snapshot> snapshot() const;

    mutable std::mutex m_mutex;
    std::shared_ptr<const Snapshot> m_snapshot;
    std::atomic<bool> m_any{false};
};

} // namespace zr
