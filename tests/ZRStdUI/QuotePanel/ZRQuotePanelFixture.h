/*
 * Writes small colour, icon and font tables into a temporary folder and loads them before each
 * test, so that painted pixels can be compared with known values. The constants are the test's
 * side of the colour table, and the fixture's SetUp loads the other side.
 */
#pragma once

// Colours, fonts and icons of the quote-panel controls' tests: every token
// they use resolves to a distinct known colour.

#include "../StdUI/ZRStdUITestSupport.h"

#include <gtest/gtest.h>

namespace zrtest {

// These constants repeat values of the table below and must change with it: 0xC0, 0x10, 0x10 is
// the #C01010 of ct-market-sh-bg, and kCardBg is the #20A060 of ct-block-primary.
const QColor kShBg(0xC0, 0x10, 0x10);
const QColor kShText(0xFF, 0xFF, 0x00);
const QColor kUnknownBg(0x70, 0x70, 0x70);
const QColor kHkBg(0x10, 0x40, 0xC0);
const QColor kOrange(0xFF, 0x80, 0x00);
const QColor kOrangeText(0x40, 0x20, 0x00);
const QColor kPage(0xFA, 0xFA, 0xFA);
const QColor kCardBg(0x20, 0xA0, 0x60);
const QColor kCustomBg(0x90, 0x30, 0xB0);

// The adjacent literals join into one XML text without line breaks. A token added to a control
// under test needs an entry here too.
inline QByteArray quotePanelColors()
{
    return "<m><color name=\"ct-text-h1\">#204060</color><color name=\"ct-text-h2\">#204060</color>"
           "<color name=\"ct-text-h3\">#808080</color><color name=\"ct-text-disable\">#C0C0C0</color>"
           "<color name=\"ct-text-anti\">#FFFFFF</color>"
           "<color name=\"ct-market-sh-bg\">#C01010</color><color name=\"ct-market-sh-text\">#FFFF00</color>"
           "<color name=\"ct-market-hk-bg\">#1040C0</color><color name=\"ct-market-hk-text\">#FFFFFF</color>"
           "<color name=\"ct-market-unknown-bg\">#707070</color>"
           "<color name=\"ct-market-unknown-text\">#000000</color>"
           "<color name=\"ct-bulletin-orange\">#FF8000</color><color name=\"ct-bulletin-orange-text\">#402000</color>"
           "<color name=\"ct-special-tooltip-tour\">#2F6BD8</color>"
           "<color name=\"ct-block-page\">#FAFAFA</color><color name=\"ct-block-hover\">#EEEEEE</color>"
           "<color name=\"ct-block-selected\">#DDDDFF</color><color name=\"ct-block-reverse\">#000000</color>"
           "<color name=\"ct-block-tertiary\">#E0E0E0</color><color name=\"ct-block-primary\">#20A060</color>"
           "<color name=\"ct-custom-bg\">#9030B0</color><color name=\"ct-line-separator\">#101080</color>"
           "<color name=\"ct-line-card-edge\">#000000</color><color name=\"ct-icon-h1\">#112233</color>"
           "<color name=\"ct-icon-h2\">#445566</color></m>";
}

class QuotePanelFixture : public ::testing::Test
{
protected:
    // The folder is checked first, since all later steps work in it. The icon table repeats the
    // values of ct-icon-h1 and ct-icon-h2 from the colour table, so both lookups agree.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        useImageFolder(dir);
        loadTables(dir, quotePanelColors(), "<s/>",
                   "<m><icon name=\"ct-icon-h1\"><color name=\"normal\">#112233</color></icon>"
                   "<icon name=\"ct-icon-h2\"><color name=\"normal\">#445566</color></icon></m>");
        // Both "body" and "Body" are listed, with the same 13 and 20, so either spelling finds its
        // font.
        loadFontTokens(dir, "<t><font_token name=\"body\"><font_size>13</font_size><line_height>20</line_height>"
                            "</font_token><font_token name=\"Body\"><font_size>13</font_size><line_height>20"
                            "</line_height></font_token><font_token name=\"headline1\"><font_size>16</font_size>"
                            "<line_height>24</line_height></font_token><font_token name=\"headline2\">"
                            "<font_size>14</font_size><line_height>22</line_height></font_token>"
                            "<font_token name=\"caption2\"><font_size>8</font_size><line_height>11</line_height>"
                            "</font_token></t>");
    }

    // Lives as long as the fixture and removes its files when destroyed, so the tables stay on
    // disk for the whole test.
    QTemporaryDir dir;
};

} // namespace zrtest
