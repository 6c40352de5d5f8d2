#pragma once
// The market-data API of the test platform. Every path the quote services
// call is served twice: as a GET with a query and as a JSON-RPC POST whose
// "params" carry the same members. Answers come from ZRTestMarketData inside
// {"result": ...}, names and status texts in the language of the request's
// "X-lang" header ("zhCn" when it names none of the packs' languages);
// scripted failures replace the next answer of a path, and every call is
// recorded with its parameters.
#include "platform/Market/ZRTestMarketData.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <functional>
#include <mutex>

class ZRTestHttpServer;
struct ZRTestHttpRequest;
struct ZRTestHttpReply;

class ZRTestMarketService
{
public:
    struct Call
    {
        QByteArray method;   // "GET" or "POST"
        QByteArray path;
        QByteArray query;    // GET: the raw query text as received
        QJsonObject params;  // GET: the decoded query entries; POST: the envelope's "params"
        QJsonObject envelope; // POST: the whole body
        QMap<QByteArray, QByteArray> headers;
    };
    enum class StatusForm {
        Single,    // {"result": {"status", "statusType", ...}} of the asked market
        PerMarket, // {"result": {"hk": {...}, "us": {...}, "cn": {...}}}
    };
    enum class Failure {
        RpcError,   // {"error": {"code", "message"}}
        HttpStatus, // a 500 with a text body
        NotJson,    // 200 with a body that is not JSON
        Drop,       // the connection closes without an answer
    };

    ZRTestMarketService();

    ZRTestMarketData &data() { return m_data; }
    // Older tick pages (a cursor given) answer this late: the client's loading hint shows.
    void setOlderTickPageDelay(int ms) { m_olderTickPageDelayMs = ms; }
    // Registers every route on the server; "/info/v1/all_stock_code" and
    // "/search/v4/stock" are left to the security directory.
    void attach(ZRTestHttpServer &server);

    void setStatusForm(StatusForm form);
    // The next `times` calls of `path` fail as told; code and message fill a
    // RpcError. The client retries failed transfers, so those need 1 + its retries.
    void failNext(const QByteArray &path, Failure failure, int code = 500, const QString &message = {}, int times = 1);
    // The next call of `path` answers this body as it stands (status 200).
    void answerNext(const QByteArray &path, const QByteArray &body);
    // Watch list kept by the server: without one, a fetch answers error 302000.
    void setWatchList(qint64 version, const QString &groupsText);
    // One watch list per user: a call whose "X-Session" names a user (through
    // sessionUin) reads and saves that user's own list, which starts as
    // firstList(uin) at version 1 (an empty text: no list yet). Other calls use
    // the list above.
    void setUserWatchLists(std::function<qint64(const QByteArray &session)> sessionUin,
                           std::function<QString(qint64 uin)> firstList);
    void clearWatchList();
    qint64 watchListVersion() const;
    QString watchListGroups() const;

    QList<Call> calls() const;
    QList<Call> callsTo(const QByteArray &path) const;
    void clearCalls();

    // Every path served, for the program's help text and the tests.
    static QList<QByteArray> paths();

private:
    // The whole reply object of a call, the day minutes aside: handle() writes
    // those from their kept texts (locked by the caller).
    QJsonObject answer(const QByteArray &path, const QJsonObject &params, qint64 uin, const QString &language);
    ZRTestHttpReply handle(const ZRTestHttpRequest &request);

    mutable std::mutex m_mutex;
    ZRTestMarketData m_data;
    int m_olderTickPageDelayMs = 0;
    StatusForm m_statusForm = StatusForm::Single;
    struct Scripted
    {
        QByteArray body;
        int status = 200;
        bool drop = false;
    };
    QMap<QByteArray, QList<Scripted>> m_scripted;
    struct WatchList
    {
        bool exists = false;
        qint64 version = 0;
        QString groups;
    };
    // The list of the caller: its own with a user, the shared one without.
    WatchList &watchListOf(qint64 uin);
    std::function<qint64(const QByteArray &)> m_sessionUin;
    std::function<QString(qint64)> m_firstWatchList;
    QHash<qint64, WatchList> m_userWatchLists;
    WatchList m_sharedWatchList;
    QList<Call> m_calls;
};
