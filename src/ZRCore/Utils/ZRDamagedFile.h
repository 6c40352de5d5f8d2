#pragma once

#include "ZRCore/ZRCoreGlobal.h"

#include <QString>
#include <QStringList>

// A store that cannot be read is moved aside beside itself, kept for
// support, so that a new one can be made in its place and nothing of it is
// lost.
class ZRCORE_EXPORT ZRDamagedFile
{
public:
    // Renames `path` (a file or a folder) to "<path>.damaged-<yyyyMMdd-HHmmss>"
    // (with "-<n>" added when that is taken), and each of `companions`, the
    // suffixes of files that belong to it ("-wal"), to the new name followed
    // by the same suffix (a companion that cannot be moved is removed). The
    // new path, or empty when `path` could not be moved.
    static QString setAside(const QString &path, const QStringList &companions = {});
};
