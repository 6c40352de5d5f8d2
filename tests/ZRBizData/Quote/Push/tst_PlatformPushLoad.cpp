// The platform's load generator for the generated watch-list rows: every
// subscribed row gets a brief quote each round, the price the quotes API
// answers at the same moment, and the server's own (slow) generator leaves
// those rows alone.
#include "platform/Market/ZRTestMarketClock.h"
#include "platform/Push/ZRTestPushLoad.h"
#include "platform/Push/ZRTestPushServer.h"
#include "platform/ZRTestWsServer.h"
#include "common/ZRTestWait.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTimeZone>
#include <QWebSocket>

#include <gtest/gtest.h>

TEST(PlatformPushLoad, EverySubscribedRowCarriesTheQuotesApisPriceAtTheSameMoment)
{
    ZRTestWsServer ws;
    ASSERT_TRUE(ws.listen());
    ZRTestPushServer push(ws);
    push.setQuietCodes({QStringLiteral("hk08083")});
    push.setGenerator(20);
    const QStringList generated{QStringLiteral("hk30000"), QStringLiteral("hk30001"), QStringLiteral("hk30002")};
    ZRTestPushLoad load(push, generated, 20);
    EXPECT_TRUE(push.quietCodes().contains(QStringLiteral("hk08083")));
    EXPECT_TRUE(push.quietCodes().contains(QStringLiteral("hk30001")));

    // code -> the brief quotes pushed for it, in order.
    QHash<QString, QList<QJsonObject>> quotes;
    QWebSocket client;
    QObject::connect(&client, &QWebSocket::textMessageReceived, [&](const QString &text) {
        const QJsonObject frame = QJsonDocument::fromJson(text.toUtf8()).object();
        if (frame.value(QLatin1StringView("topic")).toString() != QLatin1StringView("mqt"))
            return;
        for (const QJsonValue &item : frame.value(QLatin1StringView("items")).toArray())
            quotes[item[QLatin1StringView("code")].toString()].append(
                QJsonDocument::fromJson(item[QLatin1StringView("msg")].toString().toUtf8()).object());
    });
    client.open(QUrl(ws.url(QStringLiteral("/pcws"))));
    ASSERT_TRUE(waitUntil([&] { return client.state() == QAbstractSocket::ConnectedState; }));
    // Two generated rows and one of the server's own codes.
    const QJsonObject sub{{QStringLiteral("act"), QStringLiteral("sub")},
                          {QStringLiteral("requestid"), QStringLiteral("load-1")},
                          {QStringLiteral("items"),
                           QJsonArray{QJsonObject{{QStringLiteral("topic"), QStringLiteral("mqt")},
                                                  {QStringLiteral("code"),
                                                   QJsonArray{QStringLiteral("hk30000"), QStringLiteral("hk30001"),
                                                              QStringLiteral("hk00700")}}}}}};
    client.sendTextMessage(QString::fromUtf8(QJsonDocument(sub).toJson(QJsonDocument::Compact)));

    // Moments of a Hong Kong session, a few trades and minutes apart, a clock
    // set back and the next day: every round at a moment pushes the quote the
    // quotes API answers then.
    const QDateTime open(QDate(2026, 12, 15), QTime(10, 42, 4), QTimeZone("Asia/Hong_Kong"));
    QSet<qint64> prices;
    for (const qint64 later : {0, 6000, 64000, 3600000, 64000, 86400000}) {
        const qint64 moment = open.toMSecsSinceEpoch() + later;
        SCOPED_TRACE(later);
        push.setClock(ZRTestMarketClock::fixedAt(moment));
        quotes.clear();
        ASSERT_TRUE(waitUntil([&] { return quotes.value(QStringLiteral("hk30000")).size() >= 3
                                           && quotes.value(QStringLiteral("hk30001")).size() >= 3
                                           && quotes.value(QStringLiteral("hk00700")).size() >= 2; }));
        for (const QString &code : {QStringLiteral("hk30000"), QStringLiteral("hk30001")}) {
            // The first frame may have been built before the clock moved.
            const QJsonObject pushed = quotes.value(code).last();
            const QJsonObject api = ZRTestPushServer::quoteAt(code, moment);
            for (const char *key : {"price", "preClose", "chg", "chgPct", "vol", "qtDate", "qtTime"})
                EXPECT_EQ(pushed.value(QLatin1String(key)).toInteger(), api.value(QLatin1String(key)).toInteger())
                    << code.toStdString() << " " << key;
            EXPECT_EQ(pushed.value(QLatin1StringView("power")).toInt(), 3);
            prices.insert(pushed.value(QLatin1StringView("price")).toInteger());
        }
    }
    EXPECT_FALSE(quotes.contains(QStringLiteral("hk30002"))) << "not subscribed";
    EXPECT_GT(prices.size(), 2) << "the rows move with the walk";
    // Both generators run every 20 ms: a generated row pushed by both would
    // get two frames a round, twice the server's own code's count.
    ASSERT_TRUE(waitUntil([&] { return quotes.value(QStringLiteral("hk30000")).size() >= 20; }));
    const qsizetype ownRounds = quotes.value(QStringLiteral("hk00700")).size();
    const qsizetype loadRounds = quotes.value(QStringLiteral("hk30000")).size();
    EXPECT_LE(loadRounds, ownRounds * 3 / 2 + 4);
}
