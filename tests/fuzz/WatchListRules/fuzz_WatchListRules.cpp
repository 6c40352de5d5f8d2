// The watch-list rules over any groups text and mutation: byte 0 picks the
// kind, bytes 1-4 the target group, and the rest is the groups text, the
// symbol and the group name separated by NUL bytes (the symbol list of a
// reorder is the symbol split at commas). Nothing may crash or hang, a
// refusal carries no document, and every accepted text parses as an array. The
// same text also goes through the views.
#include "ZRFuzzSupport.h"

#include "ZRBizData/WatchList/ZRWatchListGroups.h"
#include "ZRQuote/WatchList/Service/ZRWatchListService.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstdlib>
#include <cstring>

namespace {

void watchListRulesCheck(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zrfuzz::ensureApp();
    if (size < 5)
        return 0;
    ZRWatchListMutation m;
    m.kind = EnZRWatchListMutationKind(data[0] % 13); // 12: an unknown kind
    int32_t groupId = 0;
    std::memcpy(&groupId, data + 1, sizeof(groupId));
    m.groupId = groupId;
    const QList<QByteArray> fields = zrfuzz::bytes(data + 5, size - 5).split('\0');
    const QString groups = QString::fromUtf8(fields.value(0));
    m.secu.symbol = QString::fromUtf8(fields.value(1));
    m.secu.type3 = int(data[0]) * 101;
    m.groupName = QString::fromUtf8(fields.value(2));
    m.symbols = m.secu.symbol.split(QLatin1Char(','));
    m.groupIds = {groupId, 0, 25, -1};

    const ZRWatchListMutationResult r = ZRWatchListService::applyMutation(groups, m);
    if (!r.ok) {
        watchListRulesCheck(!r.changed && r.groupsJson.isEmpty());
    } else if (r.changed || !r.groupsJson.trimmed().isEmpty()) {
        watchListRulesCheck(QJsonDocument::fromJson(r.groupsJson.toUtf8()).isArray());
    }

    const ZRWatchListGroups parsed = ZRWatchListGroups::fromJson({{QStringLiteral("groups"), groups}});
    const QList<ZRSecuGroup> normalized = ZRWatchListService::normalizeGroups(parsed.parsedGroups);
    watchListRulesCheck(normalized.size() >= parsed.parsedGroups.size());
    for (const ZRSecuGroup &group : ZRWatchListService::visibleGroups(normalized))
        watchListRulesCheck(group.group_id <= 2 || unsigned(group.group_id) > 8);
    ZRWatchListService::displayNames(normalized);
    return 0;
}
