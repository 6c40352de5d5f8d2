#pragma once

#include <QString>
#include <QStringList>

// The platform's demo watch-list documents, as the server keeps them: a JSON
// array of groups ("group_id", "group_name", "group_hidden", "stocks" of
// {"symbol", "type3", "isSpecialAttention", "isFixedTop", "isUseRemark",
// "remarkName", "remarkDesc"}).
class ZRTestWatchLists
{
public:
    // The demo account's list: system groups 0 全部, 1 港股, 2 美股, 3 A股,
    // user group 21 科技 and the hidden group 22, about 40 securities with
    // "hk00700" pinned; "hk00005" is left out to be added by hand. extraRows
    // > 0 adds group 23 of that many generated Hong Kong codes (also in 0 and 1).
    static QString demoGroups(int extraRows = 0);
    // The codes of that generated group: "hk30000" onwards.
    static QStringList generatedCodes(int count);
    // The list every other user starts with: a few securities, so a second
    // account shows a different list.
    static QString otherUserGroups();
    // The listed security whose trading is suspended: never pushed.
    static QString suspendedCode();
};
