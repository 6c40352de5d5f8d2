// The host's trade unlock as platform pages reach it: through the plug-in
// center by the interface's type name, answering once.
#include "Keystone/ZRKeystoneTradeModule.h"
#include "PluginCenter/CZRPluginCenter.h"
#include "ZRBizData/Trade/Service/IZRTradeDataService.h"

#include <QWidget>

#include <gtest/gtest.h>

TEST(KeystoneTradeModule, RegisteredForTheHostAndAnswersOnceForALockedAccount)
{
    ASSERT_TRUE(CZRPluginCenter::init());
    // Nothing is registered yet, so null here proves that the object found below comes from
    // registerWithCenter.
    EXPECT_EQ(CZRPluginCenter::createInterface<IZRTradeModule>(), nullptr);
    ZRKeystoneTradeModule::registerWithCenter();
    const std::shared_ptr<IZRTradeModule> trade = CZRPluginCenter::createInterface<IZRTradeModule>();
    ASSERT_NE(trade, nullptr);

    // With no trade data service in place the unlock cannot succeed. Comparing the whole list with
    // {false} catches a missing answer as well as a second one.
    ASSERT_EQ(IZRTradeDataService::instance(), nullptr);
    QWidget window;
    QList<bool> answers;
    trade->tradeLogin(&window, [&answers](bool unlocked) { answers.append(unlocked); });
    EXPECT_EQ(answers, QList<bool>{false});
    // An empty callback has to be accepted; returning from the call is the whole check.
    trade->tradeLogin(&window, nullptr);

    ZRKeystoneTradeModule::unregisterFromCenter();
    EXPECT_EQ(CZRPluginCenter::createInterface<IZRTradeModule>(), nullptr);
    CZRPluginCenter::unInit();
}
