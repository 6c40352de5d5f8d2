// Modules handed to the registry as objects rather than loaded from a library.
#include "PluginCenter/CZRPluginCenter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct Received
{
    std::string receiver;
    EnZRPluginEvent event;
    std::shared_ptr<ZRPluginEventParam> param;
};

class RecordingModule : public IZRPluginModule
{
public:
    RecordingModule(std::string name, std::vector<Received> &log)
        : m_name(std::move(name)), m_log(log)
    {
    }

    std::string name() const override { return m_name; }
    void onEvent(EnZRPluginEvent event, std::shared_ptr<ZRPluginEventParam> param) override
    {
        m_log.push_back({m_name, event, std::move(param)});
    }

private:
    std::string m_name;
    std::vector<Received> &m_log;
};

// Overrides nothing but its name.
class BareModule : public IZRPluginModule
{
public:
    explicit BareModule(std::string name) : m_name(std::move(name)) {}
    std::string name() const override { return m_name; }

private:
    std::string m_name;
};

class DirectModulesTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(CZRPluginCenter::init()); }
    void TearDown() override
    {
        CZRPluginCenter::unregisterAllModules(true);
        CZRPluginCenter::unInit();
    }

    // Outlives the test body: modules still registered then record their
    // unregistration here in TearDown.
    std::vector<Received> log;
};

} // namespace

TEST_F(DirectModulesTest, RegistrationRefusesNullEmptyAndTakenNames)
{
    auto first = std::make_shared<BareModule>("zr.alpha");
    auto second = std::make_shared<BareModule>("zr.alpha");
    EXPECT_FALSE(CZRPluginCenter::registerModule(nullptr));
    EXPECT_FALSE(CZRPluginCenter::registerModule(std::make_shared<BareModule>("")));
    EXPECT_TRUE(CZRPluginCenter::registerModule(first));
    EXPECT_FALSE(CZRPluginCenter::registerModule(second));
    EXPECT_EQ(CZRPluginCenter::getPluginModule("zr.alpha"), first);
    EXPECT_EQ(second.use_count(), 1); // the caller keeps its object

    // Every call reaches a module that implements none of them without effect.
    CZRPluginCenter::notifyLogin();
    CZRPluginCenter::notifyLogout();
    EXPECT_TRUE(CZRPluginCenter::unregisterModule("zr.alpha", true));
    EXPECT_FALSE(CZRPluginCenter::unregisterModule("zr.alpha", true));
    EXPECT_EQ(first.use_count(), 1);
}

TEST_F(DirectModulesTest, OneParameterPerBroadcastReachesEveryModuleByName)
{
    // "zr.a" sorts before "zr.a.b" (common prefix, shorter first), and "zr.B"
    // before both (byte order, upper case first).
    for (const char *name : {"zr.a.b", "zr.a", "zr.B"})
        ASSERT_TRUE(CZRPluginCenter::registerModule(std::make_shared<RecordingModule>(name, log)));
    log.clear();

    CZRPluginCenter::notifyLogin();
    ASSERT_EQ(log.size(), 9u);
    const std::vector<std::string> byName = {"zr.B", "zr.a", "zr.a.b"};
    const std::vector<std::string> registered = {"zr.a.b", "zr.a", "zr.B"};
    for (size_t i = 0; i < log.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(log[i].receiver, byName[i % 3]);
        EXPECT_EQ(log[i].event, kZRPluginEvent_Login);
        EXPECT_EQ(log[i].param->symbol_name, registered[i / 3]);
        EXPECT_EQ(log[i].param, log[i - i % 3].param);
    }
    EXPECT_NE(log[0].param, log[3].param);
}
