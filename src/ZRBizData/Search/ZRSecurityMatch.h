#pragma once

// The match rules and ranking shared by local and remote search results.
#include "ZRBizData/Search/ZRSecurityRecord.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <vector>

// The keyword as matched: trimmed and case-folded.
ZRBIZDATA_EXPORT QString zrNormaliseSecurityKeyword(const QString &keyword);
// 0 exact symbol, 1 exact pinyin, 2 symbol prefix, 3 exact name, 4 name prefix,
// 5 pinyin prefix, 6 contained or a search key; -1 no match. `q` is normalised.
ZRBIZDATA_EXPORT int zrSecurityMatchKind(const ZRSecurityRecord &record, const QString &q);
// Drops records without a match kind and ranks the rest: kind ascending, hot
// degree descending, then market and symbol ascending. An empty q keeps nothing.
ZRBIZDATA_EXPORT std::vector<ZRSecurityRecord> zrFilterAndRankSecurities(std::vector<ZRSecurityRecord> records,
                                                                          const QString &q);
