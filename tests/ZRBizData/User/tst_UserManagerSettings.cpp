#include "UserTestEnv.h"

#include "ZRBizData/User/ZRUserCenterRequest.h"

namespace {

using Fault = ZRTestUserCentre::Fault;
using ZRClientSettingRules::AfterHours;
using ZRClientSettingRules::Overnight;
using ZRClientSettingRules::PreMarket;

class UserSettings : public UserTestEnv
{
protected:
    // The opened user's generated profile (opened, two accounts) with these changes.
    QJsonObject opened(const std::function<void(QJsonObject &)> &change = {})
    {
        QJsonObject profile = centre.profileOf(kOpened);
        if (change)
            change(profile);
        return profile;
    }
    static void setFirstAccount(QJsonObject &profile, const char *key, const QJsonValue &value)
    {
        QJsonObject clientInfo = profile.value("clientInfo").toObject();
        QJsonArray accts = clientInfo.value("accts").toArray();
        QJsonObject first = accts.at(0).toObject();
        if (value.isUndefined())
            first.remove(key);
        else
            first.insert(key, value);
        accts.replace(0, first);
        clientInfo.insert("accts", accts);
        profile.insert("clientInfo", clientInfo);
    }

    static std::vector<uint64_t> fields(const ZRMessageBody &b) { return {b.p1(), b.p2(), b.p3(), b.p4(), b.p5()}; }

    UserAnswers write(const std::function<void(ZRUserCallback)> &call)
    {
        UserAnswers a;
        call(a.callback());
        if (!waitFor([&] { return a.any(); }))
            a.answers.push_back({false, "no answer"});
        return a;
    }
};

} // namespace

TEST_F(UserSettings, FirstAccountThatNeedsTheFormPostsMessage22Once)
{
    loginOpened();
    centre.setProfile(kOpened, opened([](QJsonObject &p) { setFirstAccount(p, "noNeedW8Sign", false); }));
    UserAnswers a;
    manager().ensureUserDetail(a.callback());
    ASSERT_TRUE(waitFor([&] { return a.any(); }));
    ASSERT_TRUE(a.last().ok);
    EXPECT_TRUE(manager().needW8Sign());
    drainMessages();
    ASSERT_EQ(count(kZRMsg_W8SignStateChanged), 1u);
    EXPECT_EQ(bodies(kZRMsg_W8SignStateChanged)[0].p1(), 1u);

    // The same profile again changes nothing.
    UserAnswers again;
    manager().refreshUserDetail(again.callback());
    ASSERT_TRUE(waitFor([&] { return again.any(); }));
    drainMessages();
    EXPECT_EQ(count(kZRMsg_W8SignStateChanged), 1u);
    EXPECT_TRUE(calls("W8SignInfo").isEmpty());

    // Logging out clears it with a message.
    manager().reset();
    EXPECT_FALSE(manager().needW8Sign());
    drainMessages();
    ASSERT_EQ(count(kZRMsg_W8SignStateChanged), 2u);
    EXPECT_EQ(bodies(kZRMsg_W8SignStateChanged)[1].p1(), 0u);
}

TEST_F(UserSettings, MissingFlagAsksW8SignInfoOnceAndASecondCallerWaits)
{
    centre.setNeedW8Sign(kOpened, true);
    centre.failProfileCall("W8SignInfo", delayed(300));
    loginOpened();
    centre.setProfile(kOpened, opened([](QJsonObject &p) { setFirstAccount(p, "noNeedW8Sign", QJsonValue::Undefined); }));
    UserAnswers detail, waiter;
    manager().ensureUserDetail(detail.callback());
    ASSERT_TRUE(waitFor([&] { return detail.any(); }));
    ASSERT_TRUE(detail.last().ok);
    // The profile's own request is out; this caller joins it.
    ASSERT_EQ(lines("[w8ben] W8SignInfo request"), 1u);
    manager().requestW8SignInfo(waiter.callback());
    ASSERT_TRUE(waitFor([&] { return waiter.any(); }));
    EXPECT_TRUE(waiter.last().ok) << waiter.last().message;
    EXPECT_EQ(calls("W8SignInfo").size(), 1);
    EXPECT_EQ(lines("[w8ben] W8SignInfo request"), 1u);
    EXPECT_TRUE(manager().needW8Sign());
    drainMessages();
    ASSERT_EQ(count(kZRMsg_W8SignStateChanged), 1u);
    EXPECT_EQ(bodies(kZRMsg_W8SignStateChanged)[0].p1(), 1u);
}

TEST_F(UserSettings, NotOpenedOrWithoutAccountsNeedsNoFormAndAsksNothing)
{
    for (const QJsonObject &profile :
         {opened([](QJsonObject &p) { p.insert("clientStatus", 30); setFirstAccount(p, "noNeedW8Sign", false); }),
          opened([](QJsonObject &p) { p.insert("clientInfo", QJsonObject()); })}) {
        loginWithProfile(kOpened, profile);
        EXPECT_FALSE(manager().needW8Sign());
        EXPECT_TRUE(calls("W8SignInfo").isEmpty());
        ZRLoginManager::instance().doLogoutLocal({});
        manager().reset();
    }
}

TEST_F(UserSettings, W8SignInfoFailuresKeepTheStateUnlessAskedByTheProfile)
{
    centre.setNeedW8Sign(kOpened, true);
    loginWithProfile(kOpened, opened([](QJsonObject &p) { setFirstAccount(p, "noNeedW8Sign", false); }));
    ASSERT_TRUE(manager().needW8Sign());
    const struct
    {
        Fault fault;
        const char *message;
    } cases[] = {
        {fault(Fault::InvalidJson), "invalid W8SignInfo JSON"},
        {fault(Fault::Undecryptable), "response not decrypted"},
    };
    for (const auto &c : cases) {
        centre.failProfileCall("W8SignInfo", c.fault);
        const UserAnswers a = write([](ZRUserCallback cb) { manager().requestW8SignInfo(std::move(cb)); });
        EXPECT_FALSE(a.last().ok);
        EXPECT_EQ(a.last().message, c.message);
        EXPECT_TRUE(manager().needW8Sign());
    }
}

TEST_F(UserSettings, StaleW8SignInfoReplyChangesNothing)
{
    centre.setNeedW8Sign(kOpened, true);
    loginWithProfile(kOpened, opened());
    ASSERT_FALSE(manager().needW8Sign());
    centre.failProfileCall("W8SignInfo", delayed(300));
    UserAnswers a;
    manager().requestW8SignInfo(a.callback());
    manager().reset();
    ASSERT_TRUE(a.any());
    EXPECT_EQ(a.last().message, "UserDetail context changed");

    // The late answer (signing needed) is dropped.
    ASSERT_TRUE(waitFor([&] { return lines("[w8ben] W8SignInfo reply dropped") == 1; }));
    drainMessages();
    EXPECT_FALSE(manager().needW8Sign());
    EXPECT_EQ(count(kZRMsg_W8SignStateChanged), 0u);
    EXPECT_EQ(a.answers.size(), 1u);
}

TEST_F(UserSettings, ClientSettingIsPublishedWithTheTableValuesAndDefaultsAfterReset)
{
    const struct
    {
        const char *setting;
        int clientStatus;
        std::vector<uint64_t> expected;
    } cases[] = {
        {R"({"costPriceType":2,"usePreMarketPrice":false})", 31, {2, 1, 0, 1, 1}},
        {R"({"useAfterHoursPrice":false,"useNightHoursPrice":true})", 31, {0, 1, 1, 0, 1}},
        {R"({"costPriceType":3})", 30, {0, 0, 1, 1, 1}},
        {"not json", 31, {0, 1, 1, 1, 1}},
    };
    for (const auto &c : cases) {
        loginOpened();
        centre.setProfile(kOpened, opened([&](QJsonObject &p) {
            p.insert("clientSetting", c.setting);
            p.insert("clientStatus", c.clientStatus);
        }));
        const UserAnswers a = write([](ZRUserCallback cb) { manager().ensureUserDetail(std::move(cb)); });
        ASSERT_TRUE(a.last().ok);
        drainMessages();
        ASSERT_EQ(count(kZRMsg_ClientSettingChanged), 1u) << c.setting;
        EXPECT_EQ(fields(bodies(kZRMsg_ClientSettingChanged)[0]), c.expected) << c.setting;

        manager().reset();
        drainMessages();
        ASSERT_EQ(count(kZRMsg_ClientSettingChanged), 2u);
        EXPECT_EQ(fields(bodies(kZRMsg_ClientSettingChanged)[1]), (std::vector<uint64_t>{0, 0, 1, 1, 1}));
        ZRLoginManager::instance().doLogoutLocal({});
        settle();
    }
}

TEST_F(UserSettings, UsSessionPriceSendsTheJsonRpcBodyAndAppliesThePatch)
{
    loginWithProfile(kOpened, opened([](QJsonObject &p) { p.insert("clientSetting", R"({"costPriceType":2,"x":"keep"})"); }));
    const UserAnswers a =
        write([](ZRUserCallback cb) { manager().updateUsSessionPrice(AfterHours, false, std::move(cb)); });
    ASSERT_TRUE(a.last().ok) << a.last().message;

    const auto writes = calls("ClientSettingModify");
    ASSERT_EQ(writes.size(), 1);
    EXPECT_TRUE(writes[0].signValid);
    EXPECT_TRUE(writes[0].bodyEncrypted);
    ASSERT_EQ(writes[0].requestId.size(), 36);
    const QByteArray expected = R"({"id":")" + writes[0].requestId +
                                R"(","jsonrpc":"2.0","method":"/uc/v1/ClientSettingModify","params":{"clientSetting":)"
                                R"("{\"costPriceType\":2,\"useAfterHoursPrice\":false,\"x\":\"keep\"}"}})";
    EXPECT_EQ(writes[0].plainBody, expected);
    const auto sent = server.requests();
    const auto it = std::find_if(sent.begin(), sent.end(),
                                 [](const ZRTestHttpRequest &r) { return r.path == "/uc/v1/ClientSettingModify"; });
    ASSERT_NE(it, sent.end());
    EXPECT_EQ(it->method, "POST");
    EXPECT_EQ(it->header("X-request-id"), writes[0].requestId);

    // Applied: the profile, the server's copy and message 27.
    EXPECT_EQ(manager().userInfo().clientSetting, R"({"costPriceType":2,"useAfterHoursPrice":false,"x":"keep"})");
    EXPECT_EQ(manager().userInfo().clientSettingValues.useAfterHoursPrice, false);
    EXPECT_EQ(centre.profileOf(kOpened).value("clientSetting").toString(),
              R"({"costPriceType":2,"useAfterHoursPrice":false,"x":"keep"})");
    drainMessages();
    ASSERT_EQ(count(kZRMsg_ClientSettingChanged), 1u);
    EXPECT_EQ(fields(bodies(kZRMsg_ClientSettingChanged)[0]), (std::vector<uint64_t>{2, 1, 1, 0, 1}));
}

TEST_F(UserSettings, EachSessionWritesItsOwnKey)
{
    loginWithProfile(kOpened, opened([](QJsonObject &p) { p.insert("clientSetting", ""); }));
    const struct
    {
        ZRClientSettingRules::EnUsSessionPrice session;
        const char *setting;
    } cases[] = {
        {PreMarket, R"({"usePreMarketPrice":false})"},
        {Overnight, R"({"useNightHoursPrice":true,"usePreMarketPrice":false})"},
        {ZRClientSettingRules::EnUsSessionPrice(9), R"({"useNightHoursPrice":true,"usePreMarketPrice":true})"},
    };
    bool enabled = false;
    for (const auto &c : cases) {
        const UserAnswers a = write([&](ZRUserCallback cb) { manager().updateUsSessionPrice(c.session, enabled, std::move(cb)); });
        ASSERT_TRUE(a.last().ok) << a.last().message;
        EXPECT_EQ(manager().userInfo().clientSetting, c.setting);
        enabled = true;
    }
    const UserAnswers cost = write([](ZRUserCallback cb) { manager().updateCostType(2, std::move(cb)); });
    ASSERT_TRUE(cost.last().ok);
    EXPECT_EQ(manager().userInfo().clientSettingValues.costPriceType, 2);
}

TEST_F(UserSettings, SecondWriteWhileOneIsInFlightIsRefused)
{
    loginWithProfile(kOpened, opened());
    centre.failProfileCall("ClientSettingModify", delayed(300));
    UserAnswers first, second;
    manager().updateUsSessionPrice(PreMarket, false, first.callback());
    manager().updateCostType(2, second.callback());
    ASSERT_TRUE(second.any());
    EXPECT_FALSE(second.last().ok);
    EXPECT_EQ(second.last().message, "write in flight");
    ASSERT_TRUE(waitFor([&] { return first.any(); }));
    EXPECT_TRUE(first.last().ok);
    EXPECT_EQ(calls("ClientSettingModify").size(), 1);
    EXPECT_TRUE(lines("[user] updateCostType rejected: write in flight") == 1);
}

TEST_F(UserSettings, FailedWriteLeavesTheSettingAndPostsNothing)
{
    loginWithProfile(kOpened, opened());
    const std::string before = manager().userInfo().clientSetting;
    std::vector<Fault> faults;
    // Any present, non-null "error" is a failure, whatever its type.
    for (const char *error : {R"({"code":100500,"message":"denied"})", R"("denied")", "5", "[1]", "true"}) {
        Fault f = fault(Fault::ErrorObject);
        f.error = QJsonDocument::fromJson(QByteArray("[") + error + "]").array().at(0);
        faults.push_back(f);
    }
    faults.push_back(fault(Fault::InvalidJson));
    faults.push_back(fault(Fault::Undecryptable));
    for (const Fault &f : faults) {
        centre.failProfileCall("ClientSettingModify", f);
        const UserAnswers a = write([](ZRUserCallback cb) { manager().updateCostType(2, std::move(cb)); });
        EXPECT_FALSE(a.last().ok) << QJsonDocument(QJsonArray{f.error}).toJson().toStdString();
        EXPECT_EQ(a.last().message, "client setting update failed");
        EXPECT_EQ(manager().userInfo().clientSetting, before);
        EXPECT_EQ(manager().userInfo().clientSettingValues.costPriceType, 1);
    }
    drainMessages();
    EXPECT_EQ(count(kZRMsg_ClientSettingChanged), 0u);

    // An empty "error" object is no error.
    Fault empty = fault(Fault::ErrorObject);
    empty.error = QJsonObject();
    centre.failProfileCall("ClientSettingModify", empty);
    const UserAnswers a = write([](ZRUserCallback cb) { manager().updateCostType(2, std::move(cb)); });
    EXPECT_TRUE(a.last().ok);
    EXPECT_EQ(manager().userInfo().clientSettingValues.costPriceType, 2);
}

TEST_F(UserSettings, RefusalsWithoutARequest)
{
    using Call = std::function<void(ZRUserCallback)>;
    const auto refused = [this](const Call &call, const std::string &message) {
        const int before = server.requestCount();
        UserAnswers a;
        call(a.callback());
        ASSERT_TRUE(a.any()) << message;
        EXPECT_FALSE(a.last().ok);
        EXPECT_EQ(a.last().message, message);
        EXPECT_EQ(server.requestCount(), before) << message;
    };
    refused([](ZRUserCallback cb) { manager().updateCostType(1, cb); }, "not logged in");
    refused([](ZRUserCallback cb) { manager().updateUsSessionPrice(PreMarket, true, cb); }, "not logged in");
    loginWithProfile(kOpened, opened());
    refused([](ZRUserCallback cb) { manager().updateCostType(3, cb); }, "invalid cost type");
    refused([](ZRUserCallback cb) { manager().updateCostType(0, cb); }, "invalid cost type");
    EXPECT_EQ(lines("[user] updateCostType rejected: invalid cost type"), 2u);
    ZRLoginManager::instance().doLogoutLocal({});
    manager().reset();

    // Not opened: only the cost type needs an opened account.
    loginWithProfile(kOpened, opened([](QJsonObject &p) { p.insert("clientStatus", 30); }));
    UserAnswers cost;
    manager().updateCostType(1, cost.callback());
    ASSERT_TRUE(cost.any());
    EXPECT_EQ(cost.last().message, "account not opened");
    EXPECT_TRUE(write([](ZRUserCallback cb) { manager().updateUsSessionPrice(Overnight, true, cb); }).last().ok);
    ZRLoginManager::instance().doLogoutLocal({});
    manager().reset();

    // A stored setting that is not JSON cannot be patched.
    loginWithProfile(kOpened, opened([](QJsonObject &p) {
        p.insert("clientSetting", "not json");
        p.insert("clientStatus", 31);
    }));
    for (const auto &call : {std::function<void(ZRUserCallback)>([](ZRUserCallback cb) { manager().updateCostType(1, cb); }),
                             std::function<void(ZRUserCallback)>(
                                 [](ZRUserCallback cb) { manager().updateUsSessionPrice(PreMarket, true, cb); })}) {
        UserAnswers a;
        call(a.callback());
        ASSERT_TRUE(a.any());
        EXPECT_EQ(a.last().message, "client setting unavailable");
    }
    EXPECT_TRUE(calls("ClientSettingModify").size() == 1); // the overnight write above
}

TEST_F(UserSettings, LateReplyFromBeforeALogoutLeavesANewerWriteInFlight)
{
    loginWithProfile(kOpened, opened());
    centre.failProfileCall("ClientSettingModify", delayed(1500));
    UserAnswers old;
    manager().updateCostType(2, old.callback());
    ASSERT_TRUE(waitFor([&] { return calls("ClientSettingModify").size() == 1; }));

    // Log out and in again while the write is on its way.
    manager().reset();
    UserAnswers detail;
    manager().ensureUserDetail(detail.callback());
    ASSERT_TRUE(waitFor([&] { return detail.any(); }));
    ASSERT_TRUE(detail.last().ok);
    centre.failProfileCall("ClientSettingModify", delayed(8000));
    UserAnswers newer;
    manager().updateUsSessionPrice(Overnight, true, newer.callback());

    // The old reply is answered as stale and leaves the newer write's flag alone.
    ASSERT_TRUE(waitFor([&] { return old.any(); }));
    EXPECT_EQ(old.last().message, "UserDetail context changed");
    ASSERT_FALSE(newer.any());
    UserAnswers third;
    manager().updateCostType(1, third.callback());
    ASSERT_TRUE(third.any());
    EXPECT_EQ(third.last().message, "write in flight");

    ASSERT_TRUE(waitFor([&] { return newer.any(); }, 30000));
    EXPECT_TRUE(newer.last().ok) << newer.last().message;
    EXPECT_EQ(manager().userInfo().clientSettingValues.useNightHoursPrice, true);
}

TEST_F(UserSettings, W8SignInfoOfAFormerLoginNeitherAnswersNorBlocksTheNewOne)
{
    const QJsonObject noFlag = opened([](QJsonObject &p) { setFirstAccount(p, "noNeedW8Sign", QJsonValue::Undefined); });
    centre.setProfile(kOpened, noFlag);
    centre.setNeedW8Sign(kOpened, false);
    // The former login's answer waits for the test, however slow the machine.
    ZRTestUserCentre::Fault held = delayed(0);
    held.held = true;
    centre.failProfileCall("W8SignInfo", held);
    loginOpened();
    UserAnswers first, former;
    manager().ensureUserDetail(first.callback());
    ASSERT_TRUE(waitFor([&] { return first.any(); }));
    ASSERT_TRUE(first.last().ok);
    manager().requestW8SignInfo(former.callback());

    // A new login (another session token) while the first answer is on its way.
    ZRLoginManager::instance().doLogoutLocal({});
    loginOpened();
    centre.setNeedW8Sign(kOpened, true);
    UserAnswers second;
    manager().ensureUserDetail(second.callback());
    ASSERT_TRUE(waitFor([&] { return second.any(); }));
    ASSERT_TRUE(second.last().ok);
    ASSERT_TRUE(former.any());
    EXPECT_EQ(former.last().message, "UserDetail context changed");
    server.releaseHeld();

    // The new login asked for itself; the former answer is dropped when it comes.
    ASSERT_TRUE(waitFor([&] { return lines("[w8ben] W8SignInfo reply dropped") == 1 && manager().needW8Sign(); }));
    EXPECT_EQ(calls("W8SignInfo").size(), 2);
    EXPECT_EQ(former.answers.size(), 1u);
}
