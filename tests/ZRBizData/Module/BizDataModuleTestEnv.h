#pragma once

// The business-data module loaded from its library by the plug-in center, in
// a client logged in against the local platform (user centre, message centre,
// market API, quote push). The device address is fixed; messages 6, 7, 21 and 769 are
// recorded.
#include "../User/UserTestEnv.h"

#include "PluginCenter/CZRPluginCenter.h"
#include "ZRBizData/Module/CZRBizDataModule.h"
#include "ZRBizData/User/ZRDeviceReportService.h"
#include "ZRBizData/Quote/Service/ZRQuoteDataService.h"
#include "ZRCore/Post/ZRPost.h"
#include "platform/Market/ZRTestMarketService.h"
#include "platform/Push/ZRTestPushServer.h"
#include "common/ZRTestWait.h"
#include "platform/ZRTestWsServer.h"

#include <QDir>
#include <QTemporaryDir>

class BizDataModuleTestEnv : public UserTestEnv
{
protected:
    static constexpr const char *kMac = "3C:22:FB:0A:11:7E";

    void SetUp() override
    {
        // The security directory goes to the application's data folder.
        ASSERT_TRUE(appData.isValid());
        qputenv("XDG_DATA_HOME", appData.path().toUtf8());
        UserTestEnv::SetUp();
        ZRPost::postInit();
        market.attach(server);
        ASSERT_TRUE(ws.listen());
        const std::string base = server.url("").toStdString();
        ASSERT_TRUE(ZRServerConfig::instance().setCustomBaseUrls(base, base, ws.url(QStringLiteral("/pcws")).toStdString(),
                                                                 base, base));
        ZRDeviceReportService::setMacSource([] { return std::string(kMac); });
        for (ZRMsgId id : {kZRMsg_LoginReady, kZRMsg_LoginFailed, kZRMsg_UnreadChanged})
            IZRMessageDispatch::bind(
                id,
                [this](ZRMsgId m, std::shared_ptr<ZRMessageBody> body) {
                    posted.push_back({m, body ? *body : ZRMessageBody()});
                    nullBodies.push_back({m, body == nullptr});
                },
                &moduleReceiver);
        ASSERT_TRUE(CZRPluginCenter::init());
    }
    void TearDown() override
    {
        CZRPluginCenter::unregisterAllModules(false);
        CZRPluginCenter::unInit();
        ZRDeviceReportService::setMacSource({});
        IZRMessageDispatch::unBind(&moduleReceiver);
        UserTestEnv::TearDown();
        qunsetenv("XDG_DATA_HOME");
    }

    CZRBizDataModule *loadModule()
    {
        const QString library = QDir(QStringLiteral(ZR_BIN_DIR)).absoluteFilePath(QStringLiteral("libZRBizData.so"));
        EXPECT_TRUE(CZRPluginCenter::loadPlugin(library.toStdString()));
        module = CZRPluginCenter::getPluginModule("zr.bizdata");
        return dynamic_cast<CZRBizDataModule *>(module.get());
    }

    // Logged in with the profile cached, then the module's login start-up
    // run to its message 6; the messages so far are forgotten.
    void loginReady(qint64 uin, const QJsonObject &profile)
    {
        loginWithProfile(uin, profile);
        const qsizetype summaries = calls("UnReadSummary").size();
        CZRPluginCenter::notifyLogin();
        ASSERT_TRUE(waitFor([&] { return count(kZRMsg_LoginReady) == 1; }));
        ASSERT_TRUE(waitFor([&] {
            return calls("UnReadSummary").size() == summaries + 1 && count(kZRMsg_UnreadChanged) == 1;
        }));
        drainMessages();
        posted.clear();
        nullBodies.clear();
    }

    QList<ZRTestHttpRequest> requestsTo(const QByteArray &path) const
    {
        QList<ZRTestHttpRequest> out;
        for (const ZRTestHttpRequest &r : server.requests())
            if (r.path == path)
                out.append(r);
        return out;
    }

    // The generated profile of the opened test user with some fields replaced.
    QJsonObject profileWith(const std::function<void(QJsonObject &)> &change)
    {
        QJsonObject profile = centre.profileOf(kOpened);
        change(profile);
        return profile;
    }
    static void setUs(QJsonObject &profile, int type, const QJsonValue &quotationTag)
    {
        QJsonObject permission = profile.value("permission").toObject();
        permission.insert("us", QJsonObject{{"type", type}, {"expire", "2099-12-31"}});
        profile.insert("permission", permission);
        profile.insert("quotationTag", quotationTag);
    }

    static ZRQuoteDataService *quoteService()
    {
        return dynamic_cast<ZRQuoteDataService *>(IZRQuoteDataService::instance());
    }

    QTemporaryDir appData;
    ZRTestMarketService market;
    ZRTestWsServer ws;
    ZRTestPushServer push{ws};
    std::shared_ptr<IZRPluginModule> module;
    QObject moduleReceiver;
    std::vector<std::pair<ZRMsgId, bool>> nullBodies;
};
