/*
 * Gives order tests a small world of their own: two XML tables map colour tokens to fixed values,
 * and the QColor constants repeat some of those values so that a grabbed pixel can be compared
 * with them. OrderFixture loads the tables, starts configuration, messages and language in that
 * order, and takes these services down in reverse. A change announced by a message is seen only
 * after the event loop has run, so the fixture drains posted events after each scheme switch. The
 * free helpers cover what plain event processing leaves out, such as deferred deletes and a mouse
 * release without a press.
 */
#pragma once

// The order ticket's tests: every colour token the form, its controls and
// the confirmation paint with resolves to a known colour; icons are the
// client's own; texts come from the build's language packs (English) and are
// compared by id; settings and the message bus are fresh for every test.

#include "../../ZRStdUI/StdUI/ZRStdUITestSupport.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRCore/Config/IZRConfig.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/Theme/ZRTrendColor.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPointer>

#include <gtest/gtest.h>

namespace zrtest {

// Each constant equals one entry of orderColors: kRedBlock is the #E02020 of ct-block-trends-red,
// kConfirmFill the #101010 of ct-block-reverse. Change both sides together, or the pixel checks
// compare against a colour that is not painted.
const QColor kRedBlock(0xE0, 0x20, 0x20);
const QColor kGreenBlock(0x20, 0xA0, 0x40);
const QColor kDisabledText(0xC0, 0xC0, 0xC0);
const QColor kSurface(0xF8, 0xF8, 0xF8);
const QColor kCardBlock(0xEE, 0xEE, 0xF4);
const QColor kGoldLight(0xFF, 0xE8, 0xB0);
const QColor kRedStrip(0xFF, 0xD0, 0xD0);
const QColor kGreenStrip(0xD0, 0xFF, 0xD8);
const QColor kConfirmFill(0x10, 0x10, 0x10);
const QColor kSubmittingFill(0xE0, 0xE0, 0xE0);

// The block, text and gradient tones of a trend differ on purpose of comparison: red is #E02020,
// #C01818 and #FFD0D0, so a pixel tells which of the three tokens painted it.
inline QByteArray orderColors()
{
    return "<m><color name=\"ct-block-trends-red\">#E02020</color><color name=\"ct-block-trends-green\">#20A040</color>"
           "<color name=\"ct-text-trends-red\">#C01818</color><color name=\"ct-text-trends-green\">#108030</color>"
           "<color name=\"ct-gradient-trends-red20\">#FFD0D0</color>"
           "<color name=\"ct-gradient-trends-green20\">#D0FFD8</color>"
           "<color name=\"ct-text-disable\">#C0C0C0</color><color name=\"ct-text-anti\">#FFFFFF</color>"
           "<color name=\"ct-text-h1\">#204060</color><color name=\"ct-text-h2\">#405060</color>"
           "<color name=\"ct-text-h3\">#808080</color><color name=\"ct-text-highlight\">#2060E0</color>"
           "<color name=\"ct-block-gold-light\">#FFE8B0</color><color name=\"ct-text-gold\">#A06000</color>"
           "<color name=\"ct-block-prominent\">#F8F8F8</color><color name=\"ct-block-card\">#EEEEF4</color>"
           "<color name=\"ct-line-input\">#9090A0</color><color name=\"ct-line-input-disabled\">#B0B0B0</color>"
           "<color name=\"ct-special-input-disabled-fill\">#E8E8E8</color>"
           "<color name=\"ct-line-separator\">#101080</color><color name=\"ct-line-modules\">#D8D8D8</color>"
           "<color name=\"ct-block-tertiary\">#E0E0E0</color><color name=\"ct-block-reverse\">#101010</color>"
           "<color name=\"ct-special-neutral-btn-text\">#FFFFFF</color></m>";
}

// Icon colours sit in a table of their own and differ from the block colours: the red icon is
// #F03030 and the red block #E02020, so a pixel also tells which table was used.
inline QByteArray orderSvgColors()
{
    QByteArray xml = "<m>";
    // std::pair deduces const char * for both halves, so literals of different lengths share one
    // type, which the braced list needs.
    for (const auto &[token, color] :
         {std::pair{"ct-icon-trends-red", "#F03030"}, std::pair{"ct-icon-trends-green", "#30C050"},
          std::pair{"ct-icon-block-card", "#D0D0D8"}, std::pair{"ct-icon-h1", "#112233"},
          std::pair{"ct-icon-h3", "#808080"}, std::pair{"ct-icon-disable", "#C8C8C8"},
          std::pair{"ct-icon-account", "#2060E0"}, std::pair{"ct-icon-highlight", "#2060E0"}})
        xml += QByteArray("<icon name=\"") + token + "\"><color name=\"normal\">" + color + "</color></icon>";
    return xml + "</m>";
}

// Runs the posted messages and events (message 10 and 14 arrive this way).
inline void drainPosted()
{
    // A handler may post further work, so one pass may not be enough. The passes do not wait: a
    // timer that is not yet due stays pending.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Deferred deletes run only when the event loop is asked for them.
template<typename T>
bool waitDeletedLater(const QPointer<T> &object)
{
    // QPointer turns null when its object is destroyed, so the result is true only once the delete
    // has really run.
    return waitFor([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return object.isNull();
    });
}

// The event goes straight to the widget, with no press before it, so the point may lie outside the
// widget's rectangle. The held buttons are NoButton because a released button no longer counts as
// held.
inline void sendMouseRelease(QWidget *w, const QPointF &at, Qt::MouseButton button = Qt::LeftButton)
{
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), button, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &release);
}

// Counts the events of one type that reach an object.
class EventCounter : public QObject
{
public:
    // The filter counts from construction on. Drain pending events first, or those left over from
    // showing the widget are counted too.
    EventCounter(QObject *watched, QEvent::Type type)
        : m_type(type)
    {
        watched->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == m_type)
            ++count;
        // Returning false passes the event on, so counting does not change how the watched object
        // behaves.
        return false;
    }

private:
    QEvent::Type m_type;
};

class OrderFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ZRUiResUrlTranslator::instance().setImageTemplate(QStringLiteral(ZR_TEST_SOURCE_DIR)
                                                          + QStringLiteral("/../resources/skins/common/image/%1"));
        // The tables are in place before a test builds its first widget; the middle table is left
        // empty.
        loadTables(dir, orderColors(), "<s/>", orderSvgColors());
        loadFontTokens(dir, "<t><font_token name=\"body\"><font_size>13</font_size><line_height>20</line_height>"
                            "</font_token><font_token name=\"headline1\"><font_size>16</font_size>"
                            "<line_height>24</line_height></font_token><font_token name=\"headline2\">"
                            "<font_size>14</font_size><line_height>22</line_height></font_token></t>");
        // Settings live in this test's temporary folder, so a preference stored by one test is not
        // there for the next.
        IZRConfig::init(dir.filePath(QStringLiteral("config")).toStdString());
        // The dispatcher starts before the language and scheme switches below, because a scheme
        // switch is announced through it.
        IZRMessageDispatch::init();
        IZRLang::init(std::string(ZR_BIN_DIR) + "/Languages");
        IZRLang::switchLanguage(kZRLangEn);
        // The scheme is static state that outlives a test, so it is set here and put back in
        // TearDown. Tests may count on red for up, and so on a red buy side, at their start.
        ZRTrendColor::switchScheme(kZRSchemeRedUp);
        drainPosted();
    }

    void TearDown() override
    {
        // The scheme goes back while the dispatcher still runs, and the drain delivers the message
        // before the services end.
        ZRTrendColor::switchScheme(kZRSchemeRedUp);
        drainPosted();
        IZRLang::unInit();
        IZRMessageDispatch::unInit();
        IZRConfig::unInit();
    }

    // Switches the trend scheme and lets message 10 arrive.
    static void switchScheme(EnZRTrendColorScheme scheme)
    {
        ZRTrendColor::switchScheme(scheme);
        drainPosted();
    }

    // A member outlives TearDown, so the folder still exists when the configuration shuts down.
    QTemporaryDir dir;
};

} // namespace zrtest
