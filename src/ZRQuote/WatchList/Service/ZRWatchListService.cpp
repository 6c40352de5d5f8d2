/*
 * Applies one watch-list change at a time to the groups document and derives the lists to show
 * from parsed groups. applyMutation parses the JSON text, edits a local array through the group
 * and stock helpers, and returns either new text or a refusal. The view half works on ZRSecuGroup
 * lists: normalizeGroups filters entries and rebuilds groups 0 to 3, visibleGroups picks what can
 * be displayed, and the rest read symbols and names out. Both halves share isAdmitted and
 * marketGroupOf, so a change there affects what may be added as well as which stored entries stay
 * in view. Group indexes hold only until the next insert or removal.
 */
#include "ZRQuote/WatchList/Service/ZRWatchListService.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRCore/Log/ZRLogRateLimit.h"
#include "ZRQuote/WatchList/Format/ZRWatchListFormat.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// Ids 0 to 8 are system groups. Group 8 is also left out when group 0 is filled, when pins are
// spread and when the fallback list is collected, so its entries do not leak into the other
// groups.
constexpr unsigned kZRWatchListLastSystemId = 8;
// Lowest id given to a created group. With ids 0, 1 and 9 in the document the next group gets 21;
// with 30 present it gets 31.
constexpr int kZRWatchListFirstUserId = 21;
constexpr unsigned kZRWatchListNotAdmittedText = 31054;
// Every caller that normalises the lists logs their removed entries, the
// brief card on each push: a security's line once a minute at most.
constexpr int64_t kZRWatchListUnadmittedLogWindowMs = 60000;

const QString kZRRuleGroupId = QStringLiteral("group_id");
const QString kZRRuleGroupName = QStringLiteral("group_name");
const QString kZRRuleGroupHidden = QStringLiteral("group_hidden");
const QString kZRRuleStocks = QStringLiteral("stocks");
const QString kZRRuleSymbol = QStringLiteral("symbol");
const QString kZRRuleFixedTop = QStringLiteral("isFixedTop");

// A group's id; missing reads as 0. An id that is no whole number in int
// range (text, a fraction, a huge value) matches no id, so no rule edits a
// group it cannot name.
std::optional<int> zrRuleGroupIdOf(const QJsonValue &group)
{
    // An empty optional compares unequal to every int, so callers can test the result against a
    // group id directly without checking it first.
    if (!group.isObject())
        return std::nullopt;
    const QJsonValue id = group.toObject().value(kZRRuleGroupId);
    if (id.isUndefined() || id.isNull())
        return 0;
    if (!id.isDouble())
        return std::nullopt;
    const double value = id.toDouble();
    // The range test must come before the cast, because converting an out-of-range double to int
    // is undefined. 3.5 fails the floor test and 3000000000 fails the upper bound.
    if (value != std::floor(value) || value < double(std::numeric_limits<int>::min())
        || value > double(std::numeric_limits<int>::max()))
        return std::nullopt;
    return int(value);
}

// Anything above 8 counts as a user group, including 9 to 20, although new groups start at 21. The
// unsigned cast turns a negative id into a huge value, so it lands on the user side too.
bool zrRuleIsUserId(int id)
{
    return unsigned(id) > kZRWatchListLastSystemId;
}

// Groups that exchange stock order in propagateStockOrder, both as source and as target. User
// groups keep an order of their own.
bool zrRuleTakesOrder(int id)
{
    return (id >= 0 && id <= 3) || id == 7;
}

// A value that is no object, or has no text symbol, reads as an empty string. Callers that collect
// symbols therefore skip empty ones.
QString zrRuleSymbolOf(const QJsonValue &stock)
{
    return stock.toObject().value(kZRRuleSymbol).toString();
}

QJsonArray zrRuleStocksOf(const QJsonValue &group)
{
    return group.toObject().value(kZRRuleStocks).toArray();
}

// QJsonArray hands out copies, so changing a stocks array has no effect on the document until it
// is written back through here.
void zrRuleSetStocks(QJsonArray &groups, int index, const QJsonArray &stocks)
{
    QJsonObject group = groups.at(index).toObject();
    group.insert(kZRRuleStocks, stocks);
    groups.replace(index, group);
}

// Finds the first entry only; a second entry with the same symbol goes unnoticed. Returns -1 when
// there is none.
qsizetype zrRuleIndexOfSymbol(const QJsonArray &stocks, const QString &symbol)
{
    for (qsizetype i = 0; i < stocks.size(); ++i) {
        if (zrRuleSymbolOf(stocks.at(i)) == symbol)
            return i;
    }
    return -1;
}

// Serialising can change spacing and key order even when the content is the same, so equal
// documents need not give equal text.
QString zrRuleText(const QJsonArray &groups)
{
    return QString::fromUtf8(QJsonDocument(groups).toJson(QJsonDocument::Compact));
}

// An option code has blank-separated parts; a plain code has no blank.
bool zrRuleHasBlank(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); });
}

// A refusal carries no document text. Callers must look at ok before using groupsJson, or they
// would replace the list with an empty text.
ZRWatchListMutationResult zrRuleRefuse(const QString &error)
{
    return {false, false, QString(), error};
}

ZRWatchListMutationResult zrRuleAnswer(bool changed, const QString &text)
{
    return {true, changed, text, QString()};
}

} // namespace

// Mutations

ZRWatchListMutationResult ZRWatchListService::applyMutation(const QString &groupsJson,
                                                            const ZRWatchListMutation &m)
{
    static const QString kInvalid = QStringLiteral("invalid watch list groups JSON");
    static const QString kEmptySymbol = QStringLiteral("stock symbol is empty");
    static const QString kEmptyName = QStringLiteral("分组名称不能为空");
    static const QString kGroupGone = QStringLiteral("分组已不存在");

    // A first load that found no list on the server leaves an empty text.
    QJsonParseError error;
    const QByteArray bytes = groupsJson.trimmed().isEmpty() ? QByteArrayLiteral("[]") : groupsJson.toUtf8();
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    // A valid JSON object is refused as well: the rules below need an array of groups at the root.
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return zrRuleRefuse(kInvalid);
    QJsonArray groups = doc.array();
    const QString symbol = m.secu.symbol.trimmed();
    // The symbol as stored: blanks around it would make a second entry.
    ZRSecuId input = m.secu;
    input.symbol = symbol;

    // Each case edits the local array only, so a refusal halfway through, even after a group was
    // inserted, leaves the caller's document as it was.
    switch (m.kind) {
    case kZRWatchListAddToGroup:
    case kZRWatchListAddToDefaultGroups: {
        if (symbol.isEmpty())
            return zrRuleRefuse(kEmptySymbol);
        // Admission is judged here on the caller's type3, before stored details are filled in. A
        // type3 of 0 or less skips the class test and leaves the decision to market and expiry.
        if (!isAdmitted(input.symbol, input.type3))
            return zrRuleRefuse(IZRLang::tr(kZRWatchListNotAdmittedText));
        // Completed before any insert, so the new entries carry the type and remark the security
        // already has in another group.
        const ZRSecuId secu = completeFromExisting(groups, input);
        const qsizetype groupCount = groups.size();
        bool added = false;
        if (m.kind == kZRWatchListAddToDefaultGroups) {
            if (marketGroupOf(secu.symbol) < 0)
                return zrRuleRefuse(QStringLiteral("unsupported stock market prefix"));
            added = addToDefaultGroups(groups, secu);
        } else {
            // An absent target is accepted only when addStockToGroup may create it: group 0 or the
            // security's own market group. For a US code, a missing group 2 is created while a
            // missing group 1 or 21 is refused.
            if (indexOfGroup(groups, m.groupId) < 0 && m.groupId != 0 && m.groupId != marketGroupOf(secu.symbol))
                return zrRuleRefuse(QStringLiteral("target watch list group was not found"));
            // A security in a user group also belongs in group 0 and its market group, so those
            // two are filled first.
            if (zrRuleIsUserId(m.groupId))
                added = addToDefaultGroups(groups, secu);
            // The call stands left of the || on purpose: with added first, a successful default
            // add would short-circuit and the target group would never get the stock.
            added = addStockToGroup(groups, m.groupId, secu, true) || added;
        }
        if (added || groups.size() != groupCount)
            return zrRuleAnswer(true, zrRuleText(groups));
        // Nothing was added, so the caller's own text goes back untouched instead of a
        // re-serialised copy.
        return zrRuleAnswer(false, groupsJson);
    }
    case kZRWatchListCreateGroup: {
        const QString name = m.groupName.trimmed();
        if (name.isEmpty())
            return zrRuleRefuse(kEmptyName);
        const ZRSecuId secu = completeFromExisting(groups, input);
        // Here type3 has already been completed from a stored entry, so a caller that passes 0 is
        // still held to the class on record. Without a symbol the check is skipped and an empty
        // group is created.
        if (!input.symbol.isEmpty() && !isAdmitted(secu.symbol, secu.type3))
            return zrRuleRefuse(IZRLang::tr(kZRWatchListNotAdmittedText));
        // Held in 64 bits so that adding 1 to the largest int cannot overflow before the limit
        // test. Groups with unreadable ids do not take part in the maximum.
        qint64 newId = kZRWatchListFirstUserId;
        for (const QJsonValue &group : std::as_const(groups)) {
            if (const std::optional<int> id = zrRuleGroupIdOf(group))
                newId = std::max(newId, qint64(*id) + 1);
        }
        // No id is left above the largest one the document holds.
        if (newId > std::numeric_limits<int>::max())
            return zrRuleRefuse(kInvalid);
        groups.append(QJsonObject{{kZRRuleGroupId, int(newId)},
                                  {kZRRuleGroupName, name},
                                  {kZRRuleGroupHidden, false},
                                  {kZRRuleStocks, QJsonArray()}});
        // The stock goes into group 0 and its market group as well as the new one. The new group
        // was appended above, so its id can already be found.
        if (!secu.symbol.isEmpty()) {
            addToDefaultGroups(groups, secu);
            addStockToGroup(groups, int(newId), secu, true);
        }
        return zrRuleAnswer(true, zrRuleText(groups));
    }
    case kZRWatchListRenameGroup:
    case kZRWatchListDeleteGroup:
    case kZRWatchListToggleGroupHidden: {
        const int index = indexOfGroup(groups, m.groupId);
        // Group 0 takes none of these three operations. Groups 1 to 8 get past this test but can
        // only be hidden or shown, since the user-id test further down stops rename and delete.
        if (index < 0 || m.groupId == 0)
            return zrRuleRefuse(QStringLiteral("此分组不支持该操作"));
        QJsonObject group = groups.at(index).toObject();
        if (m.kind == kZRWatchListToggleGroupHidden) {
            // A missing flag reads as false, so the first toggle of such a group hides it.
            group.insert(kZRRuleGroupHidden, !group.value(kZRRuleGroupHidden).toBool());
            groups.replace(index, group);
            return zrRuleAnswer(true, zrRuleText(groups));
        }
        if (!zrRuleIsUserId(m.groupId))
            return zrRuleRefuse(QStringLiteral("系统分组不能删除或重命名"));
        if (m.kind == kZRWatchListRenameGroup) {
            const QString name = m.groupName.trimmed();
            if (name.isEmpty())
                return zrRuleRefuse(kEmptyName);
            group.insert(kZRRuleGroupName, name);
            groups.replace(index, group);
            return zrRuleAnswer(true, zrRuleText(groups));
        }
        groups.removeAt(index);
        // Looked up after the removal because removeAt shifts the later indexes. The deleted
        // group's content is still at hand in the copy taken above.
        int all = indexOfGroup(groups, 0);
        if (all < 0)
            all = insertSystemGroup(groups, 0);
        QJsonArray allStocks = zrRuleStocksOf(groups.at(all));
        QSet<QString> held;
        for (const QJsonValue &stock : std::as_const(allStocks))
            held.insert(zrRuleSymbolOf(stock));
        // Stocks held by the deleted group but absent from group 0 are appended there, so deleting
        // a group does not drop securities from the list. With group 0 holding A and the deleted
        // group holding A and B, group 0 ends as A, B.
        for (const QJsonValue &stock : zrRuleStocksOf(group)) {
            const QString s = zrRuleSymbolOf(stock);
            if (!s.isEmpty() && !held.contains(s)) {
                held.insert(s);
                allStocks.append(stock);
            }
        }
        zrRuleSetStocks(groups, all, allStocks);
        return zrRuleAnswer(true, zrRuleText(groups));
    }
    case kZRWatchListRemoveFromAll:
    case kZRWatchListRemoveFromGroup: {
        if (symbol.isEmpty())
            return zrRuleRefuse(kEmptySymbol);
        bool changed = false;
        const bool fromAll = m.kind == kZRWatchListRemoveFromAll;
        // A missing group 1, 2 or 3 is created empty, and that alone counts as a change to save.
        // Any other missing id just answers unchanged.
        if (!fromAll && m.groupId >= 1 && m.groupId <= 3 && indexOfGroup(groups, m.groupId) < 0) {
            insertSystemGroup(groups, m.groupId);
            changed = true;
        }
        // Removing from all visits every group, not group 0 alone. Removing from one group covers
        // each group that carries the id, not just the first.
        for (int i = 0; i < groups.size(); ++i) {
            if (!fromAll && zrRuleGroupIdOf(groups.at(i)) != m.groupId)
                continue;
            QJsonArray stocks = zrRuleStocksOf(groups.at(i));
            const qsizetype before = stocks.size();
            // Runs backwards so that removeAt does not shift entries still to be visited;
            // duplicates of the symbol all go.
            for (qsizetype j = stocks.size() - 1; j >= 0; --j) {
                if (zrRuleSymbolOf(stocks.at(j)) == symbol)
                    stocks.removeAt(j);
            }
            if (stocks.size() != before) {
                zrRuleSetStocks(groups, i, stocks);
                changed = true;
            }
        }
        return zrRuleAnswer(changed, changed ? zrRuleText(groups) : groupsJson);
    }
    case kZRWatchListReorderGroups: {
        QJsonArray ordered;
        QList<bool> placed(groups.size(), false);
        // Unknown and repeated ids are skipped, and groups not named follow in their old order.
        // Groups 0, 1, 21 with the wish 21, 0 become 21, 0, 1.
        for (const int id : m.groupIds) {
            const int index = indexOfGroup(groups, id);
            if (index >= 0 && !placed.at(index)) {
                placed[index] = true;
                ordered.append(groups.at(index));
            }
        }
        // Groups are kept by place, so one that shares an id with a placed one is not lost.
        for (int i = 0; i < groups.size(); ++i) {
            if (!placed.at(i))
                ordered.append(groups.at(i));
        }
        return zrRuleAnswer(ordered != groups, zrRuleText(ordered));
    }
    case kZRWatchListReorderStocks:
    case kZRWatchListPinStock: {
        const bool pin = m.kind == kZRWatchListPinStock;
        if (pin && symbol.isEmpty())
            return zrRuleRefuse(kEmptySymbol);
        bool changed = false;
        // Group 0 is completed first, so that a stock held only in another group can be ordered or
        // pinned here. Creating or extending the group counts as a change even if the order then
        // stays the same.
        if (m.groupId == 0) {
            int all = indexOfGroup(groups, 0);
            if (all < 0) {
                groups.insert(0, makeSystemGroupJson(0));
                all = 0;
                changed = true;
            }
            const qsizetype before = zrRuleStocksOf(groups.at(all)).size();
            fillAllGroup(groups, all);
            changed = changed || zrRuleStocksOf(groups.at(all)).size() != before;
        }
        const int index = indexOfGroup(groups, m.groupId);
        if (index < 0)
            return zrRuleRefuse(kGroupGone);
        // Pinning is handled as a reorder whose wish list holds one symbol, which moves that stock
        // to the top.
        const QStringList wanted = pin ? QStringList{symbol} : m.symbols;
        const QJsonArray stocks = zrRuleStocksOf(groups.at(index));
        QHash<QString, qsizetype> firstAt;
        // Walks backwards because insert overwrites: the last write, and so the one that stays, is
        // the lowest index of each symbol.
        for (qsizetype i = stocks.size() - 1; i >= 0; --i)
            firstAt.insert(zrRuleSymbolOf(stocks.at(i)), i);
        QJsonArray reordered;
        QList<bool> used(stocks.size(), false);
        QSet<QString> placed;
        // Symbols the group does not hold and repeated wishes are passed over, so a stale order
        // from the caller neither adds nor doubles a stock.
        for (const QString &s : wanted) {
            const auto it = firstAt.constFind(s);
            if (it == firstAt.cend() || placed.contains(s))
                continue;
            placed.insert(s);
            used[*it] = true;
            QJsonObject stock = stocks.at(*it).toObject();
            if (pin)
                stock.insert(kZRRuleFixedTop, true);
            reordered.append(stock);
        }
        // Stocks not named keep their relative order behind the placed ones. A further copy of a
        // placed symbol is dropped: A, B, A with the wish A becomes A, B.
        for (qsizetype i = 0; i < stocks.size(); ++i) {
            if (!used.at(i) && !placed.contains(zrRuleSymbolOf(stocks.at(i))))
                reordered.append(stocks.at(i));
        }
        if (reordered != stocks) {
            zrRuleSetStocks(groups, index, reordered);
            changed = true;
        }
        // A pin is carried to the other groups that hold the symbol, with group 8 left out. A new
        // order is carried only between the groups zrRuleTakesOrder names. Either may change the
        // document even when the target group itself did not move.
        const bool spread = pin ? setFixedTop(groups, symbol, true)
                                : propagateStockOrder(groups, wanted, m.groupId);
        return zrRuleAnswer(changed || spread, zrRuleText(groups));
    }
    case kZRWatchListUnpinStock: {
        if (symbol.isEmpty())
            return zrRuleRefuse(kEmptySymbol);
        // Filling group 0 copies entries with their pin flag, so a stock pinned only in a user
        // group is found here and then unpinned in both places. The filling itself is not reported
        // as a change.
        if (m.groupId == 0) {
            int all = indexOfGroup(groups, 0);
            if (all < 0)
                all = insertSystemGroup(groups, 0);
            fillAllGroup(groups, all);
        }
        const int index = indexOfGroup(groups, m.groupId);
        if (index < 0)
            return zrRuleRefuse(kGroupGone);
        // Unlike pinning, which tolerates a symbol missing from the group, unpinning refuses it.
        if (zrRuleIndexOfSymbol(zrRuleStocksOf(groups.at(index)), symbol) < 0)
            return zrRuleRefuse(QStringLiteral("标的不在当前分组"));
        const bool changed = setFixedTop(groups, symbol, false);
        return zrRuleAnswer(changed, zrRuleText(groups));
    }
    }
    // Reached only by a value outside the enumeration, since every named kind returns from its
    // case. A newly added kind needs a case of its own or it ends here.
    ZRLOG_WARN(Quote, "[watchlist] unknown mutation kind={}", uint32_t(m.kind));
    return zrRuleRefuse(QStringLiteral("此分组不支持该操作"));
}

// When several groups share an id, the first one stands for it. Returns -1 when no readable id
// matches.
int ZRWatchListService::indexOfGroup(const QJsonArray &groups, int groupId)
{
    for (int i = 0; i < groups.size(); ++i) {
        if (zrRuleGroupIdOf(groups.at(i)) == groupId)
            return i;
    }
    return -1;
}

// Only ids 0 to 3 have a name in systemGroupName; any other id would get a group with an empty
// name.
QJsonObject ZRWatchListService::makeSystemGroupJson(int groupId)
{
    return {{kZRRuleGroupName, systemGroupName(groupId)},
            {kZRRuleGroupHidden, false},
            {kZRRuleGroupId, groupId},
            {kZRRuleStocks, QJsonArray()}};
}

// Group 0 goes to the front; the others go before the first id above 8, or to the end if there is
// none. System groups are not sorted among themselves: inserting 1 into 0, 2, 21 gives 0, 2, 1, 21
// and returns index 2.
int ZRWatchListService::insertSystemGroup(QJsonArray &groups, int groupId)
{
    int at = groups.size();
    if (groupId == 0) {
        at = 0;
    } else {
        for (int i = 0; i < groups.size(); ++i) {
            const std::optional<int> id = zrRuleGroupIdOf(groups.at(i));
            if (id && *id > int(kZRWatchListLastSystemId)) {
                at = i;
                break;
            }
        }
    }
    groups.insert(at, makeSystemGroupJson(groupId));
    return at;
}

// The type and remark keys must match the ones completeFromExisting reads back, or a security
// would lose those details when it is added to a second group.
QJsonObject ZRWatchListService::makeStockJson(const ZRSecuId &secu)
{
    return {{kZRRuleSymbol, secu.symbol},
            {QStringLiteral("type3"), secu.type3},
            {QStringLiteral("isSpecialAttention"), secu.isSpecialAttention},
            {kZRRuleFixedTop, secu.isFixedTop},
            {QStringLiteral("isUseRemark"), secu.isUseRemark},
            {QStringLiteral("remarkName"), secu.remarkName},
            {QStringLiteral("remarkDesc"), secu.remarkDesc}};
}

// Takes gaps from the first stored entry with this symbol and stops there. A positive type3 and
// non-empty remarks from the caller win; the pin and special-attention flags stay as the caller
// set them.
ZRSecuId ZRWatchListService::completeFromExisting(const QJsonArray &groups, const ZRSecuId &secu)
{
    ZRSecuId out = secu;
    if (secu.symbol.isEmpty())
        return out;
    for (const QJsonValue &group : groups) {
        for (const QJsonValue &value : zrRuleStocksOf(group)) {
            const QJsonObject stock = value.toObject();
            if (stock.value(kZRRuleSymbol).toString() != secu.symbol)
                continue;
            if (out.type3 <= 0)
                out.type3 = stock.value(QStringLiteral("type3")).toInt();
            if (out.remarkName.isEmpty())
                out.remarkName = stock.value(QStringLiteral("remarkName")).toString();
            if (out.remarkDesc.isEmpty())
                out.remarkDesc = stock.value(QStringLiteral("remarkDesc")).toString();
            // This flag is taken from the stored entry whatever the caller passed, and counts as
            // on when the key is missing.
            out.isUseRemark = stock.value(QStringLiteral("isUseRemark")).toBool(true);
            return out;
        }
    }
    return out;
}

// False means nothing was written: the group is absent and create is off, or the symbol is already
// there. An existing entry is neither updated nor moved to the top.
bool ZRWatchListService::addStockToGroup(QJsonArray &groups, int groupId, const ZRSecuId &secu, bool create)
{
    int index = indexOfGroup(groups, groupId);
    if (index < 0) {
        if (!create)
            return false;
        index = insertSystemGroup(groups, groupId);
    }
    QJsonArray stocks = zrRuleStocksOf(groups.at(index));
    if (zrRuleIndexOfSymbol(stocks, secu.symbol) >= 0)
        return false;
    // New securities go to the top.
    stocks.prepend(makeStockJson(secu));
    zrRuleSetStocks(groups, index, stocks);
    return true;
}

// Both adds run before their results are combined, so a stock already in group 0 still reaches its
// market group. A symbol without a market changes nothing.
bool ZRWatchListService::addToDefaultGroups(QJsonArray &groups, const ZRSecuId &secu)
{
    const int market = marketGroupOf(secu.symbol);
    if (market < 0)
        return false;
    const bool toAll = addStockToGroup(groups, 0, secu, true);
    const bool toMarket = addStockToGroup(groups, market, secu, true);
    return toAll || toMarket;
}

// Appends to group 0 what other groups hold and it lacks, in the order met, each entry copied with
// its flags. Group 0 with A, group 1 with A, B and group 21 with C, B give A, B, C. The write
// waits until the loop is over, and allIndex must be valid.
void ZRWatchListService::fillAllGroup(QJsonArray &groups, int allIndex)
{
    QJsonArray all = zrRuleStocksOf(groups.at(allIndex));
    QSet<QString> held;
    for (const QJsonValue &stock : std::as_const(all))
        held.insert(zrRuleSymbolOf(stock));
    const qsizetype before = all.size();
    for (const QJsonValue &group : std::as_const(groups)) {
        if (zrRuleGroupIdOf(group) == int(kZRWatchListLastSystemId))
            continue;
        for (const QJsonValue &stock : zrRuleStocksOf(group)) {
            const QString s = zrRuleSymbolOf(stock);
            if (!s.isEmpty() && !held.contains(s)) {
                held.insert(s);
                all.append(stock);
            }
        }
    }
    if (all.size() != before)
        zrRuleSetStocks(groups, allIndex, all);
}

// Sets or clears the pin in each group holding the symbol, group 8 excepted, acting on its first
// entry there. Pinning also moves the entry to the top; unpinning leaves it where it stands.
bool ZRWatchListService::setFixedTop(QJsonArray &groups, const QString &symbol, bool pin)
{
    if (symbol.isEmpty())
        return false;
    bool changed = false;
    for (int i = 0; i < groups.size(); ++i) {
        if (zrRuleGroupIdOf(groups.at(i)) == int(kZRWatchListLastSystemId))
            continue;
        QJsonArray stocks = zrRuleStocksOf(groups.at(i));
        const qsizetype at = zrRuleIndexOfSymbol(stocks, symbol);
        if (at < 0)
            continue;
        QJsonObject stock = stocks.at(at).toObject();
        const bool pinned = stock.value(kZRRuleFixedTop).toBool();
        // Skips entries already in the wanted state. A pinned stock below the top is not skipped:
        // pinning it again lifts it above stocks pinned later.
        if (pin == pinned && (!pin || at == 0))
            continue;
        stock.insert(kZRRuleFixedTop, pin);
        if (pin && at != 0) {
            stocks.removeAt(at);
            stocks.prepend(stock);
        } else {
            stocks.replace(at, stock);
        }
        zrRuleSetStocks(groups, i, stocks);
        changed = true;
    }
    return changed;
}

// Sorts the named stocks of the other order-sharing groups among the places they already occupy;
// the rest do not move. With the order C, A, a group A, B, C has places 0 and 2 to fill and
// becomes C, B, A.
bool ZRWatchListService::propagateStockOrder(QJsonArray &groups, const QStringList &ordered, int sourceGroupId)
{
    if (!zrRuleTakesOrder(sourceGroupId) || ordered.size() < 2)
        return false;
    QHash<QString, int> rank;
    // For a symbol named twice, insert overwrites and the later position becomes its rank.
    for (int i = 0; i < ordered.size(); ++i)
        rank.insert(ordered.at(i), i);
    bool changed = false;
    for (int g = 0; g < groups.size(); ++g) {
        const std::optional<int> id = zrRuleGroupIdOf(groups.at(g));
        if (!id || *id == sourceGroupId || !zrRuleTakesOrder(*id))
            continue;
        QJsonArray stocks = zrRuleStocksOf(groups.at(g));
        QList<qsizetype> positions;
        QList<QPair<int, QJsonValue>> picked;
        for (qsizetype i = 0; i < stocks.size(); ++i) {
            const auto it = rank.constFind(zrRuleSymbolOf(stocks.at(i)));
            if (it != rank.cend()) {
                positions.append(i);
                picked.append({*it, stocks.at(i)});
            }
        }
        if (picked.size() < 2)
            continue;
        // A stable sort keeps entries with the same symbol, and so the same rank, in their present
        // order, which avoids reporting a move that nobody asked for.
        std::stable_sort(picked.begin(), picked.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        bool moved = false;
        for (qsizetype k = 0; k < positions.size(); ++k) {
            if (stocks.at(positions.at(k)) != picked.at(k).second) {
                stocks.replace(positions.at(k), picked.at(k).second);
                moved = true;
            }
        }
        if (moved) {
            zrRuleSetStocks(groups, g, stocks);
            changed = true;
        }
    }
    return changed;
}

// Admission

bool ZRWatchListService::isAdmitted(const QString &symbol, int type3)
{
    // Only Hong Kong and US codes pass. Mainland codes are refused here even though marketGroupOf
    // still assigns them to group 3.
    const ZRWatchListMarket market = zrWatchListMarketOf(symbol);
    if (market != kZRWatchListMarketHk && market != kZRWatchListMarketUs)
        return false;
    // An unknown type, 0 or less, is let through rather than refused. Among known ones 60001 gives
    // class 3 and passes, while 50001 gives class 4 and does not.
    if (type3 > 0) {
        const int cls = securityClass(type3);
        if (cls < 1 || cls > 3)
            return false;
    }
    // The date is read only for what may be an option: lists hold thousands of plain codes.
    return !zrRuleHasBlank(symbol) || !isExpiredOption(symbol, QDate::currentDate());
}

// The class follows from type3 divided by 10000. Within the 2xxxx range only four exact values
// give class 2: 20102 passes admission, 20101 gives 7 and is refused. An unlisted range gives 0,
// which isAdmitted also refuses for a positive type3.
int ZRWatchListService::securityClass(int type3)
{
    switch (quint8(type3 / 10000)) {
    case 1:
        return 1;
    case 2:
        return (type3 == 20102 || type3 == 20105 || type3 == 20202 || type3 == 20206) ? 2 : 7;
    case 3:
    case 4:
    case 7:
        return 8;
    case 5:
        return 4;
    case 6:
        return 3;
    case 8:
        return 5;
    case 9:
        return 6;
    default:
        return 0;
    }
}

ZRWatchListOptionCode ZRWatchListService::parseOptionCode(const QString &text)
{
    if (!zrRuleHasBlank(text))
        return {};
    // Runs of blanks and blanks at the ends are collapsed first, so uneven spacing does not alter
    // the count. Exactly four parts are needed: code, date, strike and side.
    const QStringList parts = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 4 || zrWatchListMarketOf(parts.at(0)) == kZRWatchListMarketNone)
        return {};
    const QString &date = parts.at(1);
    if (date.size() != 8 || !std::all_of(date.cbegin(), date.cend(), [](QChar c) { return c.isDigit(); }))
        return {};
    const QDate expiry = QDate::fromString(date, QStringLiteral("yyyyMMdd"));
    if (!expiry.isValid())
        return {};
    bool number = false;
    const double strike = parts.at(2).toDouble(&number);
    // Conversion to double can accept words such as inf or nan, so a successful parse alone does
    // not make a usable strike.
    if (!number || !std::isfinite(strike) || strike <= 0.0)
        return {};
    const QString side = parts.at(3).toUpper();
    if (side != QLatin1String("CALL") && side != QLatin1String("PUT"))
        return {};
    return {true, parts.at(0), expiry, strike, side == QLatin1String("PUT")};
}

// The comparison is strict: an option still counts as live on its expiry day and is expired from
// the next day on. A code that does not parse as an option is not expired.
bool ZRWatchListService::isExpiredOption(const QString &symbol, const QDate &day)
{
    if (!day.isValid())
        return false;
    const ZRWatchListOptionCode option = parseOptionCode(symbol);
    return option.isOption && option.expiry < day;
}

// The three mainland markets share group 3. Callers take a negative result as having no market
// group.
int ZRWatchListService::marketGroupOf(const QString &symbol)
{
    switch (zrWatchListMarketOf(symbol)) {
    case kZRWatchListMarketHk:
        return 1;
    case kZRWatchListMarketUs:
        return 2;
    case kZRWatchListMarketSh:
    case kZRWatchListMarketSz:
    case kZRWatchListMarketBj:
        return 3;
    case kZRWatchListMarketNone:
        break;
    }
    return -1;
}

// These names go into newly created groups and replace the stored names in normalizeGroups, so
// changing a text here also changes how existing groups appear.
QString ZRWatchListService::systemGroupName(int groupId)
{
    switch (groupId) {
    case 0:
        return QStringLiteral("全部");
    case 1:
        return QStringLiteral("港股");
    case 2:
        return QStringLiteral("美股");
    case 3:
        return QStringLiteral("A股");
    default:
        return {};
    }
}

void ZRWatchListService::logUnadmittedSecurity(const ZRSecuId &entry, int groupId)
{
    if (entry.symbol.isEmpty())
        return;
    const int cls = securityClass(entry.type3);
    // Worked out only for a line that is written.
    const auto reason = [&entry, cls] {
        // The first matching reason is the one logged: an expired option is reported as expired
        // even if its class is also refused. The class is blamed only for a known type3.
        if (isExpiredOption(entry.symbol, QDate::currentDate()))
            return QStringLiteral("期权已过期");
        if (entry.type3 >= 1 && (cls < 1 || cls > 3))
            return QStringLiteral("品种不支持");
        return marketGroupOf(entry.symbol) == 1 || marketGroupOf(entry.symbol) == 2 ? QStringLiteral("通过")
                                                                                    : QStringLiteral("市场不支持");
    };
    ZRLOG_INFO_LIMITED_WINDOW(Quote, entry.symbol, kZRWatchListUnadmittedLogWindowMs, false,
                              "[watchlist] 准入未通过 group={} symbol={} type3={} class={} reason={}", groupId,
                              entry.symbol, entry.type3, cls, reason());
}

// Returns how many entries went. normalizeGroups passes a group's own stocks as entries, so while
// the removal runs nothing but the group's id should be read from it.
int ZRWatchListService::removeUnadmitted(QList<ZRSecuId> &entries, const ZRSecuGroup &group)
{
    // Lists are read far more often than they lose an entry: no copy unless one goes.
    const auto admitted = [](const ZRSecuId &entry) { return isAdmitted(entry.symbol, entry.type3); };
    if (std::all_of(entries.cbegin(), entries.cend(), admitted))
        return 0;
    const qsizetype before = entries.size();
    entries.removeIf([&group](const ZRSecuId &entry) {
        if (isAdmitted(entry.symbol, entry.type3))
            return false;
        logUnadmittedSecurity(entry, group.group_id);
        return true;
    });
    return int(before - entries.size());
}

// Views

QList<ZRSecuGroup> ZRWatchListService::normalizeGroups(const QList<ZRSecuGroup> &groups)
{
    // The work is done on a copy, and nothing here writes to the saved document: refused entries
    // disappear from the view but remain in the stored list.
    QList<ZRSecuGroup> out = groups;
    for (ZRSecuGroup &group : out)
        removeUnadmitted(group.stocks, group);

    // Collects each admitted symbol once, in the order first met, from the unfiltered input. It
    // serves to complete group 0 and to build market groups that are missing.
    QList<ZRSecuId> fallback;
    QSet<QString> taken;
    for (const ZRSecuGroup &group : groups) {
        if (group.group_id == int(kZRWatchListLastSystemId))
            continue;
        for (const ZRSecuId &entry : group.stocks) {
            if (!entry.symbol.isEmpty() && !taken.contains(entry.symbol) && isAdmitted(entry.symbol, entry.type3)) {
                taken.insert(entry.symbol);
                fallback.append(entry);
            }
        }
    }

    for (int id = 0; id <= 3; ++id) {
        // Points into the input list, which does not change here. A pointer into out could be left
        // dangling by the append below.
        const ZRSecuGroup *stored = findGroup(groups, id);
        // Starting from the stored group keeps its other fields, such as the hidden flag; only id,
        // name and stocks are rebuilt.
        ZRSecuGroup built = stored ? *stored : ZRSecuGroup();
        built.group_id = id;
        built.group_name = systemGroupName(id);
        built.stocks.clear();
        QSet<QString> held;
        const auto take = [&](const ZRSecuId &entry) {
            // A market group takes only codes of its own market. Group 3 therefore comes out
            // empty, since isAdmitted refuses the mainland codes it would take.
            if (entry.symbol.isEmpty() || held.contains(entry.symbol) || !isAdmitted(entry.symbol, entry.type3)
                || (id != 0 && marketGroupOf(entry.symbol) != id))
                return;
            held.insert(entry.symbol);
            built.stocks.append(entry);
        };
        if (stored) {
            for (const ZRSecuId &entry : stored->stocks)
                take(entry);
        }
        // Group 0 is always topped up, behind its stored order. A stored market group is left as
        // it is, so a US code found only in a user group is not added to an existing group 2. With
        // only group 21 holding one Hong Kong and one US code, groups 1 and 2 get one each.
        if (id == 0 || !stored) {
            for (const ZRSecuId &entry : std::as_const(fallback))
                take(entry);
        }
        // Replacing in place keeps the user's group order; a group that was missing goes to the
        // end.
        const auto at = std::find_if(out.begin(), out.end(), [id](const ZRSecuGroup &g) { return g.group_id == id; });
        if (at != out.end())
            *at = std::move(built);
        else
            out.append(std::move(built));
    }
    return out;
}

// Shows groups 0 to 2 once each and user groups unless hidden; ids 3 to 8 are left out. Group 0 is
// shown even if its hidden flag is set.
QList<ZRSecuGroup> ZRWatchListService::visibleGroups(const QList<ZRSecuGroup> &groups)
{
    QList<ZRSecuGroup> out;
    bool seen[3] = {false, false, false};
    for (const ZRSecuGroup &group : groups) {
        const int id = group.group_id;
        if (id >= 0 && id <= 2) {
            if (seen[id])
                continue;
            // Marked before the hidden test, so that a hidden group 1 or 2 is not taken for
            // missing and appended again by the loop below.
            seen[id] = true;
            if (id == 0 || !group.group_hidden)
                out.append(group);
        } else if (zrRuleIsUserId(id) && !group.group_hidden) {
            out.append(group);
        }
    }
    for (int id = 0; id <= 2; ++id) {
        if (!seen[id]) {
            ZRSecuGroup missing;
            missing.group_id = id;
            out.append(missing);
        }
    }
    return out;
}

// The pointer refers into the caller's list and is valid only while that list exists unchanged, so
// do not pass a temporary. Returns null when no group has the id.
const ZRSecuGroup *ZRWatchListService::findGroup(const QList<ZRSecuGroup> &groups, int groupId)
{
    for (const ZRSecuGroup &group : groups) {
        if (group.group_id == groupId)
            return &group;
    }
    return nullptr;
}

// Keeps the group's order, drops empty symbols and takes a repeated one at its first place.
QStringList ZRWatchListService::groupSymbols(const ZRSecuGroup &group)
{
    QStringList symbols;
    QSet<QString> held;
    for (const ZRSecuId &entry : group.stocks) {
        if (!entry.symbol.isEmpty() && !held.contains(entry.symbol)) {
            held.insert(entry.symbol);
            symbols.append(entry.symbol);
        }
    }
    return symbols;
}

// Counts through groupSymbols so that the number agrees with the list it returns: A, an empty
// symbol, A and B count as 2.
int ZRWatchListService::uniqueSymbolCount(const ZRSecuGroup &group)
{
    return int(groupSymbols(group).size());
}

QHash<QString, QString> ZRWatchListService::displayNames(const QList<ZRSecuGroup> &groups)
{
    QHash<QString, QString> names;
    for (const ZRSecuGroup &group : groups) {
        for (const ZRSecuId &entry : group.stocks) {
            if (entry.symbol.isEmpty())
                continue;
            // Insert overwrites, so for a symbol in several groups the last entry decides. A
            // remark is used only when it is switched on and not empty; otherwise the display code
            // stands in.
            names.insert(entry.symbol, entry.isUseRemark && !entry.remarkName.isEmpty()
                                           ? entry.remarkName
                                           : zrWatchListDisplayCode(entry.symbol));
        }
    }
    return names;
}
