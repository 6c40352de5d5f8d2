#pragma once

#include "ZRCore/ZRCoreGlobal.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace zr_image {

// The disk layer of the image manager: downloaded bytes, still encoded, one
// file per cache key, so images survive restarts.
//
// Folder: <root>/image/<env, trimmed; "default" when empty or not a plain
// folder name>/<2 hex>/<40 hex>.zrimg, the
// 40 digits being the SHA-1 of the key's UTF-8 bytes. File: "ZRIM", version 1
// (u16), flags 0 (u16), payload length (u64), CRC-32 of the payload (u32),
// then the payload; integers little-endian. Anything else reads as a miss and
// is left in place. Entries older than the time to live are served but marked
// stale. Files are replaced atomically. The budget is enforced by trim only.
//
// Main thread only, no locks. A disabled cache (no root, or a folder that
// could not be created or written) reads nothing and writes nothing.
class ZRCORE_EXPORT DiskCache
{
public:
    struct ReadResult
    {
        std::string bytes;
        bool stale = false;
        bool found = false;
    };

    struct Entry
    {
        QString path;
        int64_t size = 0;
        int64_t time = 0; // ms since the epoch: the later of modification and last read here
    };

    static constexpr int kHeaderSize = 20;

    // Negative numbers count as 0: no time to live, no budget, no size limit.
    DiskCache(const QString &rootDir, const QString &env, int32_t ttlSeconds, int64_t budget,
              int64_t maxEntryBytes);

    // Empty when there is no folder.
    QString pathForKey(const QString &key) const;
    // Loads and verifies one entry.
    ReadResult read(const QString &key);
    // Stores one entry atomically; false when disabled, empty, too large or not written.
    bool write(const QString &key, const std::string &bytes);
    // Every entry file below the folder.
    std::vector<Entry> listEntries() const;
    // Recounts the files and keeps the sum as the total.
    int64_t refreshTotal();
    // Over budget: removes the oldest entries until at most budget x ratio is
    // left; returns the bytes removed.
    int64_t trim(double ratio);
    // Removes the folder with everything in it and creates it again; false when
    // there is no folder or the removal failed.
    bool clear();

    bool enabled() const { return m_enabled; }
    int64_t total() const { return m_total; }
    QString folder() const { return m_folder; }

private:
    QString m_folder;
    int32_t m_ttlSeconds = 0;
    int64_t m_budget = 0;
    int64_t m_maxEntryBytes = 0;
    bool m_enabled = false;
    int64_t m_total = 0;
    QHash<QString, int64_t> m_lastRead; // entry path -> ms since the epoch
};

} // namespace zr_image
