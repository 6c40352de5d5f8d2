#pragma once

#include "platform/ZRTestHttpReply.h"
#include "platform/ZRTestHttpRequest.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <mutex>
#include <vector>

class ZRTestHttpServer;

// The security directory and security search of the platform's market API:
// "GET /info/v1/all_stock_code" (the official directory) and
// "GET /search/v4/stock?q=&size=" (keyword search by code, name, alias or the
// start of a pinyin spelling or initials), answering from a generated
// directory of hk, us, sh and sz securities with Chinese, traditional and
// English names, aliases and hot degrees. Also writes the reference database
// ("stock.db": table reference(market, code, aliases_json, hot_degree)) that
// the client ships beside its programs. Thread-safe.
class ZRTestSecurityDirectory
{
public:
    struct Security
    {
        QString market; // "hk", "us", "sh", "sz"
        QString symbol;
        QString type;   // "stock", "fund", "index"
        QString chineseName, chineseShortName, traditionalName, traditionalShortName, englishName,
            englishShortName;
        QStringList aliases;
        // The Chinese short name's pinyin, syllables apart ("teng xun kong gu"):
        // the search finds the security by its full spelling or initials.
        QString reading;
        int hotDegree = 0;
        // Known to the search only: listed after the official directory was made.
        bool searchOnly = false;
    };

    // `generated` securities beside the fixed well-known ones.
    explicit ZRTestSecurityDirectory(int generated = 3000);

    void attach(ZRTestHttpServer &server);

    QList<Security> securities() const;
    void add(const Security &security);
    // Serves this body in place of the generated directory (until cleared with an empty one).
    void setDirectoryBody(const QByteArray &body);
    // The next `count` answers of that path fail with the status.
    void failNext(const QByteArray &path, int status, int count = 1);

    QByteArray directoryJson() const;
    // The "/search/v4/stock" answer for the keyword, in the given language tag ("en": English names).
    QByteArray searchJson(const QString &keyword, int size, const QByteArray &language) const;
    // Writes the reference database; without hot degrees the column is left out.
    bool writeReferenceDatabase(const QString &path, bool withHotDegree = true) const;

    // The requests this service answered, in order.
    QList<ZRTestHttpRequest> requests(const QByteArray &path = {}) const;

    static constexpr const char *kDirectoryPath = "/info/v1/all_stock_code";
    static constexpr const char *kSearchPath = "/search/v4/stock";

private:
    ZRTestHttpReply answer(const ZRTestHttpRequest &request);

    mutable std::mutex m_mutex;
    QList<Security> m_securities;
    QByteArray m_directoryBody;
    QList<QPair<QByteArray, int>> m_failures;
    QList<ZRTestHttpRequest> m_requests;
};
