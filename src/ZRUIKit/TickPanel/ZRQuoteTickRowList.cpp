/*
 * Stores rows in chunks filled from the oldest end, so an index counted from the newest row is
 * turned into a position, then split into chunk and slot. Writers either claim an unused slot
 * through `taken` or go through ownChunk, which copies a chunk another list can see. Trimming
 * moves m_front and m_size and lets go of chunks with no shown row. The arithmetic needs m_front
 * to lie inside the first chunk and the chunk count to be (m_front + m_size) / kChunkRows, rounded
 * up.
 */
#include "ZRUIKit/TickPanel/ZRQuoteTickRowList.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <utility>

namespace {

// Rows per chunk: a push copies at most this many, a copy of the list one pointer per chunk.
constexpr qsizetype kChunkRows = 256;

} // namespace

struct ZRQuoteTickRowList::Chunk {
    std::array<ZRQuoteTickRow, kChunkRows> rows;
    // Slots handed out so far. A list writes a new slot in a shared chunk only
    // by taking it here, so no other list ever shows that slot.
    qsizetype taken = 0;
};

ZRQuoteTickRowList::ZRQuoteTickRowList() = default;

ZRQuoteTickRowList::ZRQuoteTickRowList(const QList<ZRQuoteTickRow> &rows)
{
    for (qsizetype i = rows.size() - 1; i >= 0; --i)
        prependNewest(rows.at(i));
}

ZRQuoteTickRowList::~ZRQuoteTickRowList() = default;
ZRQuoteTickRowList::ZRQuoteTickRowList(const ZRQuoteTickRowList &other) = default;
ZRQuoteTickRowList::ZRQuoteTickRowList(ZRQuoteTickRowList &&other) noexcept
    : m_chunks(std::move(other.m_chunks))
    , m_front(std::exchange(other.m_front, 0))
    , m_size(std::exchange(other.m_size, 0))
{
}
ZRQuoteTickRowList &ZRQuoteTickRowList::operator=(const ZRQuoteTickRowList &other) = default;
ZRQuoteTickRowList &ZRQuoteTickRowList::operator=(ZRQuoteTickRowList &&other) noexcept
{
    m_chunks = std::move(other.m_chunks);
    // The source must end with no chunks as its counts go to zero, so that it stays a valid empty
    // list.
    other.m_chunks.clear();
    m_front = std::exchange(other.m_front, 0);
    m_size = std::exchange(other.m_size, 0);
    return *this;
}

// Gives a writable row from a const method, as the chunks sit behind pointers. To change a row, go
// through ownChunk, or other lists would show the change too.
ZRQuoteTickRow &ZRQuoteTickRowList::rowAt(qsizetype position) const
{
    return m_chunks.at(position / kChunkRows)->rows[size_t(position % kChunkRows)];
}

const ZRQuoteTickRow &ZRQuoteTickRowList::at(qsizetype index) const
{
    Q_ASSERT(index >= 0 && index < m_size);
    // With m_front 10 and m_size 300, index 0 is position 309, which is slot 53 of chunk 1, and
    // index 299 is position 10.
    return rowAt(m_front + m_size - 1 - index);
}

ZRQuoteTickRowList::Chunk &ZRQuoteTickRowList::ownChunk(qsizetype chunk, qsizetype filled)
{
    const std::shared_ptr<Chunk> &held = m_chunks.at(chunk);
    // Copying a list shares the QList buffer without raising the chunks' use counts, so a count of
    // 1 proves sole ownership only when that buffer is unshared as well.
    if (m_chunks.isDetached() && held.use_count() == 1) {
        // Nobody else sees it: the slots past what this list shows are free again.
        held->taken = filled;
        return *held;
    }
    auto copy = std::make_shared<Chunk>();
    // Copies from slot 0, hidden rows included, so that each row keeps its slot number.
    std::copy(held->rows.cbegin(), held->rows.cbegin() + filled, copy->rows.begin());
    copy->taken = filled;
    m_chunks[chunk] = copy;
    return *copy;
}

ZRQuoteTickRow &ZRQuoteTickRowList::operator[](qsizetype index)
{
    Q_ASSERT(index >= 0 && index < m_size);
    const qsizetype position = m_front + m_size - 1 - index;
    const qsizetype chunk = position / kChunkRows;
    const qsizetype end = m_front + m_size;
    // Only the last chunk can be partly filled: rows ending at position 310 fill 310 - 256 = 54 of
    // its slots.
    const qsizetype filled = chunk == m_chunks.size() - 1 ? end - chunk * kChunkRows : kChunkRows;
    return ownChunk(chunk, filled).rows[size_t(position % kChunkRows)];
}

QList<ZRQuoteTickRow> ZRQuoteTickRowList::toList() const
{
    QList<ZRQuoteTickRow> rows;
    rows.reserve(m_size);
    for (qsizetype i = 0; i < m_size; ++i)
        rows.append(at(i));
    return rows;
}

void ZRQuoteTickRowList::prependNewest(const ZRQuoteTickRow &row)
{
    const qsizetype position = m_front + m_size;
    const qsizetype chunk = position / kChunkRows;
    const qsizetype slot = position % kChunkRows;
    if (chunk == m_chunks.size())
        m_chunks.append(std::make_shared<Chunk>());
    Chunk *target = m_chunks.at(chunk).get();
    // `taken` is also ahead of the slot after this list removed its newest rows; if no other list
    // holds the chunk, ownChunk then frees the slot without copying.
    if (target->taken != slot) {
        // Another list shows this slot already: this list goes on in a chunk of its own.
        target = &ownChunk(chunk, slot);
    }
    target->taken = slot + 1;
    target->rows[size_t(slot)] = row;
    ++m_size;
}

void ZRQuoteTickRowList::removeNewest(qsizetype count)
{
    m_size -= qBound<qsizetype>(0, count, m_size);
    if (m_size == 0) {
        clear();
        return;
    }
    // Rounded up: 310 remaining positions need (310 + 255) / 256 = 2 chunks.
    const qsizetype chunks = (m_front + m_size + kChunkRows - 1) / kChunkRows;
    if (m_chunks.size() > chunks)
        m_chunks.resize(chunks);
}

void ZRQuoteTickRowList::removeOldest(qsizetype count)
{
    count = qBound<qsizetype>(0, count, m_size);
    m_size -= count;
    m_front += count;
    if (m_size == 0) {
        clear();
        return;
    }
    // Brings m_front back below kChunkRows: at 600, two chunks go and 88 remains. shownSlots
    // depends on this, since it applies m_front to chunk 0 alone.
    if (const qsizetype dropped = m_front / kChunkRows; dropped > 0) {
        m_chunks.remove(0, dropped);
        m_front -= dropped * kChunkRows;
    }
}

void ZRQuoteTickRowList::appendOldest(const QList<ZRQuoteTickRow> &rows)
{
    if (rows.isEmpty())
        return;
    // Older pages come seldom: the list is laid out again from its oldest row.
    ZRQuoteTickRowList joined(rows);
    // The kept rows are copied into new chunks, oldest first, so the result shares none with
    // earlier copies of this list.
    for (qsizetype i = m_size - 1; i >= 0; --i)
        joined.prependNewest(at(i));
    *this = std::move(joined);
}

void ZRQuoteTickRowList::clear()
{
    m_chunks.clear();
    m_front = 0;
    m_size = 0;
}

bool ZRQuoteTickRowList::operator==(const ZRQuoteTickRowList &other) const
{
    if (m_size != other.m_size)
        return false;
    for (qsizetype i = 0; i < m_size; ++i) {
        const ZRQuoteTickRow &mine = at(i);
        const ZRQuoteTickRow &theirs = other.at(i);
        // Rows in a shared chunk have the same address, which saves comparing their texts.
        if (&mine != &theirs && !(mine == theirs))
            return false;
    }
    return true;
}

std::pair<qsizetype, qsizetype> ZRQuoteTickRowList::shownSlots(qsizetype chunk) const
{
    // A single chunk is both first and last: m_front 10 and m_size 20 give {10, 30}.
    const qsizetype first = chunk == 0 ? m_front : 0;
    const qsizetype end = chunk == m_chunks.size() - 1 ? m_front + m_size - chunk * kChunkRows : kChunkRows;
    return {first, end};
}

void ZRQuoteTickRowList::compareWith(const ZRQuoteTickRowList &before, const RowVisitor &added,
                                     const RowVisitor &dropped) const
{
    const auto visit = [](const Chunk &chunk, qsizetype first, qsizetype end, const RowVisitor &visitor) {
        for (qsizetype slot = first; slot < end; ++slot)
            visitor(chunk.rows[size_t(slot)]);
    };
    // Chunks are matched by address, so equal rows in separate chunks do not match.
    QHash<const Chunk *, qsizetype> beforeChunks;
    beforeChunks.reserve(before.m_chunks.size());
    for (qsizetype i = 0; i < before.m_chunks.size(); ++i)
        beforeChunks.insert(before.m_chunks.at(i).get(), i);
    QList<bool> matched(before.m_chunks.size(), false);
    for (qsizetype i = 0; i < m_chunks.size(); ++i) {
        const Chunk &chunk = *m_chunks.at(i);
        const auto [first, end] = shownSlots(i);
        const auto found = beforeChunks.constFind(&chunk);
        if (found == beforeChunks.constEnd()) {
            visit(chunk, first, end, added);
            continue;
        }
        matched[*found] = true;
        const auto [beforeFirst, beforeEnd] = before.shownSlots(*found);
        // A slot that two lists sharing a chunk both show is never written
        // again: there both show the same row.
        const qsizetype commonFirst = std::max(first, beforeFirst);
        const qsizetype commonEnd = std::min(end, beforeEnd);
        // Without a common slot the split below would go wrong: for [50, 60) against [0, 40) it
        // would report slots 40 to 49 as added, though neither list shows them.
        if (commonFirst >= commonEnd) {
            visit(chunk, first, end, added);
            visit(chunk, beforeFirst, beforeEnd, dropped);
            continue;
        }
        // For [10, 60) against an earlier [4, 58), slots 58 and 59 are added and slots 4 to 9
        // dropped.
        visit(chunk, first, commonFirst, added);
        visit(chunk, commonEnd, end, added);
        visit(chunk, beforeFirst, commonFirst, dropped);
        visit(chunk, commonEnd, beforeEnd, dropped);
    }
    for (qsizetype i = 0; i < before.m_chunks.size(); ++i) {
        if (matched.at(i))
            continue;
        const auto [first, end] = before.shownSlots(i);
        visit(*before.m_chunks.at(i), first, end, dropped);
    }
}
