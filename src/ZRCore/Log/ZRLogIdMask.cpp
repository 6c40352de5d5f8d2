/*
 * Finds known ids in a log line by their value and puts their masked form in place. add copies the
 * current Snapshot, extends and indexes the copy, and swaps it in under the mutex; a published
 * Snapshot is not changed again. mask takes a reference to the current Snapshot and scans the line
 * from left to right without the lock, so a set replaced meanwhile lives on until its last reader
 * lets go.
 */
#include "ZRCore/Log/ZRLogIdMask.h"

#include "ZRCore/Log/ZRLogMask.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_set>

namespace zr {

namespace {

bool isAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

struct ZRLogIdMask::Snapshot
{
    struct Id
    {
        std::string text;
        std::string masked;
        bool digitsOnly = false;
    };
    // In the order they were added.
    std::vector<Id> ids;
    // Per first byte, the ids starting with it, longest first.
    std::array<std::vector<uint16_t>, 256> byFirstByte;
    // True where byFirstByte has a candidate, so that the scan in mask can pass a byte without
    // touching a vector.
    std::array<bool, 256> startsAnId{};

    // Rebuilds both tables from ids. Needed after a change to ids, since the tables hold positions
    // in it. Texts must not be empty, which kMinLength ensures in add.
    void index()
    {
        for (std::vector<uint16_t> &candidates : byFirstByte)
            candidates.clear();
        startsAnId.fill(false);
        for (size_t i = 0; i < ids.size(); ++i) {
            const auto first = static_cast<unsigned char>(ids[i].text.front());
            byFirstByte[first].push_back(uint16_t(i));
            startsAnId[first] = true;
        }
        for (std::vector<uint16_t> &candidates : byFirstByte) {
            // With "123456" and "123456-01" both known, the longer one has to be tried first, or
            // its tail would stay readable.
            std::stable_sort(candidates.begin(), candidates.end(),
                             [this](uint16_t a, uint16_t b) { return ids[a].text.size() > ids[b].text.size(); });
        }
    }

    // The id standing whole at `at`, where an id may start; `digits` is the
    // length of the run of digits there.
    const Id *idAt(std::string_view line, size_t at, size_t digits) const
    {
        for (const uint16_t index : byFirstByte[static_cast<unsigned char>(line[at])]) {
            const Id &id = ids[index];
            if (id.digitsOnly) {
                // The whole run or nothing.
                if (id.text.size() == digits && line.compare(at, digits, id.text) == 0)
                    return &id;
                continue;
            }
            // compare stops at the end of the line, so an id cut off there does not match.
            if (line.compare(at, id.text.size(), id.text) != 0)
                continue;
            const size_t end = at + id.text.size();
            if (end < line.size() && isAsciiDigit(id.text.back()) && isAsciiDigit(line[end]))
                continue;
            return &id;
        }
        return nullptr;
    }
};

ZRLogIdMask::ZRLogIdMask() = default;
ZRLogIdMask::~ZRLogIdMask() = default;

ZRLogIdMask &ZRLogIdMask::shared()
{
    // Never destroyed: a thread may still log while the process exits.
    static auto *mask = new ZRLogIdMask;
    return *mask;
}

void ZRLogIdMask::add(const std::vector<std::string> &ids)
{
    std::lock_guard lock(m_mutex);
    auto next = std::make_shared<Snapshot>();
    if (m_snapshot)
        next->ids = m_snapshot->ids;
    // Holds views into next->ids, good only until the erase below moves those strings. The views
    // in added point into the argument and stay valid.
    std::unordered_set<std::string_view> known;
    for (const Snapshot::Id &id : next->ids)
        known.insert(id.text);
    std::vector<std::string_view> added;
    for (const std::string &id : ids) {
        // Past the cap, the call's first ids are kept (the uin comes first).
        if (added.size() == kMaxIds)
            break;
        if (id.size() >= kMinLength && id.size() <= kMaxLength && known.insert(id).second)
            added.push_back(id);
    }
    if (added.empty())
        return;
    // With 1020 ids kept and 10 added, room is 1014, so the 6 oldest go.
    const size_t room = kMaxIds - added.size();
    if (next->ids.size() > room)
        next->ids.erase(next->ids.begin(), next->ids.end() - std::ptrdiff_t(room));
    for (const std::string_view id : added)
        next->ids.push_back({std::string(id), maskSecret(id), std::all_of(id.begin(), id.end(), isAsciiDigit)});
    next->index();
    m_snapshot = std::move(next);
    m_any.store(true, std::memory_order_release);
}

void ZRLogIdMask::clear()
{
    std::lock_guard lock(m_mutex);
    m_snapshot.reset();
    m_any.store(false, std::memory_order_release);
}

std::shared_ptr<const ZRLogIdMask::Snapshot> ZRLogIdMask::snapshot() const
{
    std::lock_guard lock(m_mutex);
    return m_snapshot;
}

bool ZRLogIdMask::mask(std::string_view line, std::string &out) const
{
    if (isEmpty())
        return false;
    // Can be null although isEmpty said no, as clear may run between the two.
    const std::shared_ptr<const Snapshot> ids = snapshot();
    if (!ids)
        return false;
    bool found = false;
    size_t copied = 0;
    const size_t size = line.size();
    for (size_t at = 0; at < size;) {
        // Most bytes start no id: a tight loop passes them.
        while (at < size && !ids->startsAnId[static_cast<unsigned char>(line[at])])
            ++at;
        if (at == size)
            break;
        // No id starts inside a run of digits.
        if (isAsciiDigit(line[at]) && at > 0 && isAsciiDigit(line[at - 1])) {
            // Reached when the tight loop stopped within a number: in "91234567", with '1' but not
            // '9' starting an id, the 9 is passed and the 1 must not match.
            ++at;
            continue;
        }
        size_t digits = 0;
        while (at + digits < size && isAsciiDigit(line[at + digits]))
            ++digits;
        const Snapshot::Id *id = ids->idAt(line, at, digits);
        if (!id) {
            // A run of digits is passed at once, as no id may start further in.
            at += digits > 0 ? digits : 1;
            continue;
        }
        // Cleared at the first hit only: without one, out keeps its old text. line must not be a
        // view into out.
        if (!found)
            out.clear();
        found = true;
        out.append(line.substr(copied, at - copied));
        out.append(id->masked);
        at += id->text.size();
        copied = at;
    }
    if (found)
        out.append(line.substr(copied));
    return found;
}

std::string ZRLogIdMask::masked(std::string_view line) const
{
    std::string out;
    return mask(line, out) ? out : std::string(line);
}

} // namespace zr
