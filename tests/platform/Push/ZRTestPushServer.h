#pragma once

#include "platform/Market/ZRTestMarketClock.h"
#include "platform/Market/ZRTestTickData.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class QTimer;
class ZRTestWsServer;

// The platform's quote push service on a ZRTestWsServer. Understands the
// client's "sub", "unsub" (also {"topic":"all"}), "rsp" and "hb" frames,
// keeps the subscribed (topic, code) pairs, answers each sub with a "subrep"
// listing its items (or, when scripted, an empty one or none) and each unsub
// with an "unsubrep", and pushes data frames: scripted ones or, from the
// generator, quotes, order books, ticks, minutes, broker queues, market
// statuses and account events for what is subscribed. Generated figures are
// those of each code's market's moment on the clock, the same the market API's quotes,
// ticks and newest K-line bars carry (ZRTestLiveQuote): the regular quote,
// the US pre- and post-market ("pqt") and night ("qt_nt") quotes while those
// sessions run, the trades done since the last round, the running minute of
// the session running and each market's status by its clock; names and
// status texts in the language of the newest connection's "X-lang". Every
// frame received is recorded, parsed.
class ZRTestPushServer : public QObject
{
    Q_OBJECT
public:
    enum class Reply { Confirm, Empty, Missing };

    explicit ZRTestPushServer(ZRTestWsServer &ws, QObject *parent = nullptr);
    ~ZRTestPushServer() override;

    // How every later sub is answered; queued replies go first.
    void setSubReply(Reply reply);
    void queueSubReply(Reply reply);

    // Every client frame so far, in order; a text that is not JSON appears as {"raw": text}.
    QList<QJsonObject> received() const;
    // Those whose "act" is the given one.
    QList<QJsonObject> received(const QString &act) const;
    void clearReceived();
    bool isSubscribed(const QString &topic, const QString &code) const;
    QSet<QPair<QString, QString>> subscriptions() const;

    // {"topic":topic,"time":<now in microseconds>,"items":[{"code":code,"msg":text}...]}.
    void push(const QString &topic, const QList<QPair<QString, QString>> &items);
    void pushObject(const QString &topic, const QString &code, const QJsonObject &msg);
    void sendRaw(const QString &text);

    // Pushes for every subscribed pair each interval; 0 stops.
    void setGenerator(int intervalMs);
    // The fixed present unless set (the program runs on the real clock).
    void setClock(const ZRTestMarketClock &clock) { m_clock = clock; }
    const ZRTestMarketClock &clock() const { return m_clock; }
    // Codes the generator never pushes (delayed quotes).
    void setQuietCodes(const QStringList &codes);
    QStringList quietCodes() const { return QStringList(m_quiet.cbegin(), m_quiet.cend()); }
    // The US status every "mkt" push for "us" and every US quote reports
    // instead of New York's clock (empty: the clock); it also names the
    // session whose quotes, ticks and books are pushed.
    void setUsStatus(const QString &status) { m_usStatus = status; }

    // The user of a session token ("session" of a handshake's "X-session"),
    // 0 for none: account events go only to a client signed in as their user.
    void setSessionOwner(std::function<qint64(const QByteArray &session)> owner);
    // Pushes an account event of user `uin` on `topic` ("trade", "news",
    // "mc_push") to its subscriptions when the newest connection's session
    // is that user's; another user's client never gets it.
    void pushAccountEvent(qint64 uin, const QString &topic, const QJsonObject &msg);

    // The "qt" record of a code at a moment (ZRTestLiveQuote::regular).
    static QJsonObject quoteAt(const QString &code, qint64 msecsSinceEpoch);
    // Records as the generator sends them `step` rounds into the first
    // session of the code's market after the fixed present (also handy for
    // scripts): newer than the market API's quotes at the fixed present, and
    // moving from round to round.
    static QJsonObject demoQuote(const QString &code, qint64 step);
    static QJsonObject demoOrderbook(const QString &code, qint64 step);

Q_SIGNALS:
    void frameReceived(const QJsonObject &frame);

private:
    void onText(int connectionId, const QString &text);
    void onSub(const QJsonObject &frame);
    void onUnsub(const QJsonObject &frame);
    void generate();
    // The "X-lang" of the newest connection's handshake (empty: none).
    QString clientLanguage() const;
    // Pushes the trades of a tape done since the last round (at most a few).
    void pushNewTrades(const QString &topic, const QString &code, const ZRTestTickData::Tape &tape);

    ZRTestWsServer &m_ws;
    ZRTestMarketClock m_clock;
    QTimer *m_generator;
    qint64 m_step = 0;
    QString m_usStatus;
    std::function<qint64(const QByteArray &session)> m_sessionOwner;
    Reply m_reply = Reply::Confirm;
    QList<Reply> m_queued;
    QList<QJsonObject> m_received;
    QSet<QPair<QString, QString>> m_subscribed; // (topic, code)
    QSet<QString> m_quiet;
    // Per (topic, code): the first trade's moment of the session pushed and how many of its trades went out.
    QHash<QPair<QString, QString>, QPair<qint64, int>> m_pushedTrades;
};
