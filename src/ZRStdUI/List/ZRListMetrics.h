#pragma once

#include "ZRStdUI/ZRStdUIGlobal.h"

// What a layout manager sees of the list: item count and sizes, the viewport
// and a revision that changes whenever any of those may have changed.
class ZRSTDUI_EXPORT ZRListMetrics
{
public:
    virtual ~ZRListMetrics() = default;
    virtual int itemCount() const = 0;
    virtual int itemHeight(int index) const = 0;
    virtual int itemWidth(int index) const = 0;
    virtual int viewportWidth() const = 0;
    virtual int viewportHeight() const = 0;
    virtual int revision() const = 0;
};
