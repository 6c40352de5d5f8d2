/*
 * Collects the rule results that did not pass and answers from them whether the order is blocked
 * and which text to show.
 */
#include "ZRBizData/Order/ZROrderCheckReport.h"

#include <algorithm>

void ZROrderCheckReport::add(ZROrderCheckResult result)
{
    if (result.level != EnZROrderCheckLevel::Pass)
        items.push_back(std::move(result));
}

bool ZROrderCheckReport::blocks() const
{
    return std::any_of(items.begin(), items.end(), [](const ZROrderCheckResult &r) { return r.level == EnZROrderCheckLevel::Block; });
}

std::string ZROrderCheckReport::primaryMessage() const
{
    // Blocks are searched first, so a later block outranks an earlier warning.
    for (const EnZROrderCheckLevel level : {EnZROrderCheckLevel::Block, EnZROrderCheckLevel::Warn}) {
        const auto it =
            std::find_if(items.begin(), items.end(), [level](const ZROrderCheckResult &r) { return r.level == level; });
        if (it != items.end())
            return it->message;
    }
    return {};
}
