#pragma once

// The outcomes of a rule run in the order the rules ran; never a Pass entry.

#include "ZRBizData/Order/ZROrderCheckResult.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <string>
#include <vector>

struct ZRBIZDATA_EXPORT ZROrderCheckReport
{
    std::vector<ZROrderCheckResult> items;

    // Appends the result unless it passed.
    void add(ZROrderCheckResult result);
    bool blocks() const;
    // The first block's text, else the first warning's, else "".
    std::string primaryMessage() const;
};
