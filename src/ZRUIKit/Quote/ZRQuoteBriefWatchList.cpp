/*
 * Defines the special members of the watch-list state and of the delegate base. The state copies
 * and moves member by member, while the delegate base has no data members, so copying or assigning
 * it transfers nothing.
 */
#include "ZRUIKit/Quote/ZRQuoteBriefWatchList.h"

ZRQuoteBriefWatchListState::ZRQuoteBriefWatchListState() = default;
ZRQuoteBriefWatchListState::ZRQuoteBriefWatchListState(const ZRQuoteBriefWatchListState &other) = default;
ZRQuoteBriefWatchListState::ZRQuoteBriefWatchListState(ZRQuoteBriefWatchListState &&other) noexcept = default;
ZRQuoteBriefWatchListState &ZRQuoteBriefWatchListState::operator=(const ZRQuoteBriefWatchListState &other) = default;
ZRQuoteBriefWatchListState &ZRQuoteBriefWatchListState::operator=(ZRQuoteBriefWatchListState &&other) noexcept = default;
ZRQuoteBriefWatchListState::~ZRQuoteBriefWatchListState() = default;

ZRQuoteBriefWatchListDelegate::ZRQuoteBriefWatchListDelegate() = default;
// The parameter stays unnamed because there is no base state to read from it.
ZRQuoteBriefWatchListDelegate::ZRQuoteBriefWatchListDelegate(const ZRQuoteBriefWatchListDelegate &) {}
ZRQuoteBriefWatchListDelegate &ZRQuoteBriefWatchListDelegate::operator=(const ZRQuoteBriefWatchListDelegate &)
{
    return *this;
}
ZRQuoteBriefWatchListDelegate::~ZRQuoteBriefWatchListDelegate() = default;
