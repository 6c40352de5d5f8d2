/*
 * Checks the settings rows and preview cards by clicking at chosen points, counting signals and
 * sampling pixels. The fixture adds a plainly coloured image for each illustration and legend, so
 * one sampled pixel tells which file a card drew. The click tests separate a state set from code,
 * a click inside the widget, and a press released outside it.
 */
#include "../Feedback/ZRFeedbackFixture.h"

#include "ZRStdUI/StdUI/ZRAppearancePreviewCard.h"
#include "ZRStdUI/StdUI/ZRSettingListRow.h"
#include "ZRStdUI/StdUI/ZRSettingRow.h"
#include "ZRStdUI/StdUI/ZRTrendColorSchemeCard.h"

#include <QSignalSpy>
#include <QTest>

using namespace zrtest;

namespace {

class SettingsWidgets : public FeedbackFixture
{
protected:
    void SetUp() override
    {
        FeedbackFixture::SetUp();
        // All seven fills differ. The legends use half or three-quarter strength, such as #800000
        // and #00C000, so they cannot be mistaken for the chips, which are expected at full 255.
        const std::pair<const char *, const char *> images[] = {
            {"illus_appearance_auto_win_76x54.svg", "#FF0000"},
            {"illus_appearance_light_win_76x54.svg", "#00FF00"},
            {"illus_appearance_dark_win_76x54.svg", "#0000FF"},
            {"icon_trend_legend_r_r_32x15.svg", "#800000"},
            {"icon_trend_legend_r_g_32x15.svg", "#008000"},
            {"icon_trend_legend_f_r_32x15.svg", "#C00000"},
            {"icon_trend_legend_f_g_32x15.svg", "#00C000"},
        };
        for (const auto &[name, fill] : images)
            writeFile(dir.filePath(QLatin1String(name)),
                      QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\"><rect "
                                 "width=\"16\" height=\"16\" fill=\"")
                          + fill + "\"/></svg>");
    }
};

} // namespace

TEST_F(SettingsWidgets, ListRowTogglesOnClicksOnly)
{
    ZRSettingListRow row(ZRSettingListRow::kCheck);
    row.setLabelText(QStringLiteral("Confirm orders"));
    row.resize(300, 36);
    row.show();
    QSignalSpy toggled(&row, &ZRSettingListRow::toggled);
    // Setting the state from code changes it silently; only the user's click below emits the
    // signal, and it carries the new value, false.
    row.setChecked(true);
    EXPECT_TRUE(row.isChecked());
    EXPECT_EQ(toggled.count(), 0);

    QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(150, 18)); // on the label
    ASSERT_EQ(toggled.count(), 1);
    EXPECT_FALSE(toggled[0][0].toBool());
    QTest::mousePress(&row, Qt::LeftButton, {}, QPoint(150, 18));
    // The row is 300 wide, so a release at x = 400 lies outside and cancels the click.
    QTest::mouseRelease(&row, Qt::LeftButton, {}, QPoint(400, 18));
    EXPECT_EQ(toggled.count(), 1);
    EXPECT_EQ(row.height(), 36);
}

TEST_F(SettingsWidgets, SettingRowSlotAndHints)
{
    // The slot is 24 high, less than either hint, so 32 and 38 come from the variant and not from
    // the slot.
    for (auto [variant, hint] : {std::pair{ZRSettingRow::kInput, 32}, {ZRSettingRow::kSwitch, 38}}) {
        ZRSettingRow row(variant);
        row.setLabelText(QStringLiteral("Price flash"));
        auto *slot = new QWidget;
        slot->setFixedSize(40, 24);
        row.setSlotWidget(slot);
        EXPECT_EQ(row.sizeHint().height(), hint) << int(variant);
        EXPECT_EQ(slot->parentWidget(), &row);

        row.resize(400, hint);
        row.show();
        QSignalSpy clicked(&row, &ZRSettingRow::clicked);
        QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(100, hint / 2));
        EXPECT_EQ(clicked.count(), 0); // not clickable
        row.setRowClickable(true);
        // The event is sent to the row itself at the slot's position, so the row has to recognise
        // that the point belongs to the slot and stay quiet.
        QTest::mouseClick(&row, Qt::LeftButton, {}, slot->geometry().center());
        EXPECT_EQ(clicked.count(), 0);
        QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(100, hint / 2));
        EXPECT_EQ(clicked.count(), 1);

        row.setSlotWidget(slot); // the same: nothing
        EXPECT_EQ(row.slotWidget(), slot);
        // Clearing the slot hands the widget back with no parent instead of deleting it, so the
        // caller must delete it.
        row.setSlotWidget(nullptr);
        EXPECT_EQ(row.slotWidget(), nullptr);
        EXPECT_EQ(slot->parentWidget(), nullptr);
        delete slot;
    }
}

TEST_F(SettingsWidgets, AppearanceCards)
{
    struct Case
    {
        int value;
        QColor thumb;
        // The last case passes 3, a value past the three appearances, and expects the same picture
        // as 0.
        const char *name;
    } cases[] = {{0, QColor(255, 0, 0), "跟随系统"},
                 {1, QColor(0, 255, 0), "浅色"},
                 {2, QColor(0, 0, 255), "深色"},
                 {3, QColor(255, 0, 0), "跟随系统"}};
    for (const Case &c : cases) {
        ZRAppearancePreviewCard card(ZRAppearancePreviewCard::EnAppearance(c.value));
        EXPECT_EQ(card.size(), QSize(100, 86));
        const QImage image = grab(card);
        EXPECT_TRUE(near(image.pixel(50, 32), c.thumb)) << c.value;
        EXPECT_TRUE(near(image.pixel(50, 1), QColor(0, 0, 0, 0))) << c.value; // no ring unless selected
    }

    ZRAppearancePreviewCard card(ZRAppearancePreviewCard::kDark);
    card.setSelected(true);
    QImage image = grab(card);
    // The dark card's thumbnail is blue, so red at the top edge can only be the selection ring.
    // The tolerance of 40 allows for smoothing.
    EXPECT_TRUE(near(image.pixel(50, 1), QColor(255, 0, 0), 40));
    card.show();
    QSignalSpy activated(&card, &ZRAppearancePreviewCard::activated);
    // Clicking a card that is already selected still reports its value and does not deselect it.
    QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(50, 40));
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated[0][0].value<ZRAppearancePreviewCard::EnAppearance>(), ZRAppearancePreviewCard::kDark);
    EXPECT_TRUE(card.isSelected());
    QTest::mousePress(&card, Qt::LeftButton, {}, QPoint(50, 40));
    QTest::mouseRelease(&card, Qt::LeftButton, {}, QPoint(150, 40));
    EXPECT_EQ(activated.count(), 1);

    // The name follows the language without a new card.
    const QImage chinese = grab(card).copy(0, 70, 100, 16);
    IZRLang::switchLanguage(kZRLangEn);
    card.repaint();
    EXPECT_NE(grab(card).copy(0, 70, 100, 16), chinese);
}

TEST_F(SettingsWidgets, SchemeCardsSwapLegendsAndChips)
{
    struct Case
    {
        // The scheme swaps both the legend file and the chip colour. With red up, rising is
        // #800000 beside red and falling is #00C000 beside green; with green up, the hues trade
        // places while the shades still tell rising from falling.
        EnZRTrendColorScheme scheme;
        QColor risingLegend, risingChip, fallingLegend, fallingChip;
    } cases[] = {
        {kZRSchemeRedUp, QColor(0x80, 0, 0), QColor(255, 0, 0), QColor(0, 0xC0, 0), QColor(0, 255, 0)},
        {kZRSchemeGreenUp, QColor(0, 0x80, 0), QColor(0, 255, 0), QColor(0xC0, 0, 0), QColor(255, 0, 0)},
    };
    for (const Case &c : cases) {
        ZRTrendColorSchemeCard card(c.scheme);
        EXPECT_EQ(card.size(), QSize(100, 54));
        const QImage image = grab(card);
        // The two rows start at y = 9 and y = 30, and the legends at x = 9. Adding (16, 7) hits
        // the middle of a 32 by 15 legend, and adding 37 to x lands past it, on the chip.
        EXPECT_TRUE(near(image.pixel(9 + 16, 9 + 7), c.risingLegend)) << int(c.scheme);
        EXPECT_TRUE(near(image.pixel(9 + 37, 9 + 7), c.risingChip)) << int(c.scheme);
        EXPECT_TRUE(near(image.pixel(9 + 16, 30 + 7), c.fallingLegend)) << int(c.scheme);
        EXPECT_TRUE(near(image.pixel(9 + 37, 30 + 7), c.fallingChip)) << int(c.scheme);

        card.setSelected(true);
        card.show();
        QSignalSpy activated(&card, &ZRTrendColorSchemeCard::activated);
        // The card is already selected, yet both clicks must emit, so a repeated choice is
        // reported and not filtered here.
        QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(50, 27));
        QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(50, 27));
        ASSERT_EQ(activated.count(), 2);
        EXPECT_EQ(activated[0][0].value<EnZRTrendColorScheme>(), c.scheme);
    }
}
