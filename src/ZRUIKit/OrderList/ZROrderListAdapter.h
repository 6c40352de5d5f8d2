#pragma once

#include "ZRUIKit/List/ZRTradeListTable.h"

#include <memory>

struct ZROrderSegment;

// The table adapter of one order segment: 12 columns over the segment's
// displayed rows. The table owns it; the segment keeps a pointer.
class ZRUIKIT_EXPORT ZROrderListAdapter final : public ZRTradeListSupport::ListAdapter
{
public:
    using ListAdapter::ListAdapter;
    ~ZROrderListAdapter() override;
};

// Bound to `segment`, which must outlive the adapter's table.
ZRUIKIT_EXPORT std::unique_ptr<ZROrderListAdapter> makeAdapter(ZROrderSegment &segment);
