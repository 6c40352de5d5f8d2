/*
 * Stocks from stock() or added() go into an array, group() wraps that array, and text() turns a
 * list of groups into the string that tests pass in and compare. QJsonObject keeps its keys
 * sorted, so the order in which a builder names keys never shows in that string, while the order
 * of stocks and groups does.
 */
#pragma once

// Small builders of watch-list groups documents; documents are compared as
// compact JSON text.
#include "ZRQuote/WatchList/Service/ZRWatchListMutation.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace zrwl {

// A stock as a document holds it: only the keys given.
inline QJsonObject stock(const QString &symbol, bool pinned = false)
{
    QJsonObject s{{QStringLiteral("symbol"), symbol}};
    // The key is left out when not pinned: an absent isFixedTop and one set to false give
    // different texts.
    if (pinned)
        s.insert(QStringLiteral("isFixedTop"), true);
    return s;
}

// A stock as the rules write a new one.
inline QJsonObject added(const QString &symbol, int type3 = 0)
{
    // A comparison with this object fails if a rule omits one of the seven keys or writes a
    // further one.
    return {{QStringLiteral("symbol"), symbol},          {QStringLiteral("type3"), type3},
            {QStringLiteral("isSpecialAttention"), false}, {QStringLiteral("isFixedTop"), false},
            {QStringLiteral("isUseRemark"), true},         {QStringLiteral("remarkName"), QString()},
            {QStringLiteral("remarkDesc"), QString()}};
}

inline QJsonArray stocks(std::initializer_list<QJsonObject> list)
{
    QJsonArray out;
    for (const QJsonObject &s : list)
        out.append(s);
    return out;
}

inline QJsonArray symbols(std::initializer_list<const char *> list)
{
    QJsonArray out;
    for (const char *s : list)
        out.append(stock(QString::fromUtf8(s)));
    return out;
}

inline QJsonObject group(int id, const QString &name, const QJsonArray &members, bool hidden = false)
{
    return {{QStringLiteral("group_id"), id},
            {QStringLiteral("group_name"), name},
            {QStringLiteral("group_hidden"), hidden},
            {QStringLiteral("stocks"), members}};
}

inline QString text(const QJsonArray &groups)
{
    return QString::fromUtf8(QJsonDocument(groups).toJson(QJsonDocument::Compact));
}

inline ZRWatchListMutation mutation(EnZRWatchListMutationKind kind, int groupId, const QString &symbol = {},
                                    int type3 = 0)
{
    ZRWatchListMutation m;
    m.kind = kind;
    m.groupId = groupId;
    m.secu.symbol = symbol;
    m.secu.type3 = type3;
    return m;
}

} // namespace zrwl
