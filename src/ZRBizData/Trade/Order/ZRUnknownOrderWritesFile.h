#pragma once

#include "ZRBizData/Order/ZROrderRequest.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <optional>
#include <vector>

// One user's order writes of unknown outcome across restarts: a file per
// user in a folder of the data home, named after a hash of the user (the
// name tells nobody the uin), sealed under the installation's key
// (ZRSessionVault) as the stored session is. Only the terms the writes are
// told apart by are kept, with each write's client order id and its
// market's trading day.
//
// What is read back is outside input: a file that does not open under the
// key, is another user's, is larger than kMaxFileBytes, is not of this form
// or holds an entry that is not a write is set aside (ZRDamagedFile, named
// in the log) and the writes that could be read from it are all it gives;
// the next save makes it anew. Main thread only.
class ZRBIZDATA_EXPORT ZRUnknownOrderWritesFile
{
public:
    struct Entry
    {
        ZROrderRequest terms; // with its client order id
        QDate tradingDay;     // of its market when it was sent
    };
    struct Decoded
    {
        std::vector<Entry> entries;
        int skipped = 0; // entries that were not writes
    };

    static constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;
    static constexpr size_t kMaxEntries = 1024;
    static constexpr qsizetype kMaxTextLength = 64;

    explicit ZRUnknownOrderWritesFile(const QString &folder);

    std::vector<Entry> load(quint64 userId) const;
    // None: the file goes. False when it could not be written (the old one stays).
    bool save(quint64 userId, const std::vector<Entry> &entries) const;
    QString pathFor(quint64 userId) const;

    // The plain form: {"uin": "<uin>", "writes": [{"id", "day", the terms}]}.
    static QByteArray encode(quint64 userId, const std::vector<Entry> &entries);
    // None when it is not that form or names another user.
    static std::optional<Decoded> decode(quint64 userId, const QByteArray &plain);

private:
    void setAside(const QString &path, const QString &problem) const;

    QString m_folder;
};
