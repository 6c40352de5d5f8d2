#pragma once

// ZRQuoteTick::mergeIn for a pushed record read without a document: the same
// result as mergeIn of an object holding exactly those members (kept apart
// from ZRQuoteTick.h, which most of the client includes).
#include "ZRBizData/Quote/Model/ZRJsonMember.h"
#include "ZRBizData/ZRBizDataGlobal.h"

struct ZRQuoteTick;

ZRBIZDATA_EXPORT void zrMergeQuoteMembers(ZRQuoteTick &quote, ZRJsonMembers newer);
