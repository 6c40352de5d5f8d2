#pragma once

#include "ZRUIKit/TickPanel/ZRQuoteTickRow.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QList>

#include <functional>
#include <memory>
#include <utility>

// The tick rows of a snapshot, newest first. Copies share their rows: the
// rows live oldest first in fixed chunks that copies hold in common, so a
// push that adds a row at the newest end, drops rows at either end or edits
// one row copies at most one chunk, however many rows the list holds. Every
// copy keeps the rows it had. Reads as a list of rows; converts from and to
// one. Copies that share chunks are used on one thread.
class ZRUIKIT_EXPORT ZRQuoteTickRowList
{
public:
    ZRQuoteTickRowList();
    ZRQuoteTickRowList(const QList<ZRQuoteTickRow> &rows); // implicit: a list of rows is a snapshot's rows
    ~ZRQuoteTickRowList();
    ZRQuoteTickRowList(const ZRQuoteTickRowList &other);
    ZRQuoteTickRowList(ZRQuoteTickRowList &&other) noexcept;
    ZRQuoteTickRowList &operator=(const ZRQuoteTickRowList &other);
    ZRQuoteTickRowList &operator=(ZRQuoteTickRowList &&other) noexcept;

    qsizetype size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    // Index 0 is the newest row.
    const ZRQuoteTickRow &at(qsizetype index) const;
    const ZRQuoteTickRow &operator[](qsizetype index) const { return at(index); }
    // A row to change in place; its chunk is copied first when another list shares it.
    ZRQuoteTickRow &operator[](qsizetype index);
    QList<ZRQuoteTickRow> toList() const;
    operator QList<ZRQuoteTickRow>() const { return toList(); }

    // The row becomes the newest (index 0).
    void prependNewest(const ZRQuoteTickRow &row);
    void removeNewest(qsizetype count);
    void removeOldest(qsizetype count);
    // The rows, newest first, become the oldest ones, after the kept rows.
    void appendOldest(const QList<ZRQuoteTickRow> &rows);
    void clear();

    bool operator==(const ZRQuoteTickRowList &other) const;

    using RowVisitor = std::function<void(const ZRQuoteTickRow &)>;
    // Hands `added` each row this list holds and `before` does not, and
    // `dropped` each row `before` holds and this list does not, in no order.
    // The rows both show from the chunks they share are passed over, so the
    // cost follows the chunks and the rows that differ, not the rows held; a
    // row each holds in a chunk of its own counts as dropped and added again.
    void compareWith(const ZRQuoteTickRowList &before, const RowVisitor &added, const RowVisitor &dropped) const;

private:
    struct Chunk;
    using Chunks = QList<std::shared_ptr<Chunk>>;

    // The chunk holding `position` (oldest first), copied first unless this list alone holds it.
    Chunk &ownChunk(qsizetype chunk, qsizetype filled);
    ZRQuoteTickRow &rowAt(qsizetype position) const;
    // The slots [first, second) of a chunk that this list shows.
    std::pair<qsizetype, qsizetype> shownSlots(qsizetype chunk) const;

    Chunks m_chunks; // oldest first; the last one holds the newest row
    qsizetype m_front = 0; // rows of the first chunk this list no longer shows
    qsizetype m_size = 0;
};
