#pragma once

// The shipped skin, fonts and language packs, as the client starts with
// them, over a private configuration: a test of how a widget looks to the
// trader. Header-only, for test programs that link ZRStdUI (ZR_BIN_DIR is
// the test program's own definition).
#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRCore/Config/IZRConfig.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/Theme/ZRFontRegistration.h"
#include "ZRStdUI/Theme/ZRThemeManager.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zrtest {

class ClientLookEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(m_config.isValid());
        m_cwd = QDir::currentPath();
        const QDir bin(QDir(QStringLiteral(ZR_BIN_DIR)).absolutePath());
        // The skin is read from the program's folder, as the client reads it.
        QDir::setCurrent(bin.path());
        IZRConfig::init(m_config.filePath(QStringLiteral("config")).toStdString());
        IZRMessageDispatch::init();
        ASSERT_TRUE(ZRThemeManager::instance().init());
        zrfontreg::setNumericFontFolderForTest(bin.filePath(QStringLiteral("fonts")));
        zrfontreg::registerNumericFont();
        zrfontreg::applyUiFontFamily();
        IZRLang::init(bin.filePath(QStringLiteral("Languages")).toStdString());
    }
    void TearDown() override
    {
        IZRLang::unInit();
        ZRThemeManager::instance().unInit();
        IZRMessageDispatch::unInit();
        IZRConfig::unInit();
        QDir::setCurrent(m_cwd);
    }

private:
    QTemporaryDir m_config;
    QString m_cwd;
};

} // namespace zrtest
