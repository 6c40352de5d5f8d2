#pragma once

#include "ZRUIKit/List/ZRTradeListTable.h"

// The table adapter of the position list: ten columns over the widget's
// displayed rows, sorted through the widget. The table owns it.
class ZRUIKIT_EXPORT ZRPositionListAdapter final : public ZRTradeListSupport::ListAdapter
{
public:
    using ListAdapter::ListAdapter;
    ~ZRPositionListAdapter() override;
};
