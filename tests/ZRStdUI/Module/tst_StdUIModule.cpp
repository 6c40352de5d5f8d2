/*
 * Loads the ZRStdUI library through the plug-in center and checks its start order, the applied
 * style sheet, its answer to message 27 and its silence after removal. The fixture brings up
 * configuration, message dispatch and plug-in center in that order and takes them down in reverse.
 * A test posts settings with post27(), reads the result from ZRTradePreferences, and finds the
 * notices sent in reply in the changed vector. The last test calls the module's create and destroy
 * functions directly, without the center.
 */
#include "../../common/ZRTestLogCapture.h"
#include "PluginCenter/CZRPluginCenter.h"
#include "ZRCore/Config/IZRConfig.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/Module/CZRStdUIModule.h"
#include "ZRStdUI/Prefs/ZRTradePreferences.h"
#include "ZRStdUI/Theme/ZRThemeManager.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The module loaded from its library by the plug-in center, over the real skins.
class StdUIModule : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(config.isValid());
        // Must be saved before the move below, since TearDown() goes back to it.
        m_cwd = QDir::currentPath();
        // Absolute before the working folder moves: the compiled path may be relative.
        m_binDir = QDir(QStringLiteral(ZR_BIN_DIR)).absolutePath();
        QDir::setCurrent(m_binDir);
        // The configuration lives in a temporary folder, so a run leaves the user's own settings
        // alone and starts from an empty state.
        IZRConfig::init(config.path().toStdString());
        IZRMessageDispatch::init();
        IZRMessageDispatch::bind(kZRMsg_TradePrefChanged,
                                 [this](ZRMsgId, std::shared_ptr<ZRMessageBody> body) { changed.push_back(int(body->p1())); },
                                 &receiver);
        ASSERT_TRUE(CZRPluginCenter::init());
    }
    void TearDown() override
    {
        // The modules go first, while the dispatch and the configuration they may use in onDestroy
        // still exist.
        CZRPluginCenter::unregisterAllModules(false);
        CZRPluginCenter::unInit();
        IZRMessageDispatch::unInit();
        IZRConfig::unInit();
        // The style sheet belongs to the application object, which outlives the fixture, so it
        // would otherwise style the tests that follow.
        qApp->setStyleSheet(QString());
        QDir::setCurrent(m_cwd);
    }
    // Delivery is asynchronous. The first pass over the events can deliver the message itself, the
    // second what its handlers posted in turn. The body is taken by value, so the caller's pointer
    // stays usable and can be posted again.
    void post27(std::shared_ptr<ZRMessageBody> body)
    {
        IZRMessageDispatch::postAsync(kZRMsg_ClientSettingChanged, std::move(body));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    QTemporaryDir config;
    QObject receiver;
    std::vector<int> changed;
    QString m_cwd;
    QString m_binDir;
};

TEST_F(StdUIModule, StartsThemeAndStoresInOrderAndFeedsMessage27)
{
    ZRTestLogCapture log;
    ASSERT_TRUE(CZRPluginCenter::loadPlugin(QString(m_binDir + QStringLiteral("/libZRStdUI.so")).toStdString()));
    const auto module = CZRPluginCenter::getPluginModule("zr.stdui");
    ASSERT_TRUE(module);
    EXPECT_EQ(module->name(), "zr.stdui");

    const char *order[] = {"CZRStdUIModule onInit", "RCC registered", "QSS applied", "ZRTrendColor init",
                           "ZRTradePreferences init", "ZRNotificationPreferences init", "ZRQuotePreferences init",
                           "ZRAboutPreferences init"};
    // Walks the log with one cursor that moves on only when a record holds the next expected text.
    // Other records may lie between, but a step that is absent or comes too early stops the cursor
    // short of 8.
    size_t at = 0;
    const auto records = log.records();
    for (const auto &r : records) {
        if (at < std::size(order) && r.text.find(order[at]) != std::string::npos)
            ++at;
    }
    EXPECT_EQ(at, std::size(order)) << log.dump();
    EXPECT_FALSE(qApp->styleSheet().isEmpty());

    post27(std::make_shared<ZRMessageBody>());
    EXPECT_EQ(ZRTradePreferences::costType(), kZRTradeCostNone);
    EXPECT_TRUE(ZRTradePreferences::usPreMarketPriceEnabled());
    EXPECT_TRUE(ZRTradePreferences::usPostMarketPriceEnabled());
    EXPECT_TRUE(ZRTradePreferences::usOvernightPriceEnabled());
    // Drops the notices from the start and from the empty body, so the vector holds only what the
    // next message causes.
    changed.clear();

    auto body = std::make_shared<ZRMessageBody>();
    body->set_p1(2);
    body->set_p2(1);
    post27(body);
    EXPECT_EQ(ZRTradePreferences::costType(), kZRTradeCostType2);
    EXPECT_EQ(changed, std::vector<int>({1}));
    post27(body);
    // The same values a second time change nothing, so no further notice is added to the first.
    EXPECT_EQ(changed, std::vector<int>({1}));

    ASSERT_TRUE(CZRPluginCenter::unregisterModule("zr.stdui", false));
    auto closed = std::make_shared<ZRMessageBody>();
    closed->set_p2(0);
    post27(closed);
    // The stored value can still be read after the module is gone; only its link to the message
    // has ended.
    EXPECT_EQ(ZRTradePreferences::costType(), kZRTradeCostType2) << "after onDestroy message 27 reaches nothing";
    EXPECT_TRUE(log.contains("CZRStdUIModule onDestroy"));
}

TEST(StdUIModuleEntries, DestroyIgnoresNull)
{
    destroyZRPluginModule(nullptr);
    IZRPluginModule *module = createZRPluginModule();
    ASSERT_TRUE(module);
    EXPECT_EQ(module->name(), "zr.stdui");
    // The module was made by the library, so it goes back to the library's own function and is not
    // deleted here.
    destroyZRPluginModule(module);
}

} // namespace
