// The host option --open-page: its value, and the page opened through the
// web-view module's dialogs at once or once the login is ready.
#include "Keystone/ZRKeystoneOpenPage.h"
#include "PluginCenter/CZRPluginCenter.h"
#include "PluginCenter/TplZRPluginInterfaceFactoryUnique.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRWebView/IZRWebPageDialogs.h"
#include "common/ZRTestWait.h"

#include <gtest/gtest.h>

namespace {

// The plug-in centre builds this object through the factory, so tests hold no pointer to it and
// read the URLs from the static list instead.
class ZRRecordedDialogs : public IZRWebPageDialogs
{
public:
    static inline QStringList opened;
    bool openPageDialog(const QString &url, const QString &) override
    {
        opened.append(url);
        return true;
    }
};

class KeystoneOpenPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        IZRMessageDispatch::init();
        CZRPluginCenter::init();
        // The static list outlives each test; without this, a URL from an earlier test would break
        // the exact comparisons.
        ZRRecordedDialogs::opened.clear();
    }
    void TearDown() override
    {
        CZRPluginCenter::unInit();
        IZRMessageDispatch::unInit();
    }
    // Kept out of SetUp so that a test can first run with no dialogs registered.
    static void offerDialogs()
    {
        CZRPluginCenter::registerInterfaceFactory(
            std::make_shared<TplZRPluginInterfaceFactoryUnique<ZRRecordedDialogs, IZRWebPageDialogs>>(), true);
    }
};

} // namespace

TEST_F(KeystoneOpenPage, OptionValue)
{
    EXPECT_EQ(ZRKeystoneOpenPage::pathFrom({"Velmora", "--open-page=/h5/account/"}), "/h5/account/");
    EXPECT_EQ(ZRKeystoneOpenPage::pathFrom({"Velmora", "--open-page=https://x.test/a?b=1"}), "https://x.test/a?b=1");
    // An empty value and a missing option both give an empty string.
    EXPECT_EQ(ZRKeystoneOpenPage::pathFrom({"Velmora", "--open-page="}), "");
    // The name must match right up to the equals sign; a longer option name does not count.
    EXPECT_EQ(ZRKeystoneOpenPage::pathFrom({"Velmora", "--open-pages=/x"}), "");
    EXPECT_EQ(ZRKeystoneOpenPage::pathFrom({"Velmora"}), "");
}

TEST_F(KeystoneOpenPage, OpensThroughTheWebViewModuleOnce)
{
    ZRKeystoneOpenPage none(QStringLiteral("/h5/account/"));
    EXPECT_FALSE(none.open());

    offerDialogs();
    ZRKeystoneOpenPage page(QStringLiteral("/h5/account/"));
    EXPECT_TRUE(page.open());
    // The repeated call still reports success, yet the list below holds one entry.
    EXPECT_TRUE(page.open());
    EXPECT_EQ(ZRRecordedDialogs::opened, QStringList({"/h5/account/"}));
}

TEST_F(KeystoneOpenPage, WaitsForTheLoginToBeReady)
{
    offerDialogs();
    ZRKeystoneOpenPage page(QStringLiteral("/faq/"));
    page.openAtLoginReady();
    quietFor(50);
    // Dialogs are already on offer here, so only the missing login message holds the page back.
    EXPECT_TRUE(ZRRecordedDialogs::opened.isEmpty());
    IZRMessageDispatch::postAsync(kZRMsg_LoginReady, nullptr);
    IZRMessageDispatch::postAsync(kZRMsg_LoginReady, nullptr);
    ASSERT_TRUE(waitUntil([] { return !ZRRecordedDialogs::opened.isEmpty(); }));
    // The wait above ends at the first entry; this pause gives the second message time to show a
    // duplicate.
    quietFor(50);
    EXPECT_EQ(ZRRecordedDialogs::opened, QStringList({"/faq/"}));
}
