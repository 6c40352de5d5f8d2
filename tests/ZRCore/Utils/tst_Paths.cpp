/*
 * Checks how the data home folder is picked from environment variables or a fallback, created on
 * disk and returned. The fixture unsets the three variables first, so a test sees just the ones it
 * sets itself. dataHome() reads the environment again at each call, so a test can change a
 * variable and ask again without a reset in between.
 */
#include "ZRCore/Utils/ZRPaths.h"

#include "ZREnvGuard.h"
#include "ZRStderrCapture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

bool isDir(const std::string &path)
{
    return QFileInfo(QString::fromStdString(path)).isDir();
}

class PathsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        root = tmp.path().toStdString();
        env.unset("ZR_DATA_HOME");
        env.unset("XDG_DATA_HOME");
        env.unset("HOME");
    }
    QTemporaryDir tmp;
    std::string root;
    ZREnvGuard env;
};

} // namespace

TEST_F(PathsTest, OverrideIsTakenUnchangedAndNothingElseIsRead)
{
    env.set("ZR_DATA_HOME", QByteArray::fromStdString(root));
    env.set("XDG_DATA_HOME", QByteArray::fromStdString(root + "/xdg"));
    EXPECT_EQ(ZRPaths::dataHome("/fallback"), root);
    EXPECT_FALSE(isDir(root + "/xdg"));
}

TEST_F(PathsTest, SourcesInOrder)
{
    struct Case
    {
        const char *override;
        const char *xdg;
        const char *home;
        std::string expected;
    };
    const Case cases[] = {
        {"", "/xdg", "/home", "/xdg/zorath/Velmora"},           // an empty override counts as unset
        {nullptr, "/xdg", "/home", "/xdg/zorath/Velmora"},
        {nullptr, "", "/home", "/home/.local/share/zorath/Velmora"},
        {nullptr, nullptr, "/home", "/home/.local/share/zorath/Velmora"},
        {nullptr, nullptr, nullptr, "fallback/dir"},
    };
    for (const Case &c : cases) {
        const auto apply = [this](const char *name, const char *value) {
            // Null unsets the variable, "" sets it to an empty value, and anything else gets the
            // temporary root in front, so "/xdg" becomes root + "/xdg".
            if (value)
                env.set(name, QByteArray::fromStdString(*value ? root + value : std::string()));
            else
                env.unset(name);
        };
        apply("ZR_DATA_HOME", c.override);
        apply("XDG_DATA_HOME", c.xdg);
        apply("HOME", c.home);
        // An expected path with a leading "/" is relative to the root; "fallback/dir" has none and
        // stands for the fallback that is passed in.
        const bool usesRoot = c.expected.front() == '/';
        const std::string fallback = root + "/fallback/dir";
        const std::string expected = usesRoot ? root + c.expected : fallback;
        EXPECT_EQ(ZRPaths::defaultDataHome(fallback), expected) << c.expected;
        EXPECT_EQ(ZRPaths::dataHome(fallback), expected) << c.expected;
        EXPECT_TRUE(isDir(expected)) << expected;
    }
}

TEST_F(PathsTest, NoSourceAndNoFallbackIsRefused)
{
    ZRStderrCapture err;
    EXPECT_EQ(ZRPaths::dataHome(""), "");
    EXPECT_EQ(err.countLines("[ZRPaths] no data home"), 1) << err.text();
    // An empty home gives an empty path and not "/config", which would lie at the top of the file
    // system.
    EXPECT_EQ(ZRPaths::subPath("", "config"), "");
    EXPECT_EQ(ZRPaths::subPath("/a", "config"), "/a/config");
}

TEST_F(PathsTest, UncreatableFolderReportsOnceAndIsStillReturned)
{
    QFile blocker(tmp.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A regular file sits where a parent folder is needed, so the folder cannot be made whatever
    // rights the user has.
    const std::string home = root + "/file/home";
    env.set("ZR_DATA_HOME", QByteArray::fromStdString(home));
    ZRStderrCapture err;
    EXPECT_EQ(ZRPaths::dataHome("/unused"), home);
    EXPECT_EQ(ZRPaths::dataHome("/unused"), home);
    // Each call reports once, hence 2 lines for two calls. The text stops at "(error " so that the
    // number behind it is not compared.
    EXPECT_EQ(err.countLines("[ZRPaths] cannot create writable dir: " + home + " (error "), 2) << err.text();
}

TEST_F(PathsTest, EveryCallRereadsTheEnvironment)
{
    env.set("ZR_DATA_HOME", QByteArray::fromStdString(root + "/one"));
    EXPECT_EQ(ZRPaths::dataHome(""), root + "/one");
    env.set("ZR_DATA_HOME", QByteArray::fromStdString(root + "/two"));
    EXPECT_EQ(ZRPaths::dataHome(""), root + "/two");
    // With the folder gone, the next call has to make it again: having created it once is not
    // remembered.
    QDir(QString::fromStdString(root + "/two")).removeRecursively();
    EXPECT_EQ(ZRPaths::dataHome(""), root + "/two");
    EXPECT_TRUE(isDir(root + "/two"));
    EXPECT_EQ(ZRPaths::readEnv("ZR_DATA_HOME"), root + "/two");
    EXPECT_EQ(ZRPaths::readEnv("ZR_SURELY_UNSET_VARIABLE"), "");
}
