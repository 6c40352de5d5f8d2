// The platform's load generator for the generated watch-list rows: every
// subscribed row gets a brief quote each round, in whole ticks from its
// previous price, and the server's own (slow) generator leaves those rows alone.
#include "platform/Push/ZRTestPushLoad.h"
#include "platform/Push/ZRTestPushServer.h"
#include "platform/ZRTestWsServer.h"
#include "common/ZRTestWait.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWebSocket>

#include <gtest/gtest.h>

TEST(PlatformPushLoad, EverySubscribedRowMovesByWholeTicksEachRound)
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

    // code -> the brief-quote prices pushed for it, in order.
    QHash<QString, QList<qint64>> prices;
    QWebSocket client;
    QObject::connect(&client, &QWebSocket::textMessageReceived, [&](const QString &text) {
        const QJsonObject frame = QJsonDocument::fromJson(text.toUtf8()).object();
        const QString topic = frame.value(QLatin1StringView("topic")).toString();
        for (const QJsonValue &item : frame.value(QLatin1StringView("items")).toArray()) {
            const QString code = item[QLatin1StringView("code")].toString();
            const QJsonObject quote = QJsonDocument::fromJson(item[QLatin1StringView("msg")].toString().toUtf8()).object();
            if (topic == QLatin1StringView("mqt")) {
                prices[code].append(quote.value(QLatin1StringView("price")).toInteger());
                EXPECT_EQ(quote.value(QLatin1StringView("power")).toInt(), 3);
                EXPECT_EQ(quote.value(QLatin1StringView("chg")).toInteger(),
                          quote.value(QLatin1StringView("price")).toInteger()
                              - quote.value(QLatin1StringView("preClose")).toInteger());
            }
        }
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

    ASSERT_TRUE(waitUntil([&] { return prices.value(QStringLiteral("hk30000")).size() >= 20
                                       && prices.value(QStringLiteral("hk30001")).size() >= 20
                                       && prices.value(QStringLiteral("hk00700")).size() >= 5; }));
    EXPECT_FALSE(prices.contains(QStringLiteral("hk30002"))) << "not subscribed";
    for (const QString &code : {QStringLiteral("hk30000"), QStringLiteral("hk30001")}) {
        const QList<qint64> &walk = prices.value(code);
        bool moved = false;
        for (qsizetype i = 1; i < walk.size(); ++i) {
            const qint64 step = walk[i] - walk[i - 1];
            EXPECT_TRUE(step == 0 || step == 10 || step == -10) << code.toStdString() << " step " << step;
            moved = moved || step != 0;
        }
        EXPECT_TRUE(moved) << code.toStdString();
    }
    // Both generators run every 20 ms: a generated row pushed by both would
    // get two frames a round, twice the server's own code's count.
    const qsizetype ownRounds = prices.value(QStringLiteral("hk00700")).size();
    const qsizetype loadRounds = prices.value(QStringLiteral("hk30000")).size();
    EXPECT_LE(loadRounds, ownRounds * 3 / 2 + 4);
}
