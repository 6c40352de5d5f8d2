#pragma once

#include "ZRUIKit/TickPanel/ZRQuoteTickRow.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QList>

#include <memory>

// The tick rows of a snapshot, newest first. Copies share their rows: the
// rows live oldest first in fixed chunks that copies hold in common, so a
// push that adds a row at the newest end, drops rows at either end or edits
// one row copies at most one chunk, however many rows the list holds. Every
// copy keeps the rows it had. Reads as a list of rows; converts from and to
// one.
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

private:
    struct Chunk;
    using Chunks = QList<std::shared_ptr<Chunk>>;

    // The chunk holding `position` (oldest first), copied first unless this list alone holds it.
    Chunk &ownChunk(qsizetype chunk, qsizetype filled);
    ZRQuoteTickRow &rowAt(qsizetype position) const;

    Chunks m_chunks; // oldest first; the last one holds the newest row
    qsizetype m_front = 0; // rows of the first chunk this list no longer shows
    qsizetype m_size = 0;
};
