#pragma once

#include "ZRBizData/WatchList/ZRSecuGroup.h"
#include "ZRQuote/WatchList/Service/ZRWatchListMutation.h"
#include "ZRQuote/ZRQuoteGlobal.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class QJsonArray;
class QJsonObject;

// A parsed option code: "<underlying> <yyyyMMdd> <strike> <CALL|PUT>".
struct ZRWatchListOptionCode
{
    bool isOption = false;
    QString underlying;
    QDate expiry;
    double strike = 0.0;
    bool isPut = false;
};

// The watch list's rules, without state: which securities a watch list
// admits, how a mutation turns the server's groups document into the next
// one, and the group views the lists show. Pure apart from log lines; any
// thread.
//
// The groups document is a JSON array of {"group_id", "group_name",
// "group_hidden", "stocks": [{"symbol", "type3", ...}]}. Groups 0 (all), 1
// (HK), 2 (US) and 3 (A shares) are the system groups; ids above 8, compared
// unsigned, are the user's.
class ZRQUOTE_EXPORT ZRWatchListService
{
public:
    ZRWatchListService() = delete;

    // Mutations

    // Applies one mutation to the groups text. Every refusal has ok and
    // changed false and an empty groupsJson. An empty text (a first load that
    // found no list on the server) reads as an empty array.
    static ZRWatchListMutationResult applyMutation(const QString &groupsJson, const ZRWatchListMutation &mutation);

    // Admission

    // Admitted: Hong Kong or US, of class 1-3 when type3 is given, and no
    // option that expired before today.
    static bool isAdmitted(const QString &symbol, int type3);
    // 0-8 from type3's first digit (two kinds of class 2 by the full value).
    static int securityClass(int type3);
    static ZRWatchListOptionCode parseOptionCode(const QString &text);
    // An option expiring on day itself is not expired; false for an invalid day.
    static bool isExpiredOption(const QString &symbol, const QDate &day);
    // 1, 2 or 3 for a HK, US or mainland symbol, else -1.
    static int marketGroupOf(const QString &symbol);
    // "全部", "港股", "美股", "A股" for 0-3; empty for any other id.
    static QString systemGroupName(int groupId);
    // Drops the entries that are not admitted, logging each; returns how many.
    static int removeUnadmitted(QList<ZRSecuId> &entries, const ZRSecuGroup &group);

    // Views

    // The groups the lists show: admitted entries only, groups 0-3 always
    // present, group 0 holding every admitted entry (group 8's left out), a
    // missing market group made from the other groups' entries.
    static QList<ZRSecuGroup> normalizeGroups(const QList<ZRSecuGroup> &groups);
    // The group tabs: 0, 1 and 2 unless hidden (0 never is), then the visible
    // user groups; system groups 3-8 never.
    static QList<ZRSecuGroup> visibleGroups(const QList<ZRSecuGroup> &groups);
    static const ZRSecuGroup *findGroup(const QList<ZRSecuGroup> &groups, int groupId);
    // Distinct non-empty symbols in order of first appearance.
    static QStringList groupSymbols(const ZRSecuGroup &group);
    static int uniqueSymbolCount(const ZRSecuGroup &group);
    // Symbol to its remark (when used) or its code without the market prefix.
    static QHash<QString, QString> displayNames(const QList<ZRSecuGroup> &groups);

private:
    static void logUnadmittedSecurity(const ZRSecuId &entry, int groupId);

    // The document edits, in place on the array of group objects.
    static int indexOfGroup(const QJsonArray &groups, int groupId);
    static QJsonObject makeSystemGroupJson(int groupId);
    static int insertSystemGroup(QJsonArray &groups, int groupId);
    static QJsonObject makeStockJson(const ZRSecuId &secu);
    static ZRSecuId completeFromExisting(const QJsonArray &groups, const ZRSecuId &secu);
    static bool addStockToGroup(QJsonArray &groups, int groupId, const ZRSecuId &secu, bool create);
    static bool addToDefaultGroups(QJsonArray &groups, const ZRSecuId &secu);
    static void fillAllGroup(QJsonArray &groups, int allIndex);
    static bool setFixedTop(QJsonArray &groups, const QString &symbol, bool pin);
    static bool propagateStockOrder(QJsonArray &groups, const QStringList &ordered, int sourceGroupId);
};
