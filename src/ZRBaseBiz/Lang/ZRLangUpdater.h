#pragma once

#include "ZRBaseBiz/ZRBaseBizGlobal.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Keeps the language packs ("<folder>/<lang>/lang.ini") current: fetches the
// version list, downloads every newer pack, checks its size and MD5, replaces
// the file safely, records the version and what was written in
// "VersionInfo.ini" (ZRLangPackStore) and reloads the current language when
// its pack changed. The folder is this user's, in the
// data home: the packs shipped beside the program are every user's and are
// never written (IZRLang reads the downloaded ones over them). A pack that
// cannot be saved is logged. Replies and completion on the main thread;
// checks and file writes on the single worker thread.
class ZRBASEBIZ_EXPORT ZRLangUpdater : public QObject
{
    Q_OBJECT
public:
    struct LangMeta
    {
        std::string lang;
        std::string version;
        std::string md5;
        int64_t size = -1;
        std::string url;
    };

    // Created on first use as a child of the application object.
    static ZRLangUpdater *instance();

    // Starts one check; the completion (may be empty) runs once on the main
    // thread: false when the version list did not arrive or read, else true
    // once every pack that needed it has been handled.
    void checkUpdate(std::function<void(bool)> completion);

    // The folder of the downloaded packs and their "VersionInfo.ini";
    // userLangDir() until set.
    std::string langDir() const;
    void setLangDir(const std::string &dir);
    // The data home's "Languages"; empty without a data home (nothing is saved then).
    static std::string userLangDir();
    // Settings "lang"/"base_url"; else the language service of the servers in
    // use (ZRServerConfig::i18nBaseUrl).
    static std::string baseUrl();

    static int compareVersion(const QString &local, const QString &remote);
    // The entries of a version-list reply for the known languages, in their
    // order; nothing when the reply is not a JSON object. An entry whose
    // version holds a control character (a line break would add lines to
    // "VersionInfo.ini") is left out.
    static std::optional<std::vector<LangMeta>> readVersionList(const QByteArray &reply);
    // Whether the text can be a value of "VersionInfo.ini": no control characters.
    static bool isStorableVersion(const std::string &version);
    // Whether "lang.ini" was replaced; the reason is logged when not.
    bool persistPack(const LangMeta &meta, const std::string &body);

    // The entries of "VersionInfo.ini", the records of what was written included.
    std::map<std::string, std::string> readVersionInfo() const;
    // Leaves out entries that are not storable.
    bool writeVersionInfo(const std::map<std::string, std::string> &entries) const;

private:
    explicit ZRLangUpdater(QObject *parent);
    void updateOne(const LangMeta &meta, std::function<void()> done);

    QString m_langDir;
};
