#pragma once

// A test in each of the shipped skins, as built into rcc/ beside the
// programs: the theme manager started on a fresh configuration and switched
// to the parameter's skin.

#include "ZRCore/Config/IZRConfig.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/Theme/ZRColorLoader.h"
#include "ZRStdUI/Theme/ZRThemeManager.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zrtest {

class ShippedSkin : public ::testing::TestWithParam<EnZRTheme>
{
protected:
    void SetUp() override
    {
        m_cwd = QDir::currentPath();
        QDir::setCurrent(QStringLiteral(ZR_BIN_DIR));
        IZRConfig::init(config.path().toStdString());
        IZRMessageDispatch::init();
        ZRColorLoader::instance().clearAll();
        ASSERT_TRUE(ZRThemeManager::instance().init());
        ZRThemeManager::instance().switchTheme(GetParam());
    }
    void TearDown() override
    {
        ZRThemeManager::instance().unInit();
        IZRMessageDispatch::unInit();
        IZRConfig::unInit();
        qApp->setStyleSheet(QString());
        QDir::setCurrent(m_cwd);
    }

    QTemporaryDir config;

private:
    QString m_cwd;
};

} // namespace zrtest
