#pragma once

#include "ZRCore/ZRCoreGlobal.h"

#include <QJsonObject>

#include <cstdint>
#include <string>

// The process-wide settings store: "settings.ini" (INI, UTF-8) with typed
// values by group and key, plus whole JSON documents in files of their own.
// Inert before init and after unInit: reads give the default, writes are
// dropped. Every function may be called from any thread.
//
// Setters keep the value in memory; it reaches the file at sync(), at the
// deferred write-back on the thread that called init (the main thread), or at
// unInit. Every save replaces the file whole, owner-only, or leaves it as it
// was (ZRSettingsFile): a full disk never cuts it.
class ZRCORE_EXPORT IZRConfig
{
public:
    // Opens "settings.ini" in `folder` (created when missing), or in configDir()
    // when empty. A file that does not read back as what it holds (garbled,
    // cut after a section's name, a folder in its place; ZRSettingsText) is
    // kept aside and named in the log before anything is written, and the
    // store starts from the defaults (in memory only when it cannot be moved).
    // One that cannot be opened is left as it is, and one that cannot be
    // written is said once (a folder where nothing can be written keeps the
    // store in memory for the run, with what the file holds).
    // A second call while open changes nothing. Always true.
    static bool init(const std::string &folder);
    static void unInit();
    // Writes pending changes now and takes in changes made by other processes.
    static void sync();

    // A stored text that does not convert reads as 0, not as the default.
    static int64_t getInt(const std::string &group, const std::string &key, int64_t defaultValue);
    static double getDouble(const std::string &group, const std::string &key, double defaultValue);
    static std::string getString(const std::string &group, const std::string &key, const std::string &defaultValue);

    static void setInt(const std::string &group, const std::string &key, int64_t value);
    static void setDouble(const std::string &group, const std::string &key, double value);
    static void setString(const std::string &group, const std::string &key, const std::string &value);

    // The file's top-level object; empty on any failure. A file that is there
    // but holds no object (or a folder in its place) is kept aside and named
    // in the log, so the next save starts clean.
    static QJsonObject readJsonFile(const std::string &path);
    // Writes indented JSON through a temporary file that replaces `path` only
    // once complete, creating missing folders. False when it cannot be written.
    static bool writeJsonFile(const std::string &path, const QJsonObject &object);

    // The data home's "config" folder, created; empty when there is no data home.
    static std::string configDir();
    // configDir() followed by "/settings.ini"; empty when there is no data home.
    static std::string settingsFilePath();
    // The text of "log"/"level", also while the store is closed (read from the
    // file then); empty when absent.
    static std::string readLogLevel();
};
