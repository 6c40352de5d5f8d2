/*
 * Gives each feedback test a fresh temporary folder with colours, fonts, icons and three language
 * packs, then starts config, message bus, session and language on top of it. Files are written
 * before the service that is pointed at them starts, and the language is picked last. TearDown
 * closes language and config in reverse order, while the bus and the session number carry over to
 * the next test. A derived fixture calls this SetUp first and this TearDown last.
 */
#pragma once

// Colours, icons, language packs and the message bus of the feedback tests.
// The bus stays up for the whole program: the toast manager binds the
// language message once, when it is first used.

#include "../StdUI/ZRStdUITestSupport.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRCore/Config/IZRConfig.h"
#include "ZRCore/Feedback/CZRUserFeedback.h"
#include "ZRCore/Message/IZRMessageDispatch.h"

#include <gtest/gtest.h>

namespace zrtest {

// One black rectangle fills the whole picture, so a colour seen in a grabbed icon comes from the
// widget's tinting and not from the file.
inline QByteArray plainSvg(int w, int h)
{
    return QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"") + QByteArray::number(w) + "\" height=\""
           + QByteArray::number(h) + "\"><rect width=\"" + QByteArray::number(w) + "\" height=\""
           + QByteArray::number(h) + "\" fill=\"#000000\"/></svg>";
}

class FeedbackFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        useImageFolder(dir);
        // Pixel checks rely on some of these values: the blue of ct-icon-link is the expected
        // border of an info toast, and ct-icon-loading is what the ring scan looks for.
        loadTables(dir,
                   "<m><color name=\"ct-text-h1\">#204060</color><color name=\"ct-text-h2\">#406080</color>"
                   "<color name=\"ct-shadow-soft\">#40000000</color><color name=\"ct-block-prominent\">#FFFFFF</color>"
                   "<color name=\"ct-icon-h1\">#112233</color><color name=\"ct-icon-anti\">#FFFFFF</color>"
                   "<color name=\"ct-icon-loading\">#0080FF</color><color name=\"ct-line-list\">#101080</color>"
                   "<color name=\"ct-line-selected\">#FF0000</color>"
                   "<color name=\"ct-block-up\">#FF2020</color><color name=\"ct-block-down\">#20C020</color>"
                   "<color name=\"ct-special-list-trade-bg-red\">#FF0000</color>"
                   "<color name=\"ct-special-list-trade-bg-green\">#00FF00</color>"
                   "<color name=\"ct-text-trends-red\">#FFFFFF</color><color name=\"ct-text-trends-green\">#FFFFFF</color></m>",
                   "<s/>",
                   "<m><icon name=\"ct-icon-link\"><color name=\"normal\">#0000FF</color></icon>"
                   "<icon name=\"ct-notification-success\"><color name=\"normal\">#00AA00</color></icon></m>");
        loadFontTokens(dir, "<t><font_token name=\"body\"><font_size>13</font_size><line_height>20</line_height>"
                            "</font_token><font_token name=\"headline1\"><font_size>16</font_size>"
                            "<line_height>24</line_height></font_token><font_token name=\"headline2\">"
                            "<font_size>14</font_size><line_height>20</line_height></font_token></t>");
        // Every icon is drawn 16 by 16, the ones named 28 too, so a size of 28 in a test comes
        // from the widget and not from its file.
        for (const char *name : {"icon_feedback_circle_16.svg", "icon_feedback_warning_mark.svg",
                                 "icon_feedback_check_mark.svg", "icon_loading_left_16.svg",
                                 "icon_loading_right_16.svg", "icon_loading_cap_16.svg", "icon_loading_left_28.svg",
                                 "icon_loading_right_28.svg", "icon_loading_cap_28.svg", "icon_app_logo_64.svg",
                                 "icon_close_12.svg"})
            writeFile(dir.filePath(QLatin1String(name)), plainSvg(16, 16));
        IZRConfig::init(dir.filePath(QStringLiteral("config")).toStdString());
        IZRMessageDispatch::init();
        // Moves the session on only from 0. A test that advances it further leaves the higher
        // number to the tests after it.
        if (CZRUserFeedback::sessionGeneration() == 0)
            CZRUserFeedback::advanceSession();
        // Key 90001 holds a %1 marker and reads differently in zhCn and en, which lets a test see
        // both substitution and a language switch. The zhTc pack has no such key.
        writePack("zhCn", "80021=深色\n80022=浅色\n80055=跟随系统\n90001=中文 %1\n");
        writePack("zhTc", "80021=深色\n80022=淺色\n80055=跟隨系統\n");
        writePack("en", "80021=Dark\n80022=Light\n80055=Automatic\n90001=English %1\n");
        IZRLang::init(dir.filePath(QStringLiteral("Languages")).toStdString());
        // Set for each test, because a test may end in another language.
        IZRLang::switchLanguage(kZRLangZhCn);
    }
    void TearDown() override
    {
        IZRLang::unInit();
        IZRConfig::unInit();
    }

    void writePack(const char *lang, const QByteArray &content)
    {
        writeFile(dir.filePath(QStringLiteral("Languages/%1/lang.ini").arg(QLatin1String(lang))), content);
    }

    QTemporaryDir dir;
};

} // namespace zrtest
