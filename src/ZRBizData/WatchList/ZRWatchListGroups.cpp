/*
 * Reads a watch list in two passes: first the outer object, then the JSON text held in its
 * "groups" member, which becomes the parsed group list. The display text shows both forms, with
 * the user id masked.
 */
#include "ZRBizData/WatchList/ZRWatchListGroups.h"

#include "ZRBizData/Quote/Model/ZRFieldLine.h"
#include "ZRBizData/Quote/Model/ZRJsonReader.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Log/ZRLogMask.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QStringList>

ZRWatchListGroups ZRWatchListGroups::fromJson(const QJsonObject &o)
{
    ZRWatchListGroups v;
    // The cast keeps the bit pattern, so a reader result of -1 becomes 4294967295.
    v.version = static_cast<quint32>(zrReadWhole32(o, "version"));
    v.uin = zrReadText(o, "uin");
    v.groupsRaw = zrReadText(o, "groups");

    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(v.groupsRaw.toUtf8(), &error);
    // Valid JSON that is not an array, such as an object, takes neither branch: the group list
    // stays empty and nothing is logged.
    if (doc.isArray())
        v.parsedGroups = zrListFromJson(doc.array(), &ZRSecuGroup::fromJson);
    else if (error.error != QJsonParseError::NoError)
        ZRLOG_WARN(BizData, "[watchlist] groups parse error: {}", error.errorString());
    return v;
}

QString ZRWatchListGroups::toDisplayString() const
{
    QStringList lines{QStringLiteral("=== ZRWatchListGroups ===\n") + zrFieldLineInt("version", version),
                      zrFieldLineText("uin", QString::fromStdString(zr::maskSecret(uin.toStdString()))), zrFieldLineText("groups(原始)", groupsRaw),
                      QStringLiteral("--- 解析分组 (%1 组) ---").arg(parsedGroups.size())};
    for (const ZRSecuGroup &group : parsedGroups)
        lines << group.toDisplayString();
    return lines.join(QLatin1Char('\n'));
}
