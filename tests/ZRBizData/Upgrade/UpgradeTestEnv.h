/*
 * Gives upgrade tests a fixture that starts the process-wide configuration, network and session
 * state, listens on a local server and clears the update folder before each test. A test offers a
 * package through the upgrade member, calls makeService() and starts a check. It then waits on the
 * published states or on captured log lines, which also serve as the count of finished checks.
 */
#pragma once

// One upgrade service against the local platform's upgrade endpoint and
// package host, over real sockets, with a clean update folder, an injected
// local date and build channel, and the process log captured.
#include "../../ZRCore/Network/HttpTestFixture.h"

#include "ZRBaseBiz/Auth/ZRSessionManager.h"
#include "ZRBaseBiz/Config/ZRServerConfig.h"
#include "ZRBizData/Upgrade/ZRAppUpgradeService.h"
#include "ZRBizData/Upgrade/ZRUpgradePackageStore.h"
#include "ZRCore/Config/IZRConfig.h"
#include "ZRCore/Post/ZRPost.h"
#include "common/ZRTestLogCapture.h"
#include "platform/Upgrade/ZRTestUpgradeService.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

#include <memory>
#include <vector>

class UpgradeTestEnv : public ::testing::Test
{
protected:
    void SetUp() override
    {
        IZRConfig::init("");
        ZRClientIdentity::instance().initFromBuild();
        ZRPost::postInit();
        ZRNetwork::init();
        ZRServerConfig::instance().setEnv(sit);
        ZRSessionManager::instance().clearSession();
        ASSERT_TRUE(server.listen());
        // Read after setEnv, since the folder depends on the environment. The check on its ending
        // guards the recursive delete that follows.
        root = ZRUpgradePackageStore::updateRootDir();
        ASSERT_TRUE(root.endsWith("/update/sit")) << root.toStdString();
        QDir(root).removeRecursively();
    }
    void TearDown() override
    {
        // The service goes first, while the network layer still exists. Its listener also writes
        // into published, which is declared after service and would otherwise be destroyed before
        // it.
        service.reset();
        ZRNetwork::unInit();
        ZRSessionManager::instance().clearSession();
        IZRConfig::unInit();
    }

    // A new service whose listener records every published state.
    ZRAppUpgradeService &makeService()
    {
        // The sources are lambdas over the fixture's members, so each call sees the current
        // channel and day, even if a test changed them after creating the service.
        ZRAppUpgradeService::Sources sources;
        sources.cmsBaseUrl = [this] { return server.url("").toStdString(); };
        sources.channelId = [this] { return channel; };
        sources.today = [this] { return day; };
        service = std::make_unique<ZRAppUpgradeService>(sources);
        published.clear();
        service->setStateListener([this](ZRAppUpgradeState s) { published.push_back(s); });
        // Drops anything delivered while the listener was being registered, so a test sees only
        // what its own calls cause.
        published.clear();
        return *service;
    }

    static bool waitFor(const std::function<bool()> &done, int safetyMs = 30000) { return waitUntil(done, safetyMs); }

    bool waitState(EnZRUpgradeState state)
    {
        // Looks at the latest state only; one that came and went between two looks is missed, and
        // states() is the way to check for it.
        return waitFor([&] { return !published.empty() && published.back().state == state; });
    }
    // Check replies handled so far (evaluated, failed or rejected).
    size_t handled() const
    {
        return lines("[upgrade] decision=") + lines("[upgrade] check failed") + lines("[upgrade] check rejected");
    }
    bool waitHandled(size_t n)
    {
        // n is the total since the log capture began, not the number of further replies: to wait
        // for a second check, pass 2.
        return waitFor([&] { return handled() >= n; });
    }
    std::vector<EnZRUpgradeState> states() const
    {
        // Repeats in a row are merged, so Downloading, Downloading, Ready gives Downloading,
        // Ready; a state that returns later is listed again.
        std::vector<EnZRUpgradeState> out;
        for (const ZRAppUpgradeState &s : published)
            if (out.empty() || out.back() != s.state)
                out.push_back(s.state);
        return out;
    }
    size_t lines(const std::string &fragment) const
    {
        size_t n = 0;
        for (const auto &r : log.records())
            n += r.text.find(fragment) != std::string::npos ? 1 : 0;
        return n;
    }

    // Deterministic package bytes.
    static QByteArray packageBytes(int size, char seed)
    {
        QByteArray bytes(size, Qt::Uninitialized);
        // With seed 1 the bytes start 1, 132, 7 (263 & 255). Another seed gives other contents,
        // and so another digest.
        for (int i = 0; i < size; ++i)
            bytes[i] = char((unsigned(i) * 131u + unsigned(seed)) & 0xffu); // unsigned: wraps without overflow
        return bytes;
    }
    QByteArray addPackage(const QByteArray &name, const QByteArray &bytes, const QByteArray &disposition = {},
                          bool withLength = true)
    {
        ZRTestUpgradeService::Package p;
        p.bytes = bytes;
        p.dispositionName = disposition;
        p.withLength = withLength;
        p.pieceSize = 64 << 10;
        p.pieceDelayMs = 40; // several progress reports, past the library's 100 ms progress choke
        return upgrade.addPackage(name, p);
    }

    static QJsonObject readJson(const QString &path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // A file that is absent or not a JSON object gives an empty object.
        return QJsonDocument::fromJson(f.readAll()).object();
    }

    ZRTestLogCapture log;
    ZRTestHttpServer server;
    // Holds a reference to server, so it must be declared after it.
    ZRTestUpgradeService upgrade{server};
    std::unique_ptr<ZRAppUpgradeService> service;
    std::vector<ZRAppUpgradeState> published;
    std::string channel = "official";
    QDate day = QDate(2024, 1, 31);
    QString root;
};
