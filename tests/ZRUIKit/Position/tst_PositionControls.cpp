/*
 * Exercises the position search box and filter trigger as standalone widgets, comparing their
 * signals, child geometry, colours and painted pixels with fixed values. Input arrives through
 * QTest and the zrtest helpers, while QSignalSpy counts what each widget reports. No test calls
 * show(), so the layout checks send the resize event themselves.
 */
#include "../../ZRStdUI/Menu/ZRMenuFixture.h"

#include "ZRStdUI/StdUI/ZRLineEdit.h"
#include "ZRStdUI/StdUI/ZRSvgWidget.h"
#include "ZRUIKit/Position/ZRPositionFilterTrigger.h"
#include "ZRUIKit/Position/ZRPositionSearchBox.h"
#include "ZRUIKit/Support/ZRFixedTokenColours.h"

#include <QFontMetricsF>
#include <QSignalSpy>

#include <cmath>

TEST(PositionSearchBox, OnlyTheUsersEditsAreReported)
{
    ZRPositionSearchBox box;
    // The spy connects before the first setText, so a signal caused by setting text from code
    // would show up in the count of 0.
    QSignalSpy changed(&box, &ZRPositionSearchBox::textChanged);
    box.setText(QStringLiteral("00700"));
    box.setText(QStringLiteral("00700"));
    EXPECT_EQ(box.text(), QStringLiteral("00700"));
    EXPECT_EQ(changed.count(), 0);

    // The key lands after the preset text, giving "007001". The count is asserted because at(0) on
    // an empty spy would be out of range.
    QTest::keyClicks(box.edit(), QStringLiteral("1"));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toString(), QStringLiteral("007001"));
    QTest::keyClick(box.edit(), Qt::Key_Backspace);
    EXPECT_EQ(changed.count(), 2);

    box.setPlaceholder(QStringLiteral("Search code/name"));
    EXPECT_EQ(box.edit()->placeholderText(), QStringLiteral("Search code/name"));
    EXPECT_EQ(box.edit()->accessibleName(), QStringLiteral("Search code/name"));
    EXPECT_EQ(box.edit()->objectName(), QStringLiteral("zrPositionSearchField"));
    EXPECT_TRUE(box.edit()->property("zrPositionSearchField").toBool());
    EXPECT_EQ(box.objectName(), QStringLiteral("zrPositionSearchBox"));
}

TEST(PositionSearchBox, LaysItsPartsOutForAnySize)
{
    ZRPositionSearchBox box;
    struct Case
    {
        QSize size;
        QRect icon;
        int editWidth;
    };
    // The icon's y is (height - 12) / 2 in whole pixels: 14 for 40, and 6 for both 24 and 25. The
    // edit gets width - 28, so 160 leaves 132 and 28 leaves 0; at 20 the result stays at 0 instead
    // of -8.
    const Case cases[] = {
        {{160, 24}, {6, 6, 12, 12}, 132},
        {{160, 40}, {6, 14, 12, 12}, 132},
        {{28, 24}, {6, 6, 12, 12}, 0},
        {{20, 24}, {6, 6, 12, 12}, 0},
        {{160, 25}, {6, 6, 12, 12}, 132},
    };
    for (const Case &c : cases) {
        box.resize(c.size);
        // Qt holds back the resize event of a hidden widget until it is shown, so it is delivered
        // by hand.
        QResizeEvent event(c.size, QSize());
        QApplication::sendEvent(&box, &event);
        EXPECT_EQ(box.icon()->geometry(), c.icon) << c.size.width() << "x" << c.size.height();
        EXPECT_EQ(box.edit()->geometry().topLeft(), QPoint(22, 0));
        EXPECT_EQ(box.edit()->width(), c.editWidth) << c.size.width();
    }
}

TEST(PositionSearchBox, AStyleChangeTakesTheSkinsTextColours)
{
    ASSERT_TRUE(zrtest::useFixedTokenColours());
    ZRPositionSearchBox box;
    QEvent styleChange(QEvent::StyleChange);
    QApplication::sendEvent(&box, &styleChange);
    const QPalette palette = box.edit()->palette();
    EXPECT_EQ(palette.color(QPalette::Active, QPalette::Text), zrtest::fixedTokenColour(QStringLiteral("ct-text-h1")));
    EXPECT_EQ(palette.color(QPalette::Inactive, QPalette::PlaceholderText),
              zrtest::fixedTokenColour(QStringLiteral("ct-text-h3")));
    // A transparent base lets the fill painted by the box show through the edit.
    EXPECT_EQ(palette.color(QPalette::Active, QPalette::Base).alpha(), 0);
    EXPECT_EQ(box.edit()->font().pixelSize(), 12);

    // The frame and the fill of the box.
    box.resize(160, 24);
    const QImage image = zrtest::grab(box);
    EXPECT_TRUE(zrtest::near(image.pixel(80, 0), zrtest::fixedTokenColour(QStringLiteral("ct-line-input")), 40));
    // x = 4 lies left of the icon, which starts at x = 6, so this pixel shows the fill alone.
    EXPECT_TRUE(zrtest::near(image.pixel(4, 12), zrtest::fixedTokenColour(QStringLiteral("ct-block-page"))));
}

TEST(PositionFilterTrigger, MeasuresItsTextAndClicksOnALeftRelease)
{
    ZRPositionFilterTrigger trigger;
    QSignalSpy clicked(&trigger, &ZRPositionFilterTrigger::clicked);
    for (const QString &text : {QString(), QStringLiteral("USD"), QStringLiteral("全部币种"), QStringLiteral("Money Out")}) {
        trigger.setText(text);
        // The advance is rounded up so that a fractional width is not cut off; empty text still
        // gives a hint 33 wide.
        const int expected = int(std::ceil(QFontMetricsF(trigger.font()).horizontalAdvance(text))) + 33;
        EXPECT_EQ(trigger.sizeHint(), QSize(expected, 24)) << text.toStdString();
        EXPECT_EQ(trigger.accessibleName(), text);
    }
    EXPECT_EQ(trigger.font().pixelSize(), 12);
    EXPECT_EQ(trigger.cursor().shape(), Qt::PointingHandCursor);

    trigger.resize(100, 24);
    QResizeEvent resize(QSize(100, 24), QSize());
    QApplication::sendEvent(&trigger, &resize);
    // For 100 x 24 the 8-pixel icon sits at x = 82, leaving 10 pixels on its right, and is centred
    // at y = (24 - 8) / 2 = 8.
    EXPECT_EQ(trigger.findChild<ZRSvgWidget *>()->geometry(), QRect(82, 8, 8, 8));

    zrtest::sendMouse(trigger, QEvent::MouseButtonRelease, QPoint(50, 12), Qt::NoButton, Qt::RightButton);
    // x = 150 is outside the 100-pixel width, so this left release must not count as a click.
    zrtest::sendMouse(trigger, QEvent::MouseButtonRelease, QPoint(150, 12), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 0);
    zrtest::click(trigger, QPoint(50, 12));
    EXPECT_EQ(clicked.count(), 1);
}
