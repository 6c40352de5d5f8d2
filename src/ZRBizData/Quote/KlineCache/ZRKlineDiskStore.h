#pragma once

#include "ZRBizData/Quote/Kline/ZRKlineData.h"
#include "ZRBizData/Quote/Kline/ZRKlineItem.h"
#include "ZRBizData/Quote/ZRKlineDefines.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// A series loaded from disk with the refresh fields of its file.
struct ZRBIZDATA_EXPORT ZRKlineDiskRecord
{
    ZRKlineData data;
    qint64 savedAtSec = 0;   // last full refresh (or first save), seconds since the epoch
    qint64 fullFromTime = 0; // first bar time of the last full refresh; 0 when none
    qint64 fullToTime = 0;   // last bar time of the last full refresh; 0 when none
};

// One code folder of the cache.
struct ZRBIZDATA_EXPORT ZRKlineCodeDirInfo
{
    QString path;          // absolute
    QString name;          // the sanitised code
    qint64 bytes = 0;      // sum of its ".klc" files
    qint64 lastUsedMs = 0; // latest file modification, raised to the latest use through this store
};

// K-line series on disk, so a chart opens with bars at once and only the gap
// since the last bar needs fetching.
//
// One ".klc" file (ZRKlineFile.h) per series at
//   <root>/<env>/<first two letters of the code, lower case>/<code>/<type>_<adjust>.klc
// with every part passed through zrSanitizePathPart; root is a folder named
// "kline". Folders are made owner-only (0700) and files written owner-only
// (0600), as the other private files of the data home. A file written for
// another environment, server, series or price scale is a miss (logged with
// its reason and left in place). Saves replace a file atomically. The cache is kept under a byte budget by removing whole
// code folders, least recently used first; nothing outside the root is ever
// deleted.
//
// Main thread only: no locks, synchronous file I/O.
class ZRBIZDATA_EXPORT ZRKlineDiskStore
{
public:
    // Chooses the root (chooseRoot) and logs it.
    ZRKlineDiskStore(const QString &cacheBase, const QString &tempBase, const QString &env, const QString &baseUrl);

    // "<preferredBase>/kline" when it can be written, else "<tempBase>/kline"
    // (degraded), which is returned even when it cannot be written either.
    // Without a temp base there is no fallback: the preferred root, degraded
    // when it cannot be written. Without either base the root is empty and
    // the store reads and writes nothing. `writable`: whether the root chosen
    // can be written; a store whose root cannot saves nothing (and says so
    // once, here) rather than failing every save.
    static QString chooseRoot(const QString &preferredBase, const QString &tempBase, bool *degraded,
                              bool *writable = nullptr);

    // The series of the file when it is this store's and, for expectedPower
    // of at least 1, has that power; a hit is logged. A missing file is a
    // silent miss.
    std::optional<ZRKlineDiskRecord> loadWithMeta(const QString &code, ZRKlineType ktype, ZRAdjustType adjust,
                                                  int expectedPower);
    // As loadWithMeta, the bars only and no hit logged (the read before a
    // write merges into the stored bars).
    std::optional<ZRKlineData> load(const QString &code, ZRKlineType ktype, ZRAdjustType adjust, int expectedPower);

    // Writes exactly these bars, sorted by time. A full save records its range
    // and now as the refresh time; any other save keeps those of the file it
    // replaces, and its power when the given one is below 1. Without bars,
    // without any power of at least 1, or on a root that cannot be written,
    // nothing is written. The old file stays whole unless the new one is
    // completely written.
    bool save(const QString &code, ZRKlineType ktype, ZRAdjustType adjust, const QList<ZRKlineItem> &bars,
              int power, bool full, qint64 fullFromTime, qint64 fullToTime);

    // Removes the whole root; refused (false) when the root, links resolved,
    // is not a folder named "kline". True when there is no root.
    bool clearAll();
    // Over budget: removes code folders, least recently used first and never
    // that of protectedCode, until at most budget x ratio bytes are left.
    // Returns the bytes removed.
    qint64 evict(qint64 budget, double ratio, const QString &protectedCode);
    // Deletes the files directly in a code folder and the folder; refused
    // (false) unless the folder, links resolved, lies inside the root.
    bool removeCodeDir(const QString &dirPath);

    QString filePathFor(const QString &code, ZRKlineType ktype, ZRAdjustType adjust) const;
    static QString indexKey(const QString &code, ZRKlineType ktype, ZRAdjustType adjust);
    QList<ZRKlineCodeDirInfo> scanCodeDirs() const;

    QString root() const { return m_root; }
    bool degraded() const { return m_degraded; }
    // Whether saves can reach the root; said once, at the start, when not.
    bool writable() const { return m_writable; }

private:
    // loadWithMeta without the hit line.
    std::optional<ZRKlineDiskRecord> read(const QString &code, ZRKlineType ktype, ZRAdjustType adjust,
                                          int expectedPower);

    QString m_root;
    QString m_env;
    QString m_baseUrl;
    bool m_degraded = false;
    bool m_writable = false;
    QHash<QString, qint64> m_index; // indexKey -> last use, ms since the epoch; memory only
};
