/*
 * Plays the server side of login, profile and trade-login calls. The sealed first-step calls hand
 * out the salt that a later login ticket is made with; a ticket that opens yields a session token
 * and key. Signed calls then go through signedCall(), which checks the session and passes profile
 * methods on to profileReply() and profileResult(). Entry points that touch shared state take
 * m_mutex once, and the internal helpers rely on it being held, since one thread cannot lock a
 * std::mutex twice. Users must be added before their profile is first used.
 */
#include "platform/UserCentre/ZRTestUserCentre.h"


#include "platform/Crypto/ZRTestAuthServerCrypto.h"
#include "platform/Crypto/ZRTestRequestSigner.h"
#include "platform/UserCentre/ZRTestProfileAccounts.h"
#include "platform/ZRTestHttpServer.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QRandomGenerator>

namespace {

// Seven days, 604800000 ms. It is only announced to clients in the "expire" members; no code here
// drops a session when that time has passed.
constexpr qint64 kSessionLifeMs = 7LL * 24 * 3600 * 1000;

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Gives two hex digits for each byte, so randomHex(8) is 16 characters long.
QByteArray randomHex(int bytes)
{
    QByteArray raw(bytes, '\0');
    for (char &c : raw)
        c = char(QRandomGenerator::global()->bounded(256));
    return raw.toHex();
}

// The C locale keeps day and month names English whatever the machine's language. "GMT" is literal
// text in the pattern, so the time passed in has to be UTC.
QByteArray httpDate()
{
    return QLocale::c()
        .toString(QDateTime::currentDateTimeUtc(), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'"))
        .toLatin1();
}

// JSON-RPC errors sent this way also carry HTTP status 200; the outcome is in the body.
ZRTestHttpReply json(const QJsonObject &body)
{
    return ZRTestHttpReply::text(200, compact(body), "application/json").withHeader("Date", httpDate());
}

QJsonObject rpcResult(const QJsonValue &id, const QJsonObject &result)
{
    return {{"jsonrpc", "2.0"}, {"id", id}, {"result", result}};
}

QJsonObject rpcError(const QJsonValue &id, qint64 code, const QByteArray &message)
{
    QJsonObject error{{"message", QString::fromUtf8(message)}};
    // A code of 0 leaves the member out, which lets a test script an error that has no "code" at
    // all.
    if (code != 0)
        error.insert("code", code);
    return {{"jsonrpc", "2.0"}, {"id", id}, {"error", error}};
}

// A missing member and one that is not text both come out empty, so an id sent as a JSON number
// reads as empty here.
QByteArray str(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1String(key)).toString().toUtf8();
}

// "session=<token>;session2=...;session3=..." -> token
QByteArray sessionToken(const QByteArray &header)
{
    for (const QByteArray &part : header.split(';')) {
        const QByteArray item = part.trimmed();
        // The "=" is part of the match, so "session2=..." and "session3=..." are passed over
        // wherever they stand in the header.
        if (item.startsWith("session="))
            return item.mid(8);
    }
    return {};
}

ZRTestUserCentre::User makeUser(const QByteArray &account, qint64 uin, const QByteArray &password,
                                const QByteArray &phone)
{
    ZRTestUserCentre::User user;
    user.account = account;
    user.uin = uin;
    user.password = password;
    // The salt differs on each run, which is why persistentState() keeps it: a ticket made with a
    // salt from before a restart would otherwise be refused.
    user.salt = randomHex(8);
    user.phone = phone;
    user.tradePassword = "246810";
    return user;
}

} // namespace

ZRTestUserCentre::ZRTestUserCentre(const QString &keyPem)
    : m_crypto(ZRTestAuthServerCrypto::fromPemFile(
          keyPem.isEmpty() ? QStringLiteral(ZR_TEST_KEYS_DIR "/server-sit-uat-p384.pem") : keyPem))
{
}

ZRTestUserCentre::~ZRTestUserCentre() = default;

bool ZRTestUserCentre::isValid() const
{
    // The constructor leaves m_crypto null when the key could not be loaded. The first-step calls
    // use it without a check of their own, so ask this before serving them.
    return m_crypto != nullptr;
}

void ZRTestUserCentre::attach(ZRTestHttpServer &server)
{
    // "UserDetail" is registered twice, by verb: the POST route here ends in the echo reply of
    // signedCall(), while the GET route below returns the user's profile.
    for (const char *method : {"UinQuery", "AppCodeSend", "Login", "LoginCode", "LoginFa", "Logout", "UserDetail"}) {
        const QByteArray name(method);
        server.route("POST", "/uc/v1/" + name, [this, name](const ZRTestHttpRequest &r) { return handle(name, r); });
    }
    for (const char *method : {"UserDetail", "UserFlag", "W8SignInfo", "ClientSettingModify", "TradeLogin"}) {
        const QByteArray name(method);
        const QByteArray verb = name == "ClientSettingModify" || name == "TradeLogin" ? "POST" : "GET";
        server.route(verb, "/uc/v1/" + name, [this, name](const ZRTestHttpRequest &r) { return profileCall(name, r); });
    }
    // The message centre shares the user centre's sessions.
    server.route("GET", "/mc/v1/UnReadSummary", [this](const ZRTestHttpRequest &r) { return profileCall("UnReadSummary", r); });
    // Plain JSON-RPC without session, signature or encryption; recorded and acknowledged.
    server.route("POST", "/uc/v1/DeviceReport", [this](const ZRTestHttpRequest &r) {
        // This handler goes through neither handle() nor signedCall(), so it takes the lock and
        // records the call itself. Maintenance, scripted failures and session verdicts do not
        // apply to it.
        std::lock_guard lock(m_mutex);
        Call call;
        call.method = "DeviceReport";
        call.plainBody = r.body;
        call.requestId = r.header("X-request-id");
        call.receivedAtMs = r.receivedAtMs;
        m_calls.append(call);
        const QJsonValue id = QJsonDocument::fromJson(r.body).object().value("id");
        return json(rpcResult(id, {}));
    });
}

void ZRTestUserCentre::addUser(const User &user)
{
    std::lock_guard lock(m_mutex);
    // Lookups return the first match, so a second user with the same uin, account or phone would
    // be hidden behind the earlier one.
    m_users.append(user);
}

// The set covers the login outcomes: a plain user, one whose second factor is the password (scene
// 12), one whose second factor is an SMS code (scene 11), one that needs a captcha, one that is
// locked, and one with password status 20 and an opened securities account.
void ZRTestUserCentre::addStandardUsers()
{
    User alice = makeUser("alice@example.com", 100000001, "Alice#Pass-2024", "13800000001");
    User bob = makeUser("bob", 100000002, "Bob#Pass-2024", "13800000002");
    bob.faScene = 12;
    User dave = makeUser("dave", 100000004, "Dave#Pass-2024", "13800000004");
    dave.faScene = 11;
    User carol = makeUser("carol", 100000003, "Carol#Pass-2024", "13800000003");
    carol.captcha = "X7K2QZ";
    User eve = makeUser("eve", 100000005, "Eve#Pass-2024", "13800000005");
    eve.locked = true;
    User frank = makeUser("frank", 100000006, "Frank#Pass-2024", "13800000006");
    frank.pwdStatus = 20;
    frank.clientStatus = 31;
    for (const User &u : {alice, bob, dave, carol, eve, frank})
        addUser(u);
}

void ZRTestUserCentre::addDemoUser()
{
    User demo = makeUser("demo@velmora.test", 100009999, "velmora-demo", "13900009999");
    demo.clientStatus = 31; // securities account opened: its profile lists accounts and permissions
    // Level-2 quotes in Hong Kong, the US (also overnight) and the mainland: every quote panel shows.
    demo.hkQuote = 2;
    demo.usQuote = 5;
    demo.cnQuote = 7;
    addUser(demo);
}

// Holds one failure for each method: a second call before it is used replaces the first, and the
// next matching call takes it out. handle() looks it up after the signed calls have branched off,
// so it works for the query, code and login methods; failProfileCall() scripts the profile ones.
void ZRTestUserCentre::failNext(const QByteArray &method, qint64 code, const QByteArray &message)
{
    std::lock_guard lock(m_mutex);
    m_failures.insert(method, {code, message});
}

void ZRTestUserCentre::setNextRetcode(int retcode)
{
    // Used up by the next signed call that has a live, unkicked session outside maintenance; 0
    // means nothing is scripted.
    std::lock_guard lock(m_mutex);
    m_nextRetcode = retcode;
}

// With an impostor set, first-step replies are sealed with its key and name its public key, while
// requests are still opened with the real one. A null pointer restores normal replies.
void ZRTestUserCentre::setImpostorKey(std::unique_ptr<ZRTestAuthServerCrypto> impostor)
{
    std::lock_guard lock(m_mutex);
    m_impostor = std::move(impostor);
}

void ZRTestUserCentre::setMaintenance(bool on)
{
    std::lock_guard lock(m_mutex);
    m_maintenance = on;
}

void ZRTestUserCentre::kickUser(qint64 uin)
{
    // The sessions are marked and not removed, so their next call gets 100034 and not the 100008
    // of an unknown session. liveSessions() still counts them.
    std::lock_guard lock(m_mutex);
    for (Session &s : m_sessions)
        if (s.uin == uin)
            s.kicked = true;
}

QByteArray ZRTestUserCentre::lastSmsCode(const QByteArray &value) const
{
    // The code is filed under the exact "value" the client sent to AppCodeSend, including an area
    // code if it sent one. An empty result means no code was issued for it.
    std::lock_guard lock(m_mutex);
    return m_codes.value(value).code;
}

QList<ZRTestUserCentre::Call> ZRTestUserCentre::calls() const
{
    std::lock_guard lock(m_mutex);
    return m_calls;
}

QList<QByteArray> ZRTestUserCentre::openedEnvelopes() const
{
    std::lock_guard lock(m_mutex);
    return m_opened;
}

int ZRTestUserCentre::liveSessions() const
{
    std::lock_guard lock(m_mutex);
    return int(m_sessions.size());
}

QByteArray ZRTestUserCentre::sessionKeyOf(const QByteArray &session) const
{
    std::lock_guard lock(m_mutex);
    return m_sessions.value(session).rndkey;
}

QJsonObject ZRTestUserCentre::persistentState() const
{
    // Keeps what a client may still hold after a restart: salts, sessions and trade sessions. Keys
    // go out as base64 because they may be raw bytes. SMS codes, open second-factor challenges,
    // profiles and recorded calls are not included.
    std::lock_guard lock(m_mutex);
    QJsonArray users;
    for (const User &u : m_users)
        users.append(QJsonObject{{"uin", u.uin}, {"salt", QString::fromLatin1(u.salt)}});
    QJsonArray sessions;
    for (auto it = m_sessions.cbegin(); it != m_sessions.cend(); ++it)
        sessions.append(QJsonObject{{"session", QString::fromLatin1(it.key())},
                                    {"uin", it->uin},
                                    {"key", QString::fromLatin1(it->rndkey.toBase64())},
                                    {"kicked", it->kicked}});
    QJsonArray trade;
    for (auto it = m_tradeSessions.cbegin(); it != m_tradeSessions.cend(); ++it)
        trade.append(QJsonObject{{"session2", QString::fromLatin1(it.key())},
                                 {"uin", it->uin},
                                 {"key", QString::fromLatin1(it->tradeKey.toBase64())},
                                 {"expiresAtMs", it->expiresAtMs}});
    return {{"users", users}, {"sessions", sessions}, {"tradeSessions", trade}};
}

void ZRTestUserCentre::restorePersistentState(const QJsonObject &state)
{
    // Call it after the same users were added: a salt goes only to a user already present, and an
    // entry with an unknown uin changes none. Entries without a token or a positive uin are
    // skipped.
    std::lock_guard lock(m_mutex);
    for (const QJsonValue &value : state.value("users").toArray()) {
        const qint64 uin = value["uin"].toInteger();
        const QByteArray salt = value["salt"].toString().toLatin1();
        for (User &u : m_users)
            if (u.uin == uin && uin > 0 && !salt.isEmpty())
                u.salt = salt;
        // A profile made during the set-up names the salt it was made with.
        if (auto profile = m_profiles.find(uin); profile != m_profiles.end() && !salt.isEmpty()) {
            // The salt is held in the user and twice in the profile. tradeLogin() opens tickets
            // with the copy in "clientInfo", so a stale one there would refuse the right trading
            // password.
            QJsonObject clientInfo = profile->detail.value("clientInfo").toObject();
            clientInfo.insert("salt", QString::fromLatin1(salt));
            profile->detail.insert("clientInfo", clientInfo);
            profile->detail.insert("salt", QString::fromLatin1(salt));
        }
    }
    for (const QJsonValue &value : state.value("sessions").toArray()) {
        const QJsonObject o = value.toObject();
        const QByteArray token = o.value("session").toString().toLatin1();
        const qint64 uin = o.value("uin").toInteger();
        if (!token.isEmpty() && uin > 0)
            m_sessions.insert(token, Session{uin, QByteArray::fromBase64(o.value("key").toString().toLatin1()),
                                             o.value("kicked").toBool()});
    }
    // The expiry is an absolute time, so time spent stopped counts against a trade session. One
    // that ran out meanwhile is put back but refused by tradeSession().
    for (const QJsonValue &value : state.value("tradeSessions").toArray()) {
        const QJsonObject o = value.toObject();
        const QByteArray token = o.value("session2").toString().toLatin1();
        const qint64 uin = o.value("uin").toInteger();
        if (!token.isEmpty() && uin > 0)
            m_tradeSessions.insert(token, TradeSession{uin, QByteArray::fromBase64(o.value("key").toString().toLatin1()),
                                                       o.value("expiresAtMs").toInteger()});
    }
}

qint64 ZRTestUserCentre::sessionUin(const QByteArray &session) const
{
    std::lock_guard lock(m_mutex);
    return m_sessions.value(session).uin;
}

QByteArray ZRTestUserCentre::sessionMember(const QByteArray &header, const QByteArray &name)
{
    // The "=" makes the name match whole: for "session=a;session2=b", the name "session2" gives
    // "b" and "session" gives "a".
    const QByteArray prefix = name + '=';
    for (const QByteArray &part : header.split(';')) {
        const QByteArray item = part.trimmed();
        if (item.startsWith(prefix))
            return item.mid(prefix.size());
    }
    return {};
}

const ZRTestUserCentre::User *ZRTestUserCentre::findUser(const QByteArray &account) const
{
    // The caller holds m_mutex, and the pointer leads into m_users, so it must not be kept beyond
    // the lock. The phone test skips users without one, since an empty account would otherwise
    // match them.
    for (const User &u : m_users)
        if (u.account == account || (!u.phone.isEmpty() && u.phone == account))
            return &u;
    return nullptr;
}

const ZRTestUserCentre::User *ZRTestUserCentre::findByUin(qint64 uin) const
{
    for (const User &u : m_users)
        if (u.uin == uin)
            return &u;
    return nullptr;
}

const ZRTestUserCentre::User *ZRTestUserCentre::findByPhone(const QByteArray &phone) const
{
    for (const User &u : m_users)
        if (u.phone == phone)
            return &u;
    return nullptr;
}

ZRTestHttpReply ZRTestUserCentre::handle(const QByteArray &method, const ZRTestHttpRequest &request)
{
    // Held until the reply is built, including through the helpers below, none of which may lock
    // again.
    std::lock_guard lock(m_mutex);
    if (method == "Logout" || method == "UserDetail")
        return signedCall(method, request);

    const QJsonObject envelope = QJsonDocument::fromJson(request.body).object();
    const QJsonValue id = envelope.value("id");
    // Tested before the scripted failures, so a failure set up during maintenance is still waiting
    // when maintenance ends.
    if (m_maintenance)
        return json(rpcError(id, 100029, "system maintenance")).withHeader("x-retcode", "100029");
    if (m_failures.contains(method)) {
        const auto failure = m_failures.take(method);
        return json(rpcError(id, failure.first, failure.second));
    }
    QJsonObject params = envelope.value("params").toObject();
    QByteArray clientPub;
    if (method == "UinQuery" || method == "AppCodeSend") {
        clientPub = str(params, "clientPublicKey");
        // The client's temporary public key is needed twice: to open the request here and to seal
        // the reply to the same client in sealedFirstStepReply().
        const std::optional<QByteArray> inner = m_crypto->openTemporary(clientPub, str(params, "cdata"));
        if (!inner)
            return json(rpcError(id, 100400, "cannot open request"));
        // Only requests that opened are recorded, as the plain text found inside.
        m_opened.append(*inner);
        params = QJsonDocument::fromJson(*inner).object().value("params").toObject();
        return method == "UinQuery" ? uinQuery(params, clientPub) : appCodeSend(params, clientPub);
    }
    if (method == "Login")
        return login(params);
    if (method == "LoginCode")
        return loginCode(params);
    // The remaining method is LoginFa, since attach() routes no other name here.
    return loginFa(params);
}

ZRTestHttpReply ZRTestUserCentre::sealedFirstStepReply(const QByteArray &clientPub, const QJsonObject &plain)
{
    // The sealing key and the public key in the reply must come from the same object, or the
    // client could not derive the key that opens "cdata".
    const ZRTestAuthServerCrypto &sealer = m_impostor ? *m_impostor : *m_crypto;
    const QByteArray sealed = sealer.sealTemporary(clientPub, compact(plain));
    return json(rpcResult(QString::number(++m_counter),
                          {{"cdata", QString::fromLatin1(sealed)},
                           {"serverPublicKey", QString::fromLatin1(sealer.publicKeyDer().toBase64())}}));
}

ZRTestHttpReply ZRTestUserCentre::uinQuery(const QJsonObject &params, const QByteArray &clientPub)
{
    QJsonObject answer;
    // An unknown account gets an empty "result" and no error, so the client has to notice the
    // missing uin.
    if (const User *u = findUser(str(params, "value"))) {
        answer = {{"uin", u->uin}, {"salt", QString::fromUtf8(u->salt)}, {"pwdStatus", u->pwdStatus},
                  {"clientStatus", u->clientStatus}};
    }
    QJsonObject plain;
    plain.insert("result", answer);
    return sealedFirstStepReply(clientPub, plain);
}

ZRTestHttpReply ZRTestUserCentre::appCodeSend(const QJsonObject &params, const QByteArray &clientPub)
{
    const QByteArray value = str(params, "value");
    QJsonObject plain;
    if (value.isEmpty()) {
        plain = rpcError(QJsonValue(), 110005, "phone number is empty");
    } else {
        // The upper bound is exclusive, so codes run from 100000 to 999999 and have six digits
        // without padding. A new request for the same value replaces the code and salt before it.
        // No user needs to own the number; loginCode() checks that later.
        Code code{QByteArray::number(QRandomGenerator::global()->bounded(100000, 1000000)), randomHex(8)};
        m_codes.insert(value, code);
        QJsonObject result;
        result.insert("salt", QString::fromLatin1(code.salt));
        plain.insert("result", result);
    }
    return sealedFirstStepReply(clientPub, plain);
}

QJsonObject ZRTestUserCentre::sessionResult(const User &user, const QByteArray &ticketRndkey)
{
    const QByteArray token = "sess-" + randomHex(12);
    // The session key is either made here and sent back in "rndkey", or is the one the client put
    // into its ticket. In the second case the reply leaves it out, as the client already has it.
    const QByteArray rndkey = user.sendRndkey ? randomHex(16) : ticketRndkey;
    m_sessions.insert(token, Session{user.uin, rndkey, false});
    QJsonObject result{{"session", QString::fromLatin1(token)},
                       {"session3", QString::fromLatin1("s3-" + randomHex(6))},
                       {"expire", QDateTime::currentMSecsSinceEpoch() + kSessionLifeMs},
                       {"uin", user.uin},
                       {"salt", QString::fromUtf8(user.salt)},
                       {"phone", QString::fromUtf8(user.phone)},
                       {"areaCode", QString::fromUtf8(user.areaCode)},
                       {"pwdStatus", 0}};
    if (user.sendRndkey)
        result.insert("rndkey", QString::fromLatin1(rndkey));
    return result;
}

// The first ticket's key is left unused: the session is created in loginFa() and takes its key
// from the second ticket.
ZRTestHttpReply ZRTestUserCentre::secondFactor(const User &user, const QByteArray &)
{
    const QByteArray faId = "fa-" + randomHex(8);
    // Scenes 11 and 16 ask for an SMS code, the others for the password. The ticket id follows the
    // choice: area code plus phone for SMS, so "86" and "555" give "86555", which must equal the
    // value the client sent to AppCodeSend; otherwise the uin as text.
    const bool sms = user.faScene == 11 || user.faScene == 16;
    m_challenges.insert(faId, Challenge{user.uin, sms ? 2 : 1,
                                        sms ? user.areaCode + user.phone : QByteArray::number(user.uin)});
    return json(rpcResult(QString::number(++m_counter),
                          {{"faId", QString::fromLatin1(faId)},
                           {"scene", user.faScene},
                           {"uin", user.uin},
                           {"phone", QString::fromUtf8(user.phone)},
                           {"areaCode", QString::fromUtf8(user.areaCode)}}));
}

ZRTestHttpReply ZRTestUserCentre::login(const QJsonObject &params)
{
    const QByteArray id = str(params, "id");
    const User *u = findByUin(id.toLongLong());
    const QJsonValue rpcId = QString::number(++m_counter);
    if (!u)
        return json(rpcError(rpcId, 110001, "account not found"));
    // The order of the checks decides which error a client sees: a locked user is refused before
    // captcha and password are looked at, and a missing captcha is reported before a wrong
    // password.
    if (u->locked)
        return json(rpcError(rpcId, 110010, "account locked"));
    if (!u->captcha.isEmpty() && str(params, "captcha") != u->captcha)
        return json(rpcError(rpcId, 110006, "please enter the graphic captcha"));
    // A ticket made with an outdated salt is not even tried and is answered like a wrong password.
    const auto ticket = str(params, "salt") == u->salt
                            ? ZRTestAuthServerCrypto::openTicket(str(params, "ticket"), id, u->password, u->salt)
                            : std::nullopt;
    if (!ticket)
        return json(rpcError(rpcId, 110002, "wrong account or password"));
    if (u->faScene != 0)
        return secondFactor(*u, ticket->rndkey);
    return json(rpcResult(rpcId, sessionResult(*u, ticket->rndkey)));
}

ZRTestHttpReply ZRTestUserCentre::loginCode(const QJsonObject &params)
{
    const QByteArray phone = str(params, "id");
    const QByteArray salt = str(params, "salt");
    const QJsonValue rpcId = QString::number(++m_counter);
    std::optional<ZRTestAuthServerCrypto::Ticket> ticket;
    // The client logs in with the bare phone number, while the code may be filed with an area code
    // in front, hence the match by ending: "86555" is found for "555". The salt picks the right
    // request among several, and the loop stops at the first ticket that opens.
    for (auto it = m_codes.cbegin(); it != m_codes.cend() && !ticket; ++it)
        if (it.key().endsWith(phone) && it->salt == salt)
            ticket = ZRTestAuthServerCrypto::openTicket(str(params, "ticket"), phone, it->code, salt);
    if (!ticket)
        return json(rpcError(rpcId, 110003, "wrong verification code"));
    const User *u = findByPhone(phone);
    if (!u)
        return json(rpcError(rpcId, 110001, "account not found"));
    // After a code login only scenes 12 and 17 ask for a second factor. A user with scene 11 gets
    // a session at once here, but an SMS challenge after a password login.
    if (u->faScene == 12 || u->faScene == 17)
        return secondFactor(*u, ticket->rndkey);
    return json(rpcResult(rpcId, sessionResult(*u, ticket->rndkey)));
}

// Finishes a login that secondFactor() put on hold. The challenge is removed only on success, so
// after a wrong code or password the client may try again with the same "faId".
ZRTestHttpReply ZRTestUserCentre::loginFa(const QJsonObject &params)
{
    const QByteArray faId = str(params, "faId");
    const QJsonValue rpcId = QString::number(++m_counter);
    if (!m_challenges.contains(faId))
        return json(rpcError(rpcId, 110004, "second factor expired"));
    const Challenge challenge = m_challenges.value(faId);
    const User *u = findByUin(challenge.uin);
    const QByteArray salt = str(params, "salt");
    std::optional<ZRTestAuthServerCrypto::Ticket> ticket;
    if (u && challenge.kind == 1 && salt == u->salt)
        ticket = ZRTestAuthServerCrypto::openTicket(str(params, "ticket"), challenge.ticketId, u->password, salt);
    if (u && challenge.kind == 2 && m_codes.value(challenge.ticketId).salt == salt)
        ticket = ZRTestAuthServerCrypto::openTicket(str(params, "ticket"), challenge.ticketId,
                                                    m_codes.value(challenge.ticketId).code, salt);
    // Besides a ticket that opens, "id" must be the challenged uin as text, even for an SMS
    // challenge whose ticket was made for the phone number.
    if (!ticket || str(params, "id") != QByteArray::number(challenge.uin))
        return json(rpcError(rpcId, 110002, challenge.kind == 2 ? "wrong verification code" : "wrong password"));
    m_challenges.remove(faId);
    // The user pointer is not null here, because a ticket is opened only when the user was found.
    return json(rpcResult(rpcId, sessionResult(*u, ticket->rndkey)));
}

// Common gate for calls that carry a session; the caller holds m_mutex. Checks run in this order:
// known session, maintenance, kicked, scripted retcode, then signature and body.
ZRTestHttpReply ZRTestUserCentre::signedCall(const QByteArray &method, const ZRTestHttpRequest &request)
{
    Call call;
    call.method = method;
    call.session = sessionToken(request.header("X-Session"));
    call.requestId = request.header("X-request-id");
    call.receivedAtMs = request.receivedAtMs;
    const auto found = m_sessions.find(call.session);
    // Verdicts are plain JSON with the code in "x-retcode" too, because a client without a valid
    // session could not open a sealed reply.
    const auto verdict = [](int code) {
        return ZRTestHttpReply::text(200, compact(rpcError(QJsonValue(), code, "session verdict")), "application/json")
            .withHeader("x-retcode", QByteArray::number(code));
    };
    if (found == m_sessions.end()) {
        m_calls.append(call);
        return verdict(m_maintenance ? 100029 : 100008);
    }
    // A copy, because Logout erases the entry below while the key is still needed to seal its
    // reply.
    const Session session = *found;
    call.signValid = ZRTestRequestSigner::verify(request, session.rndkey);
    if (!request.body.isEmpty()) {
        const auto opened = ZRTestAuthServerCrypto::openEnvelope(session.rndkey, request.body);
        call.bodyEncrypted = opened.has_value();
        // A body that does not open is recorded as it arrived, with bodyEncrypted left false; the
        // refusal comes further down.
        call.plainBody = opened.value_or(request.body);
    }
    // Recorded before the remaining verdicts, so refused calls show up in calls() as well.
    // profileReply() later corrects signValid in this very entry.
    m_calls.append(call);
    if (m_maintenance)
        return verdict(100029);
    if (session.kicked)
        return verdict(100034);
    // The exchange clears the code as it is read, so it hits one call.
    if (m_nextRetcode != 0)
        return verdict(std::exchange(m_nextRetcode, 0));
    if (request.method == "GET" || method == "ClientSettingModify" || method == "TradeLogin")
        return profileReply(method, session, call, request);
    // Logout's signature covers the caller's content type, which the body
    // encryption then replaces: only its session is checked.
    if ((method != "Logout" && !call.signValid) || (!request.body.isEmpty() && !call.bodyEncrypted))
        return ZRTestHttpReply::text(401, "{\"error\":{\"code\":100401,\"message\":\"bad signature\"}}",
                                     "application/json");
    QJsonObject result{{"uin", session.uin}};
    // The POST form of UserDetail sends the opened body back in "echo", which shows a client that
    // its encryption survived the round trip.
    if (method == "Logout")
        m_sessions.remove(call.session);
    else
        result.insert("echo", QString::fromUtf8(call.plainBody));
    const QByteArray sealed =
        ZRTestAuthServerCrypto::sealEnvelope(session.rndkey, compact(rpcResult(QJsonValue(), result)));
    return ZRTestHttpReply::text(200, sealed, "text/enc;ver=1").withHeader("Date", httpDate());
}

// ---- Profile calls

namespace {

QJsonObject permission(int type, const char *expire)
{
    return {{"type", type}, {"expire", expire}};
}

QJsonObject account(const ZRTestProfileAccount &a, const char *chinese, const char *english)
{
    // Drops the leading letter so that the option and crypto ids share the number: for uin 7 and
    // index 1, "M71" leads to "O71" and "C71".
    const QString sub = a.subAcctId.mid(1);
    return {{"acctId", a.acctId},
            {"cltId", QString::number(a.cltId)}, // ids may come as text
            {"subAcctId", a.subAcctId},
            {"cltType", 1},
            {"type", a.type},
            {"acctStatus", a.acctStatus},
            {"chineseName", QString::fromUtf8(chinese)},
            {"englishName", english},
            {"openFundTrade", 1},
            {"openDerivative", a.type == 2 ? 1 : 0},
            {"optionInfo", QJsonObject{{"subAcctId", QStringLiteral("O%1").arg(sub)}}},
            {"cryptoInfo", QJsonObject{{"subAcctId", QStringLiteral("C%1").arg(sub)}}},
            {"noNeedW8Sign", true},
            {"extra", QJsonObject{{"USNightStockContract", 1}, {"USFractionalTradingContract", a.type == 1 ? 1 : 0}}}};
}

// A "UserDetail" result for a user: an opened securities account (client
// status 31) brings a cash and a margin account and quote permissions.
QJsonObject generatedProfile(const ZRTestUserCentre::User &u)
{
    // Any client status other than 31 is reported as 30 and gets a profile without "accts" and
    // with nothing but the token in "permission".
    const bool opened = u.clientStatus == 31;
    const QString name = QString::fromUtf8(u.account).section(QLatin1Char('@'), 0, 0);
    QJsonObject clientInfo{{"crId", u.uin * 10 + 7}, {"salt", QString::fromUtf8(u.salt)}};
    QJsonObject perms{{"token", QStringLiteral("qt-%1").arg(u.uin)}};
    if (opened) {
        const QList<ZRTestProfileAccount> accounts = zrTestProfileAccounts(u.uin);
        clientInfo.insert("accts", QJsonArray{account(accounts.at(0), "现金账户", "Cash account"),
                                              account(accounts.at(1), "融资账户", "Margin account")});
        perms.insert("cn", permission(u.cnQuote, "2099-12-31"));
        perms.insert("hk", permission(u.hkQuote, "2099-12-31"));
        perms.insert("us", permission(u.usQuote, "2099-12-31"));
        perms.insert("usOp", permission(1, "2099-12-31"));
    }
    return {{"uin", u.uin},
            {"hlId", 880000000 + u.uin % 1000000},
            {"status", 1},
            {"salt", QString::fromUtf8(u.salt)},
            {"pwdStatus", u.pwdStatus},
            {"clientStatus", opened ? 31 : 30},
            {"autoLogin", false},
            {"loginExpire", 604800},
            {"phone", QString::fromUtf8(u.phone)},
            {"areaCode", QString::fromUtf8(u.areaCode)},
            {"email", u.account.contains('@') ? QString::fromUtf8(u.account) : QString()},
            {"language", "zhCn"},
            {"aeCode", ""},
            {"channel", "web"},
            {"createTime", "2024-03-01 09:30:00"},
            {"updateTime", "2024-06-18 16:05:12"},
            {"quotationTag", 1},
            {"Expire", QDateTime::currentMSecsSinceEpoch() + kSessionLifeMs},
            {"specialType", 0},
            {"restriction", 0},
            {"clientInfo", clientInfo},
            {"clientSetting", R"({"costPriceType":1,"useAfterHoursPrice":true,"useNightHoursPrice":false,"usePreMarketPrice":true})"},
            {"profile", QJsonObject{{"nickName", name}, {"avatar", QStringLiteral("avatar-%1").arg(u.uin)}, {"gender", 0}}},
            {"permission", perms}};
}

} // namespace

void ZRTestUserCentre::failProfileCall(const QByteArray &method, const Fault &fault, int times)
{
    // Faults queue up for each method and are used one for each call in the order added, unlike
    // failNext(), which holds a single one.
    std::lock_guard lock(m_mutex);
    for (int i = 0; i < times; ++i)
        m_profileFaults[method].append(fault);
}

void ZRTestUserCentre::setProfile(qint64 uin, const QJsonObject &result)
{
    std::lock_guard lock(m_mutex);
    // Replaces the whole detail, so pass a changed copy of profileOf() to keep the rest. The
    // upstream, W8 flag and unread counters are separate and stay.
    profileFor(uin).detail = result;
}

QJsonObject ZRTestUserCentre::profileOf(qint64 uin) const
{
    std::lock_guard lock(m_mutex);
    return profileFor(uin).detail;
}

void ZRTestUserCentre::setUpstream(qint64 uin, const QString &upstream)
{
    std::lock_guard lock(m_mutex);
    profileFor(uin).upstream = upstream;
}

void ZRTestUserCentre::setNeedW8Sign(qint64 uin, bool need)
{
    std::lock_guard lock(m_mutex);
    profileFor(uin).needW8Sign = need;
}

void ZRTestUserCentre::setUnreadSummary(qint64 uin, const QJsonObject &counters)
{
    std::lock_guard lock(m_mutex);
    profileFor(uin).unread = counters;
}

// Creates the profile on first access, even from a const reader, and returns a reference that is
// good only while the lock is held. It is generated once: a user added after its uin was first
// asked for keeps the bare profile that holds just the uin.
ZRTestUserCentre::Profile &ZRTestUserCentre::profileFor(qint64 uin) const
{
    auto it = m_profiles.find(uin);
    if (it == m_profiles.end()) {
        Profile profile;
        if (const User *u = findByUin(uin)) {
            profile.detail = generatedProfile(*u);
            profile.upstream = u->clientStatus == 31 ? QStringLiteral("AL") : QString();
            const bool opened = u->clientStatus == 31;
            profile.unread = {{"messageCenter", opened ? 3 : 0}, {"cardCenter", opened ? 1 : 0},
                              {"todoPending", 0}, {"totalUnread", opened ? 4 : 0}};
        } else {
            profile.detail = {{"uin", uin}};
        }
        it = m_profiles.insert(uin, profile);
    }
    return *it;
}

// Reports a refusal through "error" and returns an empty object, so the caller must look at
// "error" first. On success it opens a trade session with the key from the ticket; earlier trade
// sessions of the user stay usable until they expire.
QJsonObject ZRTestUserCentre::tradeLogin(qint64 uin, const QJsonObject &params, QJsonValue &error)
{
    const auto refuse = [&error](qint64 code, const char *message) {
        error = QJsonObject{{"code", code}, {"message", message}, {"data", QJsonObject{{"tips", message}}}};
        return QJsonObject();
    };
    const User *user = findByUin(uin);
    const QJsonObject clientInfo = profileFor(uin).detail.value("clientInfo").toObject();
    if (!user || params.value("uin").toInteger() != uin || params.value("type").toInt() != 10)
        return refuse(100400, "invalid trade login request");
    bool ownAccount = false;
    for (const QJsonValue &row : clientInfo.value("accts").toArray()) {
        const QJsonValue clt = row.toObject().value("cltId");
        // The generated profile stores "cltId" as text, but one set by a test may hold a number,
        // so both are read. Text that is not a number becomes 0, which the next line never
        // accepts.
        const qint64 cltId = clt.isString() ? clt.toString().toLongLong() : clt.toInteger();
        ownAccount = ownAccount || (cltId != 0 && cltId == params.value("cltId").toInteger());
    }
    if (!ownAccount)
        return refuse(110011, "no such trading account");
    const QJsonValue crId = clientInfo.value("crId");
    const QByteArray crIdText =
        crId.isString() ? crId.toString().toUtf8() : QByteArray::number(crId.toInteger());
    // The ticket is bound to the client record, not the login: its id is "crId" as text and its
    // salt is the one in "clientInfo". For uin 7 the generated "crId" is 77.
    const auto ticket = ZRTestAuthServerCrypto::openTicket(str(params, "ticket"), crIdText, user->tradePassword,
                                                           clientInfo.value("salt").toString().toUtf8());
    if (!ticket)
        return refuse(110012, "wrong trading password");
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const QByteArray session2 = "t2-" + randomHex(12);
    m_tradeSessions.insert(session2, TradeSession{uin, ticket->rndkey, now + m_tradeSessionLifeMs});
    return {{"session2", QString::fromLatin1(session2)}, {"expire", now + m_tradeSessionLifeMs}, {"timestamp", now}};
}

std::optional<ZRTestUserCentre::TradeSession> ZRTestUserCentre::tradeSession(const QByteArray &session2) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_tradeSessions.find(session2);
    // A session whose expiry equals the current time already counts as expired. Expired entries
    // stay in the map and look the same to the caller as unknown ones.
    if (found == m_tradeSessions.end() || found->expiresAtMs <= QDateTime::currentMSecsSinceEpoch())
        return std::nullopt;
    return *found;
}

void ZRTestUserCentre::setTradeSessionLife(qint64 ms)
{
    std::lock_guard lock(m_mutex);
    // Affects trade logins made from now on; sessions already issued keep their expiry.
    m_tradeSessionLifeMs = ms;
}

void ZRTestUserCentre::expireTradeSessions(qint64 uin)
{
    std::lock_guard lock(m_mutex);
    for (TradeSession &t : m_tradeSessions)
        if (t.uin == uin)
            t.expiresAtMs = 0;
}

ZRTestHttpReply ZRTestUserCentre::profileCall(const QByteArray &method, const ZRTestHttpRequest &request)
{
    // The profile routes come straight here and not through handle(), so this is where they take
    // the lock that signedCall() expects.
    std::lock_guard lock(m_mutex);
    return signedCall(method, request);
}

QJsonObject ZRTestUserCentre::profileResult(const QByteArray &method, qint64 uin, const Call &call, QJsonValue &error)
{
    Profile &profile = profileFor(uin);
    if (method == "UserDetail")
        return profile.detail;
    if (method == "UserFlag")
        return {{"upstream", profile.upstream}};
    if (method == "W8SignInfo")
        return {{"needW8Sign", profile.needW8Sign}};
    if (method == "UnReadSummary")
        return profile.unread;
    if (method == "TradeLogin")
        return tradeLogin(uin, QJsonDocument::fromJson(call.plainBody).object().value("params").toObject(), error);
    // ClientSettingModify: the whole new setting as a JSON text holding an object.
    const QJsonObject params = QJsonDocument::fromJson(call.plainBody).object().value("params").toObject();
    const QJsonValue setting = params.value("clientSetting");
    // The setting must be a text that itself parses to a JSON object; an object sent directly is
    // refused, and the stored setting is then left alone.
    if (!setting.isString() || !QJsonDocument::fromJson(setting.toString().toUtf8()).isObject()) {
        error = QJsonObject{{"code", 100400}, {"message", "invalid clientSetting"}};
        return {};
    }
    // Stored in the profile detail as the same text, so the next UserDetail returns it. The call
    // itself answers with an empty result.
    profile.detail.insert("clientSetting", setting);
    return {};
}

ZRTestHttpReply ZRTestUserCentre::profileReply(const QByteArray &method, const Session &session, const Call &call,
                                               const ZRTestHttpRequest &request)
{
    // A JSON-RPC body is signed with its own content type, which the body's
    // envelope then replaces on the wire.
    ZRTestHttpRequest asSigned = request;
    // Only this copy gets the signed content type back; the request as received stays untouched.
    for (auto &[name, value] : asSigned.headers)
        if (name.compare("Content-Type", Qt::CaseInsensitive) == 0)
            value = "application/json";
    // Either form of the signature counts, but the rewritten one only if the body opened under the
    // session key.
    const bool signValid = call.signValid || (call.bodyEncrypted && ZRTestRequestSigner::verify(asSigned, session.rndkey));
    // The last entry is this call, since signedCall() appended it under the lock that is still
    // held.
    m_calls.last().signValid = signValid;
    if (!signValid || (!request.body.isEmpty() && !call.bodyEncrypted))
        return ZRTestHttpReply::text(401, "{\"error\":{\"code\":100401,\"message\":\"bad signature\"}}",
                                     "application/json");
    // Taken after the signature check, so a refused call does not use up a scripted fault. A
    // default-constructed Fault stands in when none is queued.
    const Fault fault = m_profileFaults[method].isEmpty() ? Fault() : m_profileFaults[method].takeFirst();
    const QJsonValue id = QJsonDocument::fromJson(call.plainBody).object().value("id");
    QByteArray plain;
    QByteArray key = session.rndkey;
    QByteArray retcode;
    switch (fault.kind) {
    case Fault::InvalidJson:
        plain = "{\"result\": not json";
        break;
    case Fault::ErrorObject:
        plain = compact({{"jsonrpc", "2.0"}, {"id", id}, {"error", fault.error}});
        retcode = fault.retcode;
        break;
    case Fault::Undecryptable:
        plain = compact(rpcResult(id, {{"uin", session.uin}}));
        // A fresh random key the client does not know, so the envelope is well formed but fails to
        // open with the session key.
        key = randomHex(16);
        break;
    case Fault::Answer: {
        // Undefined stands for "no error". A default QJsonValue is null, which isUndefined() does
        // not accept, so each answer would turn into an error.
        QJsonValue error(QJsonValue::Undefined);
        QJsonObject result = profileResult(method, session.uin, call, error);
        // The scripted change applies to successful results only; an error goes out as it is.
        if (fault.change && error.isUndefined())
            fault.change(result);
        plain = compact(error.isUndefined() ? rpcResult(id, result)
                                            : QJsonObject{{"jsonrpc", "2.0"}, {"id", id}, {"error", error}});
        break;
    }
    }
    // Scripted errors and broken JSON are sealed as well, so the client meets them only after
    // opening the envelope.
    ZRTestHttpReply reply = ZRTestHttpReply::text(200, ZRTestAuthServerCrypto::sealEnvelope(key, plain), "text/enc;ver=1")
                                .withHeader("Date", httpDate());
    if (!retcode.isEmpty())
        reply.withHeader("X-RetCode", retcode);
    reply.delayMs = fault.delayMs;
    reply.held = fault.held;
    return reply;
}
