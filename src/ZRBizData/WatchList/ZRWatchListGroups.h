#pragma once

// A user's watch list as the server keeps it: a version, the user id and the
// groups. The groups arrive as JSON text inside a string member; both the text
// and the groups parsed from it are kept.

#include "ZRBizData/ZRBizDataGlobal.h"
#include "ZRBizData/WatchList/ZRSecuGroup.h"

#include <QJsonObject>
#include <QList>
#include <QString>

struct ZRBIZDATA_EXPORT ZRWatchListGroups {
    quint32 version = 0; // the low 32 bits of the number sent
    QString uin; // the user id
    QString groupsRaw; // "groups", the groups as JSON text, unchanged
    QList<ZRSecuGroup> parsedGroups; // read from groupsRaw when it holds an array

    // Logs a warning when the groups text is not valid JSON; the document is
    // returned in every case.
    static ZRWatchListGroups fromJson(const QJsonObject &o);
    QString toDisplayString() const;
};
