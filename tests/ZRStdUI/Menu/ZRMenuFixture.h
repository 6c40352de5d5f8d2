/*
 * Gives the menu tests fixed colours, fonts and images and a way to drive popups without a real
 * mouse or keyboard. The fixture writes its data into a temporary folder before a test body runs,
 * the helpers build items and send synthetic events straight to a widget, and the peer struct
 * reads back what the popup made of them. Events are delivered synchronously, so a test can check
 * the result on its next line.
 */
#pragma once

// Colours, fonts and images of the menu tests, and friends that read the
// menus' private state.

#include "../StdUI/ZRStdUITestSupport.h"

#include "ZRStdUI/StdUI/Menu/ZRMenuPopup.h"
#include "ZRStdUI/StdUI/Menu/ZRMenuRow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

// The pointers and the item list reference lead into the popup itself, so use them only while it
// lives. row() needs an index from 0 to rowCount() - 1.
struct ZRMenuPopupPeer
{
    static ZRMenuPopup *sub(const ZRMenuPopup &p) { return p.m_sub; }
    static ZRMenuRow *row(const ZRMenuPopup &p, int i) { return p.m_rows.at(i); }
    static int rowCount(const ZRMenuPopup &p) { return int(p.m_rows.size()); }
    static int currentRow(const ZRMenuPopup &p) { return p.m_currentRow; }
    static int openRow(const ZRMenuPopup &p) { return p.m_openRow; }
    static int scrollOffset(const ZRMenuPopup &p) { return p.m_scrollOffset; }
    static int thumbHeight(const ZRMenuPopup &p) { return p.scrollIndicatorThumbHeight(); }
    static int thumbTop(const ZRMenuPopup &p) { return p.scrollIndicatorThumbTop(); }
    static QRect thumbTrack(const ZRMenuPopup &p) { return p.scrollIndicatorTrack(); }
    static QRect panelGlobalRect(const ZRMenuPopup &p) { return p.panelGlobalRect(); }
    static const QList<ZRMenuPopup::Item> &items(const ZRMenuPopup &p) { return p.m_items; }
};

namespace zrtest {

// These repeat ct-block-card, ct-block-prominent and ct-block-selected from the table loaded in
// SetUp. Change both places together, or pixel comparisons fail.
const QColor kPanel(0xFA, 0xFA, 0xFA);
const QColor kProminent(0xFF, 0x00, 0xFF);
const QColor kSelected(0x00, 0xFF, 0x00);

inline QByteArray menuSquareSvg()
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\"><rect width=\"16\" height=\"16\" "
           "fill=\"#000000\"/></svg>";
}

class MenuFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here leaves SetUp at once, and GoogleTest then skips the test body.
        ASSERT_TRUE(dir.isValid());
        useImageFolder(dir);
        loadTables(dir,
                   "<m><color name=\"ct-text-h1\">#204060</color><color name=\"ct-text-h2\">#405060</color>"
                   "<color name=\"ct-text-h3\">#808080</color><color name=\"ct-text-disable\">#C0C0C0</color>"
                   "<color name=\"ct-block-prominent\">#FF00FF</color><color name=\"ct-line-list\">#101080</color>"
                   "<color name=\"ct-line-menu\">#101080</color>"
                   "<color name=\"ct-block-selected\">#00FF00</color><color name=\"ct-block-card\">#FAFAFA</color>"
                   "<color name=\"ct-line-separator\">#101080</color><color name=\"ct-block-hover\">#EEEEEE</color>"
                   "<color name=\"ct-special-scrollbar\">#808080</color><color name=\"ct-shadow-soft\">#40000000</color>"
                   "<color name=\"ct-icon-h1\">#112233</color><color name=\"ct-icon-h2\">#445566</color>"
                   "<color name=\"ct-icon-h3\">#808080</color></m>",
                   "<s/>",
                   "<m><icon name=\"ct-icon-h1\"><color name=\"normal\">#112233</color></icon>"
                   "<icon name=\"ct-icon-h2\"><color name=\"normal\">#445566</color></icon>"
                   "<icon name=\"ct-icon-h3\"><color name=\"normal\">#808080</color></icon></m>");
        loadFontTokens(dir, "<t><font_token name=\"body\"><font_size>13</font_size><line_height>20</line_height>"
                            "</font_token><font_token name=\"headline2\"><font_size>14</font_size>"
                            "<line_height>22</line_height></font_token><font_token name=\"ns-caption1\">"
                            "<font_size>12</font_size><line_height>18</line_height></font_token></t>");
        for (const char *name :
             {"square_16.svg", "icon_tick_line_16.svg", "icon_arrow_right_8.svg", "icon_arrow_down_12.svg",
              "icon_arrow_down_f_8.svg", "btn_checkbox_unselected_16.svg", "btn_checkbox_selected_16.svg",
              "btn_checkbox_partial_16.svg", "btn_checkbox_unselected_filled_16.svg"})
            writeFile(dir.filePath(QLatin1String(name)), menuSquareSvg());
    }
    void TearDown() override
    {
        // Popups left open by a failed check must not steer the next test.
        while (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    }

    QTemporaryDir dir;
};

inline ZRMenuPopup::Item item(const QString &text, const QVariant &data = {}, bool enabled = true)
{
    ZRMenuPopup::Item it;
    it.text = text;
    // Without data an item carries its own text: item("Recent") reports "Recent" when chosen.
    // item("a", 0) keeps 0, since a QVariant holding zero is still valid.
    it.data = data.isValid() ? data : QVariant(text);
    it.enabled = enabled;
    return it;
}

inline void sendKey(QWidget &w, int key)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&w, &event);
}

// "held" is the button state after the event and "button" the one that caused it. A left press
// therefore has Qt::LeftButton in both, its release only in "button", and a plain move in neither.
inline void sendMouse(QWidget &w, QEvent::Type type, QPoint local, Qt::MouseButtons held = Qt::NoButton,
                      Qt::MouseButton button = Qt::NoButton)
{
    QMouseEvent event(type, QPointF(local), w.mapToGlobal(QPointF(local)), button, held, Qt::NoModifier);
    QApplication::sendEvent(&w, &event);
}

// The widget must survive the press, since the release goes to the same reference.
inline void click(QWidget &w, QPoint local)
{
    sendMouse(w, QEvent::MouseButtonPress, local, Qt::LeftButton, Qt::LeftButton);
    sendMouse(w, QEvent::MouseButtonRelease, local, Qt::NoButton, Qt::LeftButton);
}

} // namespace zrtest
