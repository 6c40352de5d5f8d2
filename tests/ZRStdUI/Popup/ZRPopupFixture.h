/*
 * Gives each popup test its own small environment and the helpers to drive widgets in it. SetUp
 * fills a temporary folder with tables and icons first, then starts the settings, the message bus
 * and the language packs; TearDown stops those three in reverse order. The helpers feed events
 * straight to widgets and poll for results, so a test needs no real mouse.
 */
#pragma once

// Popups' tests: known colours, font tokens and plain square icons, the
// message bus, the settings and the language packs of the build.

#include "../StdUI/ZRStdUITestSupport.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRCore/Config/IZRConfig.h"
#include "ZRCore/Message/IZRMessageDispatch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMouseEvent>
#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace zrtest {

inline QByteArray squareIcon()
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\"><rect width=\"16\" height=\"16\" "
           "fill=\"#000000\"/></svg>";
}

// Deferred deletes run only when the event loop is asked for them.
inline bool waitDeleted(const QPointer<QObject> &object)
{
    // Polling rather than one call, because the deleteLater request may itself be posted only
    // while events are being processed.
    return waitFor([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return object.isNull();
    });
}

// A left-button press, a move by delta and a release, delivered to w at local point p.
inline void drag(QWidget *w, const QPoint &p, const QPoint &delta)
{
    const QPointF local(p);
    // Taken once, before the press. If the move shifts the window, mapping p again for the release
    // would count the shift twice.
    const QPointF global(w->mapToGlobal(p));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    // A move has no button of its own, so button() is NoButton while buttons() still reports the
    // left one as held, which is how a handler recognises a drag.
    QMouseEvent move(QEvent::MouseMove, local + delta, global + delta, Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, local + delta, global + delta, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(w, &release);
}

class PopupFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body, which would otherwise run
        // without its tables.
        ASSERT_TRUE(dir.isValid());
        useImageFolder(dir);
        loadTables(dir,
                   "<m><color name=\"ct-text-h1\">#204060</color><color name=\"ct-text-h2\">#204060</color>"
                   "<color name=\"ct-block-prominent\">#F0F0F0</color><color name=\"ct-block-primary\">#E0E0E0</color>"
                   "<color name=\"ct-line-separator\">#101080</color><color name=\"ct-icon-anti\">#FFFFFF</color>"
                   "<color name=\"ct-special-neutral-btn-bg\">#202020</color></m>",
                   "<s/>", "<m><icon name=\"ct-icon-h1\"><color name=\"normal\">#112233</color></icon></m>");
        loadFontTokens(dir, "<t><font_token name=\"body\"><font_size>13</font_size><line_height>20</line_height>"
                            "</font_token><font_token name=\"headline2\"><font_size>14</font_size>"
                            "<line_height>22</line_height></font_token></t>");
        for (const char *name :
             {"btn_flyouts_close_16.svg", "icon_page_back_24.svg", "icon_close_12.svg", "icon_notice_close_12.svg",
              "icon_notification_question_24.svg", "icon_notification_warn_24.svg",
              "icon_notification_important_18.svg", "icon_notification_success_24.svg",
              "icon_notification_update_24.svg", "btn_win_close_16.svg", "btn_win_min_16.svg", "btn_win_max_16.svg",
              "btn_win_restore_16.svg"})
            writeFile(dir.filePath(QLatin1String(name)), squareIcon());
        IZRConfig::init(dir.filePath(QStringLiteral("config")).toStdString());
        IZRMessageDispatch::init();
        IZRLang::init(std::string(ZR_BIN_DIR) + "/Languages");
        // Some tests compare Chinese tooltips literally and others switch to English, so the
        // starting language is set explicitly for each test.
        IZRLang::switchLanguage(kZRLangZhCn);
    }
    void TearDown() override
    {
        IZRLang::unInit();
        IZRMessageDispatch::unInit();
        IZRConfig::unInit();
    }

    QTemporaryDir dir;
};

} // namespace zrtest
