/*
 * Gives the window-chrome tests a known theme and ways to drive widgets by hand. The fixture
 * writes colour, icon and font tables and plain square icons into a temporary folder before each
 * test, so a sampled pixel can be compared with the constants here. The free functions send mouse
 * events, wait for deferred deletion and read a modal menu from a timer that fires while the menu
 * blocks its caller. Tests that switch the theme have to load the tables again from the fixture's
 * folder.
 */
#pragma once

// Colours, icons and helpers of the window-chrome tests: every token they
// use resolves to a distinct known colour.

#include "../StdUI/ZRStdUITestSupport.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace zrtest {

// These values repeat the hex strings in chromeColors by hand, for example #102030 under
// ct-block-card here. Change both together, or tests compare against a colour the theme no longer
// gives.
const QColor kBarBg(0x10, 0x20, 0x30);
const QColor kText(0x80, 0x80, 0x80);
const QColor kActiveText(0xF0, 0xF0, 0xF0);
const QColor kHoverBg(0x30, 0x50, 0xA0);
const QColor kIndicator(0xFF, 0x40, 0x00);
const QColor kCustom(0x00, 0xC0, 0xC0);
const QColor kBlockHover(0x50, 0x50, 0x50);
const QColor kNavSelected(0xA0, 0xE0, 0xA0);
const QColor kTitleBg(0x20, 0x40, 0x80);
const QColor kDrawerBg(0xE0, 0xC0, 0xA0);
const QColor kMask(0x40, 0x00, 0x00);
const QColor kPage(0x10, 0x10, 0x10);
const QColor kFrame(0xEA, 0xEA, 0xEA);

inline QByteArray chromeColors()
{
    return "<m><color name=\"ct-block-card\">#102030</color><color name=\"ct-text-h3\">#808080</color>"
           "<color name=\"ct-text-h1\">#F0F0F0</color><color name=\"ct-text-h2\">#C0C0C0</color>"
           "<color name=\"ct-block-selected\">#3050A0</color><color name=\"ct-block-highlight\">#FF4000</color>"
           "<color name=\"ct-custom\">#00C0C0</color><color name=\"ct-block-hover\">#505050</color>"
           "<color name=\"ct-special-btn-neutral-hover\">#A0E0A0</color>"
           "<color name=\"ct-line-card-edge\">#000000</color><color name=\"ct-block-qmainwindow\">#FFFFFF</color>"
           "<color name=\"ct-block-titlebar\">#204080</color><color name=\"ct-special-drawer-bg\">#E0C0A0</color>"
           "<color name=\"ct-block-mask\">#400000</color><color name=\"ct-block-page\">#101010</color>"
           "<color name=\"ct-block-frame\">#EAEAEA</color><color name=\"ct-icon-h1\">#112233</color>"
           "<color name=\"ct-icon-h2\">#445566</color><color name=\"ct-icon-h3\">#778899</color></m>";
}

// The rectangle is as large as the picture, so the icon has no transparent edge and any pixel
// inside it shows the fill.
inline QByteArray squareSvg(int side, const char *fill = "#000000")
{
    const QByteArray n = QByteArray::number(side);
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + n + "\" height=\"" + n + "\"><rect width=\"" + n
           + "\" height=\"" + n + "\" fill=\"" + fill + "\"/></svg>";
}

class ChromeFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so no test works on tables that
        // could not be written.
        ASSERT_TRUE(dir.isValid());
        useImageFolder(dir);
        loadTables(dir, chromeColors(), "<s/>",
                   "<m><icon name=\"ct-icon-h1\"><color name=\"normal\">#112233</color></icon>"
                   "<icon name=\"ct-icon-h2\"><color name=\"normal\">#445566</color></icon>"
                   "<icon name=\"ct-icon-h3\"><color name=\"normal\">#778899</color></icon></m>");
        // The list holds both body and Body, so a lookup resolves with either spelling.
        loadFontTokens(dir, "<t><font_token name=\"body\"><font_size>13</font_size><line_height>20</line_height>"
                            "</font_token><font_token name=\"Body\"><font_size>13</font_size><line_height>20"
                            "</line_height></font_token><font_token name=\"headline2\"><font_size>14</font_size>"
                            "<line_height>22</line_height></font_token><font_token name=\"headline3\">"
                            "<font_size>13</font_size><line_height>20</line_height></font_token>"
                            "<font_token name=\"caption3\"><font_size>10</font_size><line_height>14</line_height>"
                            "</font_token></t>");
        // Every file gets a 16 px square whatever size its name ends in, so icon_close_12.svg is
        // 16 px as well.
        for (const char *name : {"icon_close_12.svg", "icon_add_16.svg", "icon_tab_20.svg", "icon_nav_20.svg",
                                 "icon_nav_active_20.svg", "btn_flyouts_close_16.svg", "icon_sidebar_toggle_16.svg",
                                 "icon_email_16.svg", "btn_win_min_16.svg", "btn_win_max_16.svg",
                                 "btn_win_restore_16.svg", "btn_win_close_16.svg", "illus_logo_mark_16.svg"})
            writeFile(dir.filePath(QLatin1String(name)), squareSvg(16));
    }

    // Removes its folder when destroyed. As a member it outlives the test body, which may load
    // tables from it again.
    QTemporaryDir dir;
};

// Delivers a mouse event straight to the widget, through the application's
// filters.
inline void sendMouse(QWidget *w, QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::LeftButton,
                      Qt::MouseButtons buttons = Qt::NoButton)
{
    // Qt lists the pressed button among the held ones for a press or double click, but not for a
    // release, so it is added just for those two.
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
        buttons |= button;
    QMouseEvent event(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// Waits until the guarded object is gone; deleteLater is served between polls.
template<typename T>
bool waitDeleted(const QPointer<T> &object)
{
    return waitFor([&] {
        // Deferred deletions are not served by ordinary event processing at the level where they
        // were posted; naming their event type sends them regardless.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return object.isNull();
    });
}

// Copies of what the menu showed, so the result stays valid after the menu and its actions are
// destroyed.
struct MenuEntry
{
    QString text;
    bool enabled = false;
    bool separator = false;
};

// Calls open, which runs a menu modally; reads the menu's entries, triggers
// the one titled choose (when given) and closes it.
inline QList<MenuEntry> runMenu(const std::function<void()> &open, const QString &choose = QString())
{
    QList<MenuEntry> entries;
    bool seen = false;
    QTimer poll;
    poll.setInterval(10);
    // A modal menu keeps open from returning, so the reading is done by this timer inside the
    // menu's own event loop. Until a popup is active, the callback returns and tries again 10 ms
    // later.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        // Stopped first, so that a nested event loop started by the chosen action cannot read the
        // menu a second time.
        poll.stop();
        seen = true;
        QAction *chosen = nullptr;
        for (QAction *a : menu->actions()) {
            entries.append({a->text(), a->isEnabled(), a->isSeparator()});
            if (!choose.isEmpty() && a->text() == choose)
                chosen = a;
        }
        // Closed before the action is triggered, so whatever the action opens does not meet this
        // menu still on screen.
        menu->close();
        if (chosen)
            chosen->trigger();
    });
    poll.start();
    open();
    // Tells a menu without entries from one that never opened; both return an empty list.
    EXPECT_TRUE(seen) << "no menu opened";
    return entries;
}

} // namespace zrtest
