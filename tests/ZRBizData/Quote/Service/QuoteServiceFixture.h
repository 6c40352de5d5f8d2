#pragma once

// A quote data service talking to the platform's market API and push service
// over real sockets, with every message 256 it posts recorded.
#include "../../../ZRCore/Network/HttpTestFixture.h"

#include "ZRBaseBiz/Config/ZRServerConfig.h"
#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/Quote/Service/ZRQuoteDataService.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Post/ZRPost.h"
#include "ZRCore/Utils/ZRPaths.h"
#include "platform/Market/ZRTestMarketService.h"
#include "platform/Push/ZRTestPushServer.h"
#include "platform/ZRTestWsServer.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

class QuoteServiceTest : public HttpTest
{
protected:
    static constexpr int kWaitMs = 30000;

    void SetUp() override
    {
        HttpTest::SetUp();
        clearKlineCache();
        IZRMessageDispatch::init();
        ZRPost::postInit();
        IZRLang::switchLanguage(kZRLangZhCn);
        market.attach(server);
        ASSERT_TRUE(ws.listen());
        const std::string base = server.url("").toStdString();
        ASSERT_TRUE(ZRServerConfig::instance().setCustomBaseUrls(base, base, ws.url(QStringLiteral("/pcws")).toStdString(),
                                                                 base, base));
        IZRMessageDispatch::bind(
            kZRMsg_QuotePush,
            [this](ZRMsgId, std::shared_ptr<ZRMessageBody> body) {
                const QByteArray bytes = QByteArray::fromStdString(body->exdata());
                for (const QJsonValue &e : QJsonDocument::fromJson(bytes).array())
                    events.append(e.toObject());
            },
            &receiver);
        service = std::make_unique<ZRQuoteDataService>();
    }

    void TearDown() override
    {
        service.reset();
        IZRMessageDispatch::unBind(&receiver);
        IZRMessageDispatch::unInit();
        clearKlineCache();
        HttpTest::TearDown();
    }

    // The K-line disk cache lives in the data home (the test program's own
    // folder): each test starts without one, so no test sees another's files.
    static void clearKlineCache() { QDir(cacheFolder() + QStringLiteral("/kline")).removeRecursively(); }
    static QString cacheFolder() { return QString::fromStdString(ZRPaths::dataHome(std::string())); }

    static QJsonObject event(const QString &topic, int source, const QStringList &codes)
    {
        return {{QStringLiteral("topic"), topic},
                {QStringLiteral("eventSrc"), source},
                {QStringLiteral("codes"), QJsonArray::fromStringList(codes)}};
    }

    // Whether message 256 announced this event; codes compared as a set.
    bool announced(const QString &topic, int source, QStringList codes) const
    {
        codes.sort();
        for (const QJsonObject &e : events) {
            QStringList got;
            for (const QJsonValue &c : e.value(QStringLiteral("codes")).toArray())
                got.append(c.toString());
            got.sort();
            if (e.value(QStringLiteral("topic")).toString() == topic
                && e.value(QStringLiteral("eventSrc")).toInt() == source && got == codes)
                return true;
        }
        return false;
    }

    bool waitAnnounced(const QString &topic, int source, const QStringList &codes)
    {
        return waitFor([&] { return announced(topic, source, codes); }, kWaitMs);
    }

    // Logs in the way the module does: headers, then the login step, and
    // waits until the push service holds the account subscriptions.
    void logIn(const QMap<QString, QString> &headers = {{QStringLiteral("X-session"), QStringLiteral("s-1")}})
    {
        push.clearReceived();
        service->setRequestHeaders(headers);
        service->onLogin();
        ASSERT_TRUE(waitFor([&] { return sentTopics().contains(QStringLiteral("mc_push")); }, kWaitMs));
    }

    // Topics of the sub frames the push service received.
    QStringList sentTopics() const
    {
        QStringList topics;
        for (const QJsonObject &sub : push.received(QStringLiteral("sub"))) {
            for (const QJsonValue &item : sub.value(QStringLiteral("items")).toArray())
                topics.append(item.toObject().value(QStringLiteral("topic")).toString());
        }
        return topics;
    }

    // Requests to the path, optionally only those naming the code.
    QList<ZRTestMarketService::Call> callsTo(const QByteArray &path, const QString &code = {}) const
    {
        QList<ZRTestMarketService::Call> out;
        for (const ZRTestMarketService::Call &c : market.callsTo(path)) {
            const QJsonValue codeValue = c.params.value(QStringLiteral("code"));
            const QJsonValue codesValue = c.params.value(QStringLiteral("codes"));
            const bool names = code.isEmpty() || codeValue.toString() == code
                || codesValue.toArray().contains(code) || codesValue.toString().split(QLatin1Char(',')).contains(code);
            if (names)
                out.append(c);
        }
        return out;
    }

    // Runs every main-thread post queued so far.
    void settle()
    {
        bool done = false;
        ZRPost::toMain(&receiver, [&done] { done = true; }, "test-settle");
        ASSERT_TRUE(waitFor([&] { return done; }, kWaitMs));
    }

    QObject receiver;
    QList<QJsonObject> events;
    ZRTestMarketService market;
    ZRTestWsServer ws;
    ZRTestPushServer push{ws};
    std::unique_ptr<ZRQuoteDataService> service;
};
