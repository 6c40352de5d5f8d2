#pragma once

#include "ZRBizData/Upgrade/ZRAppUpgradeInfo.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <QByteArray>
#include <QFileInfo>
#include <QString>

#include <atomic>
#include <cstdint>
#include <string>

// The record "package.json" beside a downloaded installer.
struct ZRPackageMeta
{
    int64_t id = 0;
    std::string identity; // packageIdentity of the offer's package URL
    std::string sha256;   // the server's digest, which the installer matched
    std::string file;     // the installer's name within its folder
    int64_t size = 0;     // the installer's size in bytes
};

// The upgrade folders under the data home: "update/<env>/" holds "popup.json"
// and one folder per offer id with the installer and its record. Everything
// here runs on the main thread except sha256OfFile, which any thread may call.
namespace ZRUpgradePackageStore {

// The data home + "/update/" + the environment key; empty without a data home.
ZRBIZDATA_EXPORT QString updateRootDir();
// root + "/" + the id in decimal.
ZRBIZDATA_EXPORT QString packageDir(const QString &root, int64_t id);
// The URL's "ossid" query value when not empty, else the URL without its query (fully encoded).
ZRBIZDATA_EXPORT std::string packageIdentity(const std::string &url);
// 64 lower-case hex digits, or "" when the file cannot be read or `cancel` turned true.
ZRBIZDATA_EXPORT std::string sha256OfFile(const QString &path, const std::atomic<bool> *cancel = nullptr);
// Digests compare as text without case; an empty one never matches.
ZRBIZDATA_EXPORT bool digestsMatch(const std::string &a, const std::string &b);
// Not hidden, not "package.json", and a suffix of the installer table (setting
// "upgrade"/"installer_suffixes"): "dmg", "pkg", "exe", "msi" and "deb" by default.
ZRBIZDATA_EXPORT bool isInstallerFile(const QFileInfo &file);

ZRBIZDATA_EXPORT bool readPackageMetaBytes(const QByteArray &bytes, ZRPackageMeta &meta);
ZRBIZDATA_EXPORT bool readPackageMeta(const QString &path, ZRPackageMeta &meta);
ZRBIZDATA_EXPORT QByteArray packageMetaBytes(const ZRPackageMeta &meta);
// Writes folder + "/package.json"; false (with a warning) when it cannot.
ZRBIZDATA_EXPORT bool writePackageMeta(const QString &folder, const ZRPackageMeta &meta);

// The offer's package already in its folder and still matching the offer, or "".
// Drops what no longer matches. Every candidate is hashed here: a record
// vouches only for the bytes it was written for.
ZRBIZDATA_EXPORT QString findCachedPackage(const QString &root, const ZRAppUpgradeInfo &offer);
// The copy of a package its installer is given: root + "/launch/" + its name,
// in a folder of this user's that only this user may enter (0700), a new
// owner-only (0600) file, hashed through the same handle that wrote it, the
// package opened without following links. "" when it cannot be made or does
// not match `sha256` (nothing is left then).
ZRBIZDATA_EXPORT QString launchCopy(const QString &root, const QString &packagePath, const std::string &sha256);
// After a verified download: every other file of every package folder goes.
ZRBIZDATA_EXPORT void pruneOtherPackages(const QString &root, const QString &keepPath);
// The offer was withdrawn: every package folder is emptied and removed.
ZRBIZDATA_EXPORT void discardAllPackages(const QString &root, const char *reason);

} // namespace ZRUpgradePackageStore
