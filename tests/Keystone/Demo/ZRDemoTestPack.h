#pragma once

// The language a demo test runs in, for every demo test: the message
// dispatcher, and the build's own language pack of one language or a
// private pack of only the texts a test names. A test that reads the
// build's pack is skipped with the reason when the pack is missing, rather
// than passing on texts it never read.
#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRCore/Message/IZRMessageDispatch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace zrtest {

class DemoPackTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        IZRLang::unInit();
        IZRMessageDispatch::unInit();
    }

    // The build's pack of `language`. Call from SetUp: a missing pack skips the test.
    void useBuildPack(EnZRLanguage language)
    {
        IZRMessageDispatch::init();
        const QString folder = QStringLiteral(ZR_BIN_DIR "/Languages");
        const QString file = folder + QLatin1Char('/') + QLatin1String(zrLanguageName(language)) + QStringLiteral("/lang.ini");
        if (!QFile::exists(file))
            GTEST_SKIP() << "no language pack at " << file.toStdString();
        ASSERT_TRUE(IZRLang::init(folder.toStdString()));
        ASSERT_TRUE(IZRLang::switchLanguage(language));
    }

    // A simplified-Chinese pack of exactly these texts, in a folder of the test's own.
    void useOwnPack(const std::vector<std::pair<unsigned int, QString>> &texts)
    {
        IZRMessageDispatch::init();
        ASSERT_TRUE(m_dir.isValid() && QDir(m_dir.path()).mkpath(QStringLiteral("Languages/zhCn")));
        QFile pack(m_dir.filePath(QStringLiteral("Languages/zhCn/lang.ini")));
        ASSERT_TRUE(pack.open(QIODevice::WriteOnly));
        for (const auto &[id, text] : texts)
            pack.write(QStringLiteral("%1=%2\n").arg(id).arg(text).toUtf8());
        pack.close();
        ASSERT_TRUE(IZRLang::init(m_dir.filePath(QStringLiteral("Languages")).toStdString()));
    }

private:
    QTemporaryDir m_dir;
};

} // namespace zrtest
