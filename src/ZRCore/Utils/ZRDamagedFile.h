#pragma once

#include "ZRCore/ZRCoreGlobal.h"

#include <QString>
#include <QStringList>

// A store that cannot be read is moved aside beside itself, kept for
// support, so that a new one can be made in its place and nothing of it is
// lost. Only the newest two copies of a name are kept: each damage would
// otherwise add a whole copy for ever.
class ZRCORE_EXPORT ZRDamagedFile
{
public:
    // Renames `path` (a file or a folder) to "<path>.damaged-<yyyyMMdd-HHmmss>"
    // (with "-<n>" added, above every other copy of that second, when that
    // second has one already), and each of `companions`, the suffixes of
    // files that belong to it ("-wal"), to the new name followed by the same
    // suffix (a companion that cannot be moved is removed). One log line
    // names the store, why it cannot be used (`problem`) and where it was
    // kept. Copies older than the newest two go, companions included. The
    // new path, or empty when `path` could not be moved.
    static QString setAside(const QString &path, const QString &problem, const QStringList &companions = {});
    // Removes every copy of `path` set aside, with its companions.
    static void removeSetAside(const QString &path, const QStringList &companions = {});
};
