#pragma once

// A client process against the local platform, for benchmarks that go
// through real sockets: a private data home, the core services (message bus,
// HTTP engine, main database, session store), the platform's user centre and
// trade gateway listening, and the server configuration pointed at it. Add
// users, accounts and services before login(). Tear-down logs out and stops
// the services in reverse order.
#include "ZRBaseBiz/Auth/ZRSessionManager.h"
#include "ZRBaseBiz/Config/ZRServerConfig.h"
#include "ZRBaseBiz/Login/ZRLoginManager.h"
#include "ZRCore/Config/IZRConfig.h"
#include "ZRCore/Database/ZRDatabase.h"
#include "ZRCore/Identity/ZRClientIdentity.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Network/ZRNetwork.h"
#include "ZRCore/Utils/ZRPaths.h"
#include "platform/Trade/ZRTestTradeGateway.h"
#include "platform/UserCentre/ZRTestUserCentre.h"
#include "platform/ZRTestHttpServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>

#include <functional>
#include <optional>
#include <string>

namespace zrbench {

// Runs the event loop until the condition holds; false after 20 s.
inline bool spinUntil(const std::function<bool()> &done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > 20000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

class PlatformSession
{
public:
    PlatformSession()
        : gateway(centre)
    {
        qputenv("ZR_DATA_HOME", home.path().toUtf8());
        IZRConfig::init("");
        ZRClientIdentity::instance().initFromBuild();
        IZRMessageDispatch::init();
        ZRNetwork::init();
        ZRDatabase::init();
        ZRDatabase::open(ZRPaths::dataHome(std::string()) + "/zr_data.db");
        ZRSessionManager::instance().init();
        centre.addStandardUsers();
        if (!centre.isValid() || !server.listen())
            return;
        centre.attach(server);
        gateway.attach(server);
        const std::string base = server.url("").toStdString();
        ZRServerConfig::instance().setCustomBaseUrls(base, base, "ws://127.0.0.1:1", base, base);
        m_listening = true;
    }
    ~PlatformSession()
    {
        ZRLoginManager::instance().doLogoutLocal({});
        ZRNetwork::unInit();
        ZRDatabase::unInit();
        IZRMessageDispatch::unInit();
        IZRConfig::unInit();
    }
    PlatformSession(const PlatformSession &) = delete;
    PlatformSession &operator=(const PlatformSession &) = delete;

    // True once the user's login succeeded (false when the platform did not
    // start or the login failed or took over 20 s).
    bool login(const std::string &account, const std::string &password)
    {
        if (!m_listening)
            return false;
        std::optional<bool> ok;
        ZRLoginManager::instance().doLogin(
            account, password, [&](const ZRLoginResponse &r) { ok = r.result == Success; }, {});
        return spinUntil([&] { return ok.has_value(); }) && *ok;
    }

    QTemporaryDir home;
    ZRTestUserCentre centre;
    ZRTestTradeGateway gateway;
    ZRTestHttpServer server;

private:
    bool m_listening = false;
};

} // namespace zrbench
