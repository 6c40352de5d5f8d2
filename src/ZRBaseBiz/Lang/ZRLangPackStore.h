#pragma once

#include "ZRBaseBiz/ZRBaseBizGlobal.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>
#include <string>

// The language packs downloaded into the data home, "<folder>/<lang>/lang.ini",
// and "<folder>/VersionInfo.ini" beside them, which records for each pack the
// version downloaded and what was written: "<lang>=<version>",
// "<lang>.size=<bytes>" and "<lang>.sha256=<hex>". A pack is read only when it
// is what its download wrote; one that is not (cut, changed, or never
// recorded) is kept aside, named in the log, and its version dropped from the
// record, so that the next check fetches it again, once. The packs are read on
// any thread while the updater writes on its worker: every read and write of
// a folder's packs and record is one step under one lock.
class ZRBASEBIZ_EXPORT ZRLangPackStore
{
public:
    explicit ZRLangPackStore(QString folder);

    // Once at start, before any pack is read: a file or another user's
    // folder (or a link) where the packs' folder or a pack's folder belongs,
    // and anything but a readable file where "VersionInfo.ini" belongs, is
    // kept aside, named in the log, and made anew when next written.
    void prepare() const;

    // The pack's bytes when they are what its download recorded; nothing when
    // there is no pack, or it was kept aside as damaged.
    std::optional<QByteArray> read(const std::string &lang) const;
    // Replaces the pack (all or nothing), then records it with `version`.
    // False, logged, when the pack could not be written (no data home, a
    // full disk); a record that cannot be written is logged and leaves the
    // pack to be fetched again.
    bool write(const std::string &lang, const std::string &version, const QByteArray &bytes) const;

    // The entries of "VersionInfo.ini" (records included); none when it does not open.
    std::map<std::string, std::string> readVersionInfo() const;
    // Rewrites the file with the storable entries (ZRLangUpdater::isStorableVersion).
    bool writeVersionInfo(const std::map<std::string, std::string> &entries) const;

private:
    QString packPath(const std::string &lang) const;
    std::map<std::string, std::string> readVersionInfoLocked() const;
    bool writeVersionInfoLocked(const std::map<std::string, std::string> &entries) const;
    // Why the pack's bytes are not what `entries` records of it; empty when they are.
    static QString packDamage(const std::string &lang, const QByteArray &bytes,
                              const std::map<std::string, std::string> &entries);

    QString m_folder;
};
