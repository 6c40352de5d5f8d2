#pragma once

#include "platform/ZRTestHttpReply.h"
#include "platform/ZRTestHttpRequest.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class ZRTestAuthServerCrypto;
class ZRTestHttpServer;

// The user centre of the local platform: JSON-RPC 2.0 over POST at
// "/uc/v1/<method>" for UinQuery, AppCodeSend, Login, LoginCode, LoginFa and
// Logout, plus "UserDetail" as a signed and encrypted call of a logged-in
// user. Speaks the protocol with its own server-side crypto: opens temporary
// envelopes with the server key, checks tickets by deriving s1 and s2, keeps
// session keys and checks "X-Sign" and the encrypted body of later calls.
//
// The profile calls of a logged-in user pass the same checks: "UserDetail",
// "UserFlag" and "W8SignInfo" by GET, "ClientSettingModify" as a JSON-RPC
// POST that stores the user's new client setting. "TradeLogin" (POST, same
// checks) opens the ticket made from the trading password with the profile's
// client id and salt and issues a trade session ("session2", "expire",
// "timestamp"); the trade gateway takes order writes only under one. The
// message centre's unread counters ("/mc/v1/UnReadSummary") are a profile call
// too. "DeviceReport" is a plain JSON-RPC POST that is recorded and
// acknowledged. Every user has a generated
// profile (accounts and market permissions when the securities account is
// opened, client status 31) that a test may replace.
class ZRTestUserCentre
{
public:
    struct User
    {
        QByteArray account;      // UinQuery value (e-mail or name)
        qint64 uin = 0;
        QByteArray password;
        QByteArray salt;
        QByteArray phone;
        QByteArray areaCode = "86";
        int faScene = 0;         // second factor asked after the first: 11/16 SMS, 12/17 password
        QByteArray captcha;      // a captcha Login demands (empty: none)
        bool locked = false;
        int pwdStatus = 0;
        int clientStatus = 0;
        bool sendRndkey = false; // Login answers a fresh rndkey instead of using the ticket's
        QByteArray tradePassword; // "TradeLogin"
        // Quote permission levels ("type") of an opened account.
        int hkQuote = 2;
        int usQuote = 2;
        int cnQuote = 1;
    };

    // An unlocked trade session: the trade key of its ticket seals the order writes.
    struct TradeSession
    {
        qint64 uin = 0;
        QByteArray tradeKey;
        qint64 expiresAtMs = 0;
    };

    struct Call
    {
        QByteArray method;
        QByteArray session;   // the session token the call named
        bool signValid = false;
        bool bodyEncrypted = false;
        QByteArray plainBody; // the request body after opening it
        QByteArray requestId; // "X-request-id"
        qint64 receivedAtMs = 0;
    };

    // How the next profile call of a method answers, after the session checks.
    struct Fault
    {
        enum Kind {
            Answer,        // the normal answer
            InvalidJson,   // a sealed body that is not JSON
            ErrorObject,   // a sealed JSON-RPC reply whose "error" is `error`
            Undecryptable, // a body sealed under a key the client does not have
        };
        Kind kind = Answer;
        int delayMs = 0;    // wait this long before answering
        bool held = false;  // answer only once the HTTP server's releaseHeld() was called
        QJsonValue error;   // ErrorObject: the "error" member, any JSON type
        QByteArray retcode; // ErrorObject: an "X-RetCode" header when not empty
        std::function<void(QJsonObject &result)> change; // Answer: applied to the result before sealing
    };

    // The server key from a PEM file (the sit/uat key of tests/keys by default).
    explicit ZRTestUserCentre(const QString &keyPem = QString());
    ~ZRTestUserCentre();

    bool isValid() const;
    void attach(ZRTestHttpServer &server);

    void addUser(const User &user);
    // alice (password), bob (password second factor), dave (SMS second
    // factor), carol (captcha), eve (locked), plus a phone-only SMS user.
    void addStandardUsers();
    // The account of the program's README run.
    void addDemoUser();

    // The next call of `method` answers this JSON-RPC error once (code 0: none).
    void failNext(const QByteArray &method, qint64 code, const QByteArray &message);
    // The next signed call answers with this "x-retcode" once.
    void setNextRetcode(int retcode);
    void setMaintenance(bool on);
    // An impostor in the middle: encrypted first-step replies are sealed under
    // this key pair and announce its public half (null: the centre's own key).
    void setImpostorKey(std::unique_ptr<ZRTestAuthServerCrypto> impostor);
    // Every later call of that session gets "x-retcode" 100034.
    void kickUser(qint64 uin);

    // The SMS code last sent to this value (area code + phone); empty when none.
    QByteArray lastSmsCode(const QByteArray &value) const;
    QList<Call> calls() const;
    // Plaintexts the temporary envelopes carried, in arrival order.
    QList<QByteArray> openedEnvelopes() const;
    int liveSessions() const;
    QByteArray sessionKeyOf(const QByteArray &session) const;
    // The user of a live session token; 0 when there is none.
    qint64 sessionUin(const QByteArray &session) const;
    // A member of an "X-Session" header ("session=...;session2=...;session3=...").
    static QByteArray sessionMember(const QByteArray &header, const QByteArray &name);

    // The trade session of a "session2" token while it lives; none otherwise.
    std::optional<TradeSession> tradeSession(const QByteArray &session2) const;
    // How long a new trade session lives (30 minutes unless set).
    void setTradeSessionLife(qint64 ms);
    // Ends the user's trade sessions at once.
    void expireTradeSessions(qint64 uin);

    // What must outlive a restart of the program: the users' salts (the
    // tickets a logged-in client makes derive from them) and the live
    // sessions and trade sessions: {"users": [{"uin", "salt"}], "sessions":
    // [{"session", "uin", "key", "kicked"}], "tradeSessions": [{"session2",
    // "uin", "key", "expiresAtMs"}]} (keys in base64).
    QJsonObject persistentState() const;
    // Applies such an object to a centre with the same users; malformed
    // entries and unknown users are skipped.
    void restorePersistentState(const QJsonObject &state);

    // The next `times` calls of `method` ("UserDetail", "UserFlag",
    // "W8SignInfo", "ClientSettingModify", "TradeLogin") answer with this
    // fault, in order.
    void failProfileCall(const QByteArray &method, const Fault &fault, int times = 1);
    // The "result" of the user's "UserDetail" (replaces the generated one).
    void setProfile(qint64 uin, const QJsonObject &result);
    // The user's current "UserDetail" result, with the stored client setting.
    QJsonObject profileOf(qint64 uin) const;
    // "UserFlag"'s "upstream" and "W8SignInfo"'s "needW8Sign" for that user.
    void setUpstream(qint64 uin, const QString &upstream);
    void setNeedW8Sign(qint64 uin, bool need);
    // What the message centre's "/mc/v1/UnReadSummary" answers as "result"
    // for that user (a GET of a logged-in session, failed like the profile
    // calls through failProfileCall("UnReadSummary", ...)).
    void setUnreadSummary(qint64 uin, const QJsonObject &counters);

private:
    struct Session
    {
        qint64 uin = 0;
        QByteArray rndkey;
        bool kicked = false;
    };
    struct Code
    {
        QByteArray code;
        QByteArray salt;
    };
    struct Challenge
    {
        qint64 uin = 0;
        int kind = 0; // 1 password, 2 SMS
        QByteArray ticketId;
    };

    ZRTestHttpReply handle(const QByteArray &method, const ZRTestHttpRequest &request);
    ZRTestHttpReply uinQuery(const QJsonObject &params, const QByteArray &clientPub);
    ZRTestHttpReply appCodeSend(const QJsonObject &params, const QByteArray &clientPub);
    ZRTestHttpReply sealedFirstStepReply(const QByteArray &clientPub, const QJsonObject &plain);
    ZRTestHttpReply login(const QJsonObject &params);
    ZRTestHttpReply loginCode(const QJsonObject &params);
    ZRTestHttpReply loginFa(const QJsonObject &params);
    ZRTestHttpReply signedCall(const QByteArray &method, const ZRTestHttpRequest &request);
    ZRTestHttpReply profileCall(const QByteArray &method, const ZRTestHttpRequest &request);
    ZRTestHttpReply profileReply(const QByteArray &method, const Session &session, const Call &call,
                                 const ZRTestHttpRequest &request);
    QJsonObject profileResult(const QByteArray &method, qint64 uin, const Call &call, QJsonValue &error);
    QJsonObject tradeLogin(qint64 uin, const QJsonObject &params, QJsonValue &error);
    struct Profile
    {
        QJsonObject detail;
        QString upstream;
        bool needW8Sign = false;
        QJsonObject unread;
    };
    // Generated from the user record on first use.
    Profile &profileFor(qint64 uin) const;
    QJsonObject sessionResult(const User &user, const QByteArray &ticketRndkey);
    ZRTestHttpReply secondFactor(const User &user, const QByteArray &rndkey);
    const User *findUser(const QByteArray &account) const;
    const User *findByUin(qint64 uin) const;
    const User *findByPhone(const QByteArray &phone) const;

    std::unique_ptr<ZRTestAuthServerCrypto> m_crypto;
    std::unique_ptr<ZRTestAuthServerCrypto> m_impostor;
    mutable std::mutex m_mutex;
    QList<User> m_users;
    QMap<QByteArray, Session> m_sessions;
    QMap<QByteArray, TradeSession> m_tradeSessions; // by "session2"
    qint64 m_tradeSessionLifeMs = 30LL * 60 * 1000;
    QMap<QByteArray, Code> m_codes;
    QMap<QByteArray, Challenge> m_challenges;
    QMap<QByteArray, QPair<qint64, QByteArray>> m_failures;
    QList<Call> m_calls;
    mutable QMap<qint64, Profile> m_profiles;
    QMap<QByteArray, QList<Fault>> m_profileFaults;
    QList<QByteArray> m_opened;
    int m_nextRetcode = 0;
    bool m_maintenance = false;
    quint64 m_counter = 0;
};
