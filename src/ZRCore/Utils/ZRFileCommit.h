#pragma once

#include "ZRCore/ZRCoreGlobal.h"

#include <QByteArrayView>
#include <QString>

// Replaces a file with new contents, all or nothing. The bytes go to a
// temporary file beside it, which takes the file's place (synced to disk
// first) only once every byte is known to be in it: counted and flushed. A
// short or failed write (a full disk, a size limit, a folder in the way)
// leaves the old file as it was and nothing beside it.
class ZRCORE_EXPORT ZRFileCommit
{
public:
    enum class Access {
        Default,   // an existing file's mode, else the process default
        OwnerOnly, // 0600, as the private files of the data home
    };

    enum class Outcome {
        Written,
        NotOpened,  // the temporary file could not be made
        NotWritten, // the bytes did not all reach it, or it could not take the file's place
    };

    // The reason of a failure goes to `error` (when given).
    static Outcome write(const QString &path, QByteArrayView bytes, Access access = Access::Default,
                         QString *error = nullptr);
};
