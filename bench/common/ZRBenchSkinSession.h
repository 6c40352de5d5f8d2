#pragma once

// The shipped skins (and, when asked, language packs) as the programs find
// them beside the binaries, over a private configuration and the message
// bus; undone in reverse order.

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRCore/Config/IZRConfig.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/Theme/ZRThemeManager.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

namespace zrbench {

class SkinSession
{
public:
    explicit SkinSession(bool withLanguages = false)
        : m_cwd(QDir::currentPath())
        , m_languages(withLanguages)
    {
        QDir::setCurrent(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin"));
        IZRConfig::init(m_config.path().toStdString());
        IZRMessageDispatch::init();
        ZRThemeManager::instance().init();
        if (m_languages)
            IZRLang::init("Languages");
    }
    ~SkinSession()
    {
        if (m_languages)
            IZRLang::unInit();
        ZRThemeManager::instance().unInit();
        IZRMessageDispatch::unInit();
        IZRConfig::unInit();
        qApp->setStyleSheet(QString());
        QDir::setCurrent(m_cwd);
    }
    SkinSession(const SkinSession &) = delete;
    SkinSession &operator=(const SkinSession &) = delete;

private:
    QTemporaryDir m_config;
    QString m_cwd;
    bool m_languages;
};

} // namespace zrbench
