/*
 * Checks that the preference stores read their defaults and stored values, write a change to the
 * settings file at once, and post a message when a value really changes. The fixture gives each
 * test a temporary settings folder and records the posted messages; a test calls initAll, uses the
 * setters and compares what take returns. One test starts this same program again to prove that
 * another process reads the written value. The stores are used through static functions, so some
 * tests put values back at their end.
 */
#include "ZRCore/Config/IZRConfig.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/Prefs/ZRAboutPreferences.h"
#include "ZRStdUI/Prefs/ZRAnim.h"
#include "ZRStdUI/Prefs/ZRNotificationPreferences.h"
#include "ZRStdUI/Prefs/ZRQuotePreferences.h"
#include "ZRStdUI/Prefs/ZRTradePreferences.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Carries the settings folder to the child process; without it the child test skips.
constexpr char kChildVar[] = "ZR_PREFS_CHILD_CONFIG";

using Posted = std::vector<std::pair<ZRMsgId, uint64_t>>;

// Each test starts from a settings folder of its own; the stores re-read it in init.
class Preferences : public ::testing::Test
{
protected:
    // The folder is opened as the configuration before a test calls initAll, and the dispatcher is
    // started before anything is bound to it. Each message is kept as its id and first parameter,
    // in order of arrival.
    void SetUp() override
    {
        ASSERT_TRUE(config.isValid());
        IZRConfig::init(config.path().toStdString());
        IZRMessageDispatch::init();
        for (ZRMsgId id : {kZRMsg_TradePrefChanged, kZRMsg_OrderReminderPrefChanged, kZRMsg_PriceFlashPrefChanged})
            IZRMessageDispatch::bind(id,
                                     [this](ZRMsgId msg, std::shared_ptr<ZRMessageBody> body) {
                                         posted.emplace_back(msg, body->p1());
                                     },
                                     &receiver);
    }
    // The bound lambda holds this; the fixture's members are still alive here, as they are
    // destroyed only after TearDown.
    void TearDown() override
    {
        IZRMessageDispatch::unInit();
        IZRConfig::unInit();
    }
    static void initAll()
    {
        ZRTradePreferences::init();
        ZRNotificationPreferences::init();
        ZRQuotePreferences::init();
        ZRAboutPreferences::init();
    }
    // Runs the event loop so that waiting messages arrive, then returns the record and leaves it
    // empty. Each call therefore covers just the time since the last one.
    Posted take()
    {
        QCoreApplication::processEvents();
        return std::exchange(posted, {});
    }
    // Reads the file itself and not IZRConfig, so it shows what is on disk. An unopened file gives
    // an empty string.
    QString settingsText() const
    {
        QFile f(config.filePath(QStringLiteral("settings.ini")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QTemporaryDir config;
    QObject receiver;
    Posted posted;
};

TEST_F(Preferences, DefaultsAndStoredValues)
{
    initAll();
    EXPECT_TRUE(ZRTradePreferences::orderConfirmEnabled());
    EXPECT_TRUE(ZRTradePreferences::modifyConfirmEnabled());
    EXPECT_TRUE(ZRTradePreferences::cancelConfirmEnabled());
    EXPECT_TRUE(ZRNotificationPreferences::orderReminderEnabled());
    EXPECT_TRUE(ZRQuotePreferences::priceFlashEnabled());
    EXPECT_TRUE(ZRAboutPreferences::autoUpdateEnabled());

    // Any number but 0 counts as on, so 5 reads as true.
    IZRConfig::setInt("trade.prefs", "order_confirm", 5);
    IZRConfig::setInt("trade.prefs", "modify_confirm", 0);
    IZRConfig::setString("trade.prefs", "cancel_confirm", "yes");
    IZRConfig::setString("settings", "price_flash", "on");
    // The values were written past the stores, which notice them only when they are initialised
    // again.
    initAll();
    EXPECT_TRUE(ZRTradePreferences::orderConfirmEnabled());
    EXPECT_FALSE(ZRTradePreferences::modifyConfirmEnabled());
    EXPECT_FALSE(ZRTradePreferences::cancelConfirmEnabled()) << "a text that is no number reads as 0";
    EXPECT_FALSE(ZRQuotePreferences::priceFlashEnabled());
}

TEST_F(Preferences, SettersWriteSyncPostOnlyOnChange)
{
    initAll();
    // The default is already on: the setter still returns true, but posts nothing.
    EXPECT_TRUE(ZRTradePreferences::setOrderConfirmEnabled(true));
    EXPECT_TRUE(take().empty());
    EXPECT_TRUE(ZRTradePreferences::setOrderConfirmEnabled(false));
    EXPECT_TRUE(settingsText().contains(QLatin1String("order_confirm=0"))) << "synced at once";
    ZRTradePreferences::setModifyConfirmEnabled(false);
    ZRTradePreferences::setCancelConfirmEnabled(false);
    // The parameter names the setting, not its value: 0 for order, 5 for modify and 6 for cancel
    // confirmation, though all three were turned off.
    EXPECT_EQ(take(), Posted({{kZRMsg_TradePrefChanged, 0}, {kZRMsg_TradePrefChanged, 5}, {kZRMsg_TradePrefChanged, 6}}));

    ZRNotificationPreferences::setOrderReminderEnabled(false);
    ZRNotificationPreferences::setOrderReminderEnabled(true);
    ZRQuotePreferences::setPriceFlashEnabled(false);
    ZRQuotePreferences::setPriceFlashEnabled(false);
    ZRAboutPreferences::setAutoUpdateEnabled(false);
    // Two real changes of the reminder post twice, the repeated price flash value posts once, and
    // the update setting adds none of the bound messages.
    EXPECT_EQ(take(), Posted({{kZRMsg_OrderReminderPrefChanged, 0}, {kZRMsg_OrderReminderPrefChanged, 0},
                              {kZRMsg_PriceFlashPrefChanged, 0}}));
    // The fallback of -1 tells a stored 0 from a key that was not written.
    EXPECT_EQ(IZRConfig::getInt("settings", "price_flash", -1), 0);
    EXPECT_EQ(IZRConfig::getInt("settings", "auto_update", -1), 0);
    EXPECT_EQ(IZRConfig::getInt("notify.prefs", "order_reminder", -1), 1);
}

TEST_F(Preferences, ServerClientSettingDecidesCostTypeAndUsFlags)
{
    initAll();
    // Brings the cost type to a known start; take then drops the messages this caused.
    ZRServerClientSetting reset;
    reset.opened = false;
    ZRTradePreferences::applyServerClientSetting(reset);
    take();
    EXPECT_EQ(ZRTradePreferences::costType(), kZRTradeCostNone);

    ZRServerClientSetting s;
    s.opened = true;
    s.costType = EnZRTradeCostType(3);
    EXPECT_TRUE(ZRTradePreferences::applyServerClientSetting(s));
    EXPECT_EQ(ZRTradePreferences::costType(), kZRTradeCostType1) << "an unknown type of an opened account is 1";
    EXPECT_EQ(take(), Posted({{kZRMsg_TradePrefChanged, 1}}));

    // An account that is not opened has no cost type, even with type 2 in the same setting.
    // Opening it below with nothing else changed brings type 2 into force.
    s.opened = false;
    s.costType = kZRTradeCostType2;
    ZRTradePreferences::applyServerClientSetting(s);
    EXPECT_EQ(ZRTradePreferences::costType(), kZRTradeCostNone);
    take();
    s.opened = true;
    EXPECT_TRUE(ZRTradePreferences::applyServerClientSetting(s));
    EXPECT_EQ(ZRTradePreferences::costType(), kZRTradeCostType2);
    EXPECT_EQ(take(), Posted({{kZRMsg_TradePrefChanged, 1}}));

    s.costType = kZRTradeCostType1;
    s.usPreMarketPrice = s.usPostMarketPrice = s.usOvernightPrice = false;
    EXPECT_TRUE(ZRTradePreferences::applyServerClientSetting(s));
    // Four fields changed in one call, so four messages follow: 1 for the cost type and 2 to 4 for
    // the US price flags. Applying the same setting again returns false and posts nothing.
    EXPECT_EQ(take(), Posted({{kZRMsg_TradePrefChanged, 1}, {kZRMsg_TradePrefChanged, 2}, {kZRMsg_TradePrefChanged, 3},
                              {kZRMsg_TradePrefChanged, 4}}));
    EXPECT_FALSE(ZRTradePreferences::usPreMarketPriceEnabled());
    EXPECT_FALSE(ZRTradePreferences::applyServerClientSetting(s));
    EXPECT_TRUE(take().empty());
    // Turns the flags on again for tests that run later in this process.
    s.usPreMarketPrice = s.usPostMarketPrice = s.usOvernightPrice = true;
    ZRTradePreferences::applyServerClientSetting(s);
    take();
}

TEST_F(Preferences, ANewProcessReadsWhatASetterWrote)
{
    initAll();
    ZRTradePreferences::setOrderConfirmEnabled(false);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(kChildVar), config.path());
    QProcess child;
    child.setProcessEnvironment(env);
    // The filter picks the one test meant for the child, which finds the folder through the
    // environment set above.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=PreferencesChild.ReadsOrderConfirm")});
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
    ZRTradePreferences::setOrderConfirmEnabled(true);
}

TEST(PreferencesChild, ReadsOrderConfirm)
{
    const QByteArray folder = qgetenv(kChildVar);
    if (folder.isEmpty())
        GTEST_SKIP() << "run by Preferences as a child process";
    IZRConfig::init(folder.toStdString());
    // No init of the store comes first, so the getter must load the value by itself. The default
    // is on, so false can only come from the file.
    EXPECT_FALSE(ZRTradePreferences::orderConfirmEnabled());
    IZRConfig::unInit();
}

TEST(Anim, ApplyWidthFixesPositiveWidthsOnly)
{
    QWidget w;
    const int minBefore = w.minimumWidth();
    const int maxBefore = w.maximumWidth();
    // Zero, a negative width and a null widget must all leave things as they are; 120 then sets
    // minimum and maximum alike, which fixes the width.
    zranim::applyWidth(&w, 0);
    zranim::applyWidth(&w, -3);
    zranim::applyWidth(nullptr, 40);
    EXPECT_EQ(w.minimumWidth(), minBefore);
    EXPECT_EQ(w.maximumWidth(), maxBefore);
    zranim::applyWidth(&w, 120);
    EXPECT_EQ(w.minimumWidth(), 120);
    EXPECT_EQ(w.maximumWidth(), 120);
}

} // namespace
