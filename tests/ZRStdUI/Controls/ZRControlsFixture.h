/*
 * Gives each control test a temporary folder holding its own colour, style, icon and font tables
 * plus a few SVG icons, so that expected pixels can be compared with fixed colours. SetUp fills
 * the folder before the test body runs, and the constants repeat values from those tables. A
 * colour changed in one place must be changed in the other.
 */
#pragma once

// Colours and images of the small controls' tests: every token the controls
// use resolves to a known colour, and the icons they name are plain squares
// or circles in a temporary folder.

#include "../StdUI/ZRStdUITestSupport.h"

#include <gtest/gtest.h>

namespace zrtest {

const QColor kIconH1(0x11, 0x22, 0x33);
const QColor kIconH2(0x44, 0x55, 0x66);
const QColor kTooltipFill(0x2F, 0x6B, 0xD8);
const QColor kWarn(0xE0, 0x20, 0x20);
const QColor kCard(0x30, 0x90, 0x30);
const QColor kLine(0x10, 0x10, 0x80);
// This colour and the next two are each shared by several tokens, so a matching pixel does not
// tell which token was used. For instance, #0080FF is both the highlight text and the primary
// button background.
const QColor kOn(0x00, 0x80, 0xFF);
const QColor kOff(0x80, 0x80, 0x80);
const QColor kKnob(0xFF, 0xFF, 0xFF);

// The fill goes into the attribute unescaped, so pass a plain colour such as "#000000".
inline QByteArray squareSvg(const char *fill)
{
    return QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\"><rect width=\"16\" "
                      "height=\"16\" fill=\"")
           + fill + "\"/></svg>";
}

class ControlsFixture : public ::testing::Test
{
protected:
    // A derived fixture that overrides this must call it before using the folder or tables. A
    // failed ASSERT leaves only this function, so the derived SetUp would still carry on.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        useImageFolder(dir);
        // The three tables hold plain colours, styles and per-state icon colours, in that order.
        // ct-icon-h2 and ct-tooltip-guide-fill stand in both the first and the last with equal
        // values; keep them equal, or the result would depend on which table a control reads.
        loadTables(dir,
                   "<m><color name=\"ct-text-h1\">#204060</color><color name=\"ct-text-h2\">#204060</color>"
                   "<color name=\"ct-text-h3\">#808080</color><color name=\"ct-text-disable\">#C0C0C0</color>"
                   "<color name=\"ct-text-anti\">#FFFFFF</color><color name=\"ct-text-highlight\">#0080FF</color>"
                   "<color name=\"ct-special-tooltip-tour\">#2F6BD8</color>"
                   "<color name=\"ct-tooltip-guide-fill\">#2F6BD8</color><color name=\"ct-shadow-soft\">#40000000</color>"
                   "<color name=\"ct-block-warn\">#E02020</color><color name=\"ct-block-card\">#309030</color>"
                   "<color name=\"ct-block-badge\">#E02020</color><color name=\"ct-text-reverse\">#FFFFFF</color>"
                   "<color name=\"ct-block-hover\">#EEEEEE</color><color name=\"ct-block-pressed\">#40000000</color>"
                   "<color name=\"ct-block-selected\">#DDDDFF</color><color name=\"ct-block-highlight\">#0080FF</color>"
                   "<color name=\"ct-icon-h2\">#445566</color><color name=\"ct-icon-h3\">#808080</color>"
                   "<color name=\"ct-icon-anti\">#FFFFFF</color><color name=\"ct-line\">#101080</color></m>",
                   "<s><style name=\"style_skin_stdui_btn_primary\"><item name=\"background\">#0080FF</item>"
                   "<item name=\"text\">#FFFFFF</item></style>"
                   "<style name=\"style_skin_stdui_scrollarea\"><item name=\"scrollbar_handle\">#808080</item></style>"
                   "<style name=\"style_skin_stdui_line_edit\"><item name=\"text\">#FFFFFF</item></style></s>",
                   "<m><icon name=\"ct-icon-h1\"><color name=\"normal\">#112233</color></icon>"
                   "<icon name=\"ct-icon-h2\"><color name=\"normal\">#445566</color></icon>"
                   "<icon name=\"ct-tooltip-guide-fill\"><color name=\"normal\">#2F6BD8</color></icon></m>");
        // body and headline3 have the same metrics, 13 on 20, so only headline1, 16 on 24, can be
        // told apart by size.
        loadFontTokens(dir, "<t><font_token name=\"body\"><font_size>13</font_size><line_height>20</line_height>"
                            "</font_token><font_token name=\"headline1\"><font_size>16</font_size>"
                            "<line_height>24</line_height></font_token><font_token name=\"headline3\">"
                            "<font_size>13</font_size><line_height>20</line_height></font_token></t>");
        // Every name gets the same black 16 by 16 square, whatever size its name ends in. Black is
        // none of the constants above, so an icon left untinted does not pass for a tinted one.
        for (const char *name : {"square_16.svg", "icon_tick_line_16.svg", "tooltip_function_arrow_up_15.svg",
                                 "tooltip_function_arrow_down_15.svg", "icon_avatar_default_28.svg"})
            writeFile(dir.filePath(QLatin1String(name)), squareSvg("#000000"));
    }

    // Removes the folder when the fixture is destroyed, after TearDown, so files stay readable for
    // the whole test. Derived fixtures may add their own images to it.
    QTemporaryDir dir;
};

} // namespace zrtest
