#pragma once

// Shared set-up of the tracking tests: a data home and settings of their own
// per test, the posting service, the HTTP client and a local collector.
#include "ZRCore/Analytics/ZRTracker.h"
#include "ZRCore/Analytics/ZRTrackerEngine.h"
#include "ZRCore/Config/IZRConfig.h"
#include "ZRCore/Identity/ZRClientIdentity.h"
#include "ZRCore/Network/ZRNetwork.h"
#include "ZRCore/Post/ZRPost.h"
#include "common/ZRTestLogCapture.h"
#include "platform/Analytics/ZRTestAnalyticsCollector.h"
#include "platform/ZRTestHttpServer.h"

#include <QDir>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

class TrackerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        qputenv("ZR_DATA_HOME", home.path().toUtf8());
        IZRConfig::init(std::string());
        ZRPost::postInit();
        ZRClientIdentity::instance().initFromBuild();
        ZRNetwork::init();
        ASSERT_TRUE(server.listen());
        collector = std::make_unique<ZRTestAnalyticsCollector>(server);
    }

    void TearDown() override
    {
        ZRTracker::unInit();
        ZRTracker::resetIdentify();
        ZRTracker::setConsented(false);
        ZRTracker::setServerUrl(std::string());
        ZRNetwork::unInit();
        IZRConfig::unInit();
    }

    // The collector address as a server environment hands it over, token included.
    std::string collectorUrl() const
    {
        return QByteArray(collector->url() + "?token=" + collector->token()).toStdString();
    }

    // Tracking on, against the collector, with or without consent.
    void start(bool consent = true)
    {
        ZRTracker::setConsented(consent);
        ZRTracker::setServerUrl(collectorUrl());
        ASSERT_TRUE(ZRTracker::init());
    }

    // Waits until every task posted to the serial worker before the call has run.
    static void workerBarrier()
    {
        QObject context;
        auto done = std::make_shared<std::atomic<bool>>(false);
        ZRPost::toSingleWorkThread(&context, [done] { done->store(true); });
        ASSERT_TRUE(QTest::qWaitFor([&] { return done->load(); }, 10000));
    }

    bool waitForUploads(int count, int timeoutMs = 15000) const
    {
        return QTest::qWaitFor([&] { return collector->uploadCount() >= count; }, timeoutMs);
    }

    bool waitForLog(const std::string &fragment, int timeoutMs = 15000) const
    {
        return QTest::qWaitFor([&] { return log.contains(fragment); }, timeoutMs);
    }

    int logCount(const std::string &fragment) const
    {
        int n = 0;
        for (const auto &record : log.records())
            n += record.text.find(fragment) != std::string::npos ? 1 : 0;
        return n;
    }

    QString storePath() const { return QDir(home.path()).filePath(QStringLiteral("zr_track.db")); }

    // Rows of the queue table, read through a connection of the test's own.
    QStringList storedEventIds() const
    {
        QStringList ids;
        const QString name = QStringLiteral("tracker_test_reader");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(storePath());
            if (db.open()) {
                QSqlQuery q(db);
                q.exec(QStringLiteral("SELECT event_id FROM zr_track_events ORDER BY rowid"));
                while (q.next())
                    ids << q.value(0).toString();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        return ids;
    }

    // The engine's running send timers (stopped ones may await deletion).
    static QList<QTimer *> sendTimers()
    {
        QList<QTimer *> active;
        const QString name = QString::fromLatin1(ZRTrackerEngine::kSendTimerName);
        for (QTimer *t : ZRTrackerEngine::instance().findChildren<QTimer *>(name)) {
            if (t->isActive())
                active << t;
        }
        return active;
    }

    static QStringList eventNames(const QList<QJsonObject> &events)
    {
        QStringList names;
        for (const QJsonObject &e : events)
            names << e.value(QStringLiteral("event")).toString(QStringLiteral("(none)"));
        return names;
    }

    QTemporaryDir home;
    ZRTestLogCapture log;
    ZRTestHttpServer server;
    std::unique_ptr<ZRTestAnalyticsCollector> collector;
};
