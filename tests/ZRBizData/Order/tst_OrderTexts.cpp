// A language pack for the whole program: every text id the order rules use
// resolves to "文<id>", so a test can tell which id a refusal carries.
#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRCore/Config/IZRConfig.h"
#include "ZRCore/Identity/ZRClientIdentity.h"
#include "ZRCore/Message/IZRMessageDispatch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class OrderTextsEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        IZRConfig::init(m_dir.filePath(QStringLiteral("config")).toStdString());
        IZRMessageDispatch::init();
        ZRClientIdentity::instance().initFromBuild();
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("Languages/zhCn")));
        QFile pack(m_dir.filePath(QStringLiteral("Languages/zhCn/lang.ini")));
        ASSERT_TRUE(pack.open(QIODevice::WriteOnly));
        for (const unsigned int id : {60213u, 60236u, 60237u, 60238u, 60239u, 60240u, 60242u, 60243u, 60244u,
                                      60257u, 60258u})
            pack.write(QStringLiteral("%1=文%1\n").arg(id).toUtf8());
        pack.close();
        IZRLang::init(m_dir.filePath(QStringLiteral("Languages")).toStdString());
    }

    void TearDown() override
    {
        IZRLang::unInit();
        IZRMessageDispatch::unInit();
        IZRConfig::unInit();
    }

private:
    QTemporaryDir m_dir;
};

[[maybe_unused]] ::testing::Environment *const kOrderTexts =
    ::testing::AddGlobalTestEnvironment(new OrderTextsEnvironment);

TEST(OrderTexts, TextIdsResolve)
{
    EXPECT_EQ(IZRLang::tr(60236), QStringLiteral("文60236"));
}

} // namespace
