/*
 * Drives a ZRFilterTabs row and single ZRFilterTab chips with plain calls and synthetic Qt events,
 * then checks ids, signals, geometry, log text and painted pixels. Scroll state and chip pointers
 * are read through ZRFilterTabsPeer, while changes go through the widgets themselves. The fixture
 * writes the colour tables and the arrow icon into a temporary folder before a test builds its
 * widgets. Deletion is checked by flushing deferred deletes by hand, since a test body does not
 * return to an event loop by itself.
 */
#include "../StdUI/ZRStdUITestSupport.h"

#include "../../common/ZRTestLogCapture.h"

#include "ZRStdUI/StdUI/ZRFilterTabs.h"
#include "ZRStdUI/StdUI/ZRSvgWidget.h"

#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

// Kept outside the anonymous namespace: a type declared in there would be a different one from a
// ZRFilterTabsPeer that a header names as a friend.
struct ZRFilterTabsPeer
{
    static int offset(const ZRFilterTabs &row) { return row.m_offset; }
    static int maxOffset(const ZRFilterTabs &row) { return row.maxOffset(); }
    // Returns the chips in row order. The list is a copy that owns nothing, so it survives a later
    // syncTabs, but a pointer in it dangles once its chip has been deleted.
    static QList<ZRFilterTab *> chips(const ZRFilterTabs &row)
    {
        QList<ZRFilterTab *> out;
        for (const auto &e : row.m_members)
            out << e.tab;
        return out;
    }
};

namespace {

class FilterTabs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure leaves SetUp at once and gtest skips the test body, so no test runs
        // without its folder.
        ASSERT_TRUE(dir.isValid());
        zrtest::useImageFolder(dir);
        // ct-text-disable is the grey that the pixel scan in ChipWidthEllipsisAndDisabledColour
        // looks for; change the two together.
        zrtest::loadTables(dir,
                           "<m><color name=\"ct-text-h1\">#204060</color><color name=\"ct-text-h2\">#404040</color>"
                           "<color name=\"ct-text-disable\">#C0C0C0</color>"
                           "<color name=\"ct-line-separator\">#00FF00</color></m>",
                           "<s/>", "<m/>");
        zrtest::writeFile(dir.filePath("arrow_8.svg"),
                          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"><rect width=\"8\" "
                          "height=\"8\" fill=\"#000000\"/></svg>");
    }

    // Imitates a plain mouse wheel: only the angle is set, with no pixel delta and no scroll
    // phase. One notch is 120, and a negative y scrolls towards the later chips. sendEvent
    // delivers at once, so the offset can be read on the next line.
    static void sendWheel(ZRFilterTabs &row, QPoint angle)
    {
        QWheelEvent ev(QPointF(10, 10), row.mapToGlobal(QPointF(10, 10)), QPoint(), angle, Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&row, &ev);
    }

    // The id also makes the label, and the order of the list is kept: {3, 1} gives "Filter 3",
    // then "Filter 1".
    static QList<ZRFilterTabs::Item> items(std::initializer_list<int> ids)
    {
        QList<ZRFilterTabs::Item> out;
        for (int id : ids)
            out << ZRFilterTabs::Item{QStringLiteral("Filter %1").arg(id), id};
        return out;
    }

    QTemporaryDir dir;
};

TEST_F(FilterTabs, SelectionByIdAndSignals)
{
    ZRFilterTabs row;
    row.resize(400, 36);
    row.syncTabs(items({1, 2, 3}));
    QSignalSpy spy(&row, &ZRFilterTabs::currentChanged);

    row.setCurrentId(42);
    EXPECT_EQ(row.currentId(), -1) << "unknown id ignored";
    EXPECT_EQ(spy.count(), 0);

    // Setting an id in code emits the signal just as a click does. takeFirst then empties the spy,
    // so the next count starts from zero.
    row.setCurrentId(2);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.takeFirst().at(0).toInt(), 2);
    const auto chips = ZRFilterTabsPeer::chips(row);
    EXPECT_TRUE(chips.at(1)->isSelected());

    row.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&row));
    QTest::mouseClick(chips.at(1), Qt::LeftButton);
    EXPECT_EQ(spy.count(), 0) << "clicking the current chip does nothing";
    QTest::mouseClick(chips.at(2), Qt::LeftButton);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.takeFirst().at(0).toInt(), 3);

    // No chip has the id -1, yet unlike 42 it is accepted: it means that nothing is selected, and
    // it is announced once.
    row.setCurrentId(-1);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.takeFirst().at(0).toInt(), -1);
    for (ZRFilterTab *chip : chips)
        EXPECT_FALSE(chip->isSelected());
    row.setCurrentId(-1);
    EXPECT_EQ(spy.count(), 0) << "-1 once";

    // The current id is -1 here, so a click that got through would show up as id 1.
    chips.at(0)->setEnabled(false);
    QTest::mouseClick(chips.at(0), Qt::LeftButton);
    EXPECT_EQ(row.currentId(), -1) << "a disabled chip ignores clicks";

    row.setCurrentId(1);
    // Drops the signal of setCurrentId(1), so that the count below belongs to clear() alone.
    spy.clear();
    row.clear();
    EXPECT_EQ(row.currentId(), -1);
    EXPECT_EQ(row.count(), 0);
    EXPECT_EQ(spy.count(), 0) << "clear is silent";
}

// Chips are matched by id, so a sync moves the existing widgets instead of rebuilding them. The
// selected flag lives in the chip and the current id in the row, and the two can part: dropping
// chip 2 leaves 2 as the current id, and when 2 returns its new chip is unselected.
TEST_F(FilterTabs, SyncReusesChipsById)
{
    ZRFilterTabs row;
    row.resize(400, 36);
    row.syncTabs(items({1, 2, 3}));
    row.setCurrentId(2);
    const auto before = ZRFilterTabsPeer::chips(row);
    const QRect geometryBefore = before.at(0)->geometry();
    QSignalSpy spy(&row, &ZRFilterTabs::currentChanged);

    row.syncTabs(items({1, 2, 3}));
    EXPECT_EQ(ZRFilterTabsPeer::chips(row), before) << "same items: nothing changes";
    EXPECT_EQ(before.at(0)->geometry(), geometryBefore);

    row.syncTabs(items({3, 2, 1}));
    const auto reordered = ZRFilterTabsPeer::chips(row);
    EXPECT_EQ(reordered, (QList<ZRFilterTab *>{before.at(2), before.at(1), before.at(0)}));
    EXPECT_TRUE(reordered.at(1)->isSelected()) << "selected flag travels with the chip";
    EXPECT_LT(reordered.at(0)->x(), reordered.at(1)->x());

    // A QPointer turns null when its object is destroyed, which tells a deletion that is only
    // scheduled from one that has happened.
    QPointer<ZRFilterTab> dropped = before.at(1);
    row.syncTabs(items({3, 1}));
    EXPECT_EQ(row.currentId(), 2) << "the dropped chip's id stays current";
    for (ZRFilterTab *chip : ZRFilterTabsPeer::chips(row))
        EXPECT_FALSE(chip->isSelected());
    ASSERT_FALSE(dropped.isNull()) << "deleted later, not at once";
    // The null receiver means every object. Deferred deletes have to be asked for by type, because
    // processEvents does not carry them out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dropped.isNull());

    row.syncTabs(items({3, 1, 2}));
    EXPECT_FALSE(ZRFilterTabsPeer::chips(row).at(2)->isSelected()) << "a new chip with the current id starts unselected";
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(FilterTabs, WheelAndEnsureVisibleStayInRange)
{
    ZRFilterTabs row;
    row.resize(200, 36);
    row.syncTabs(items({1, 2}));
    ASSERT_EQ(ZRFilterTabsPeer::maxOffset(row), 0);
    sendWheel(row, QPoint(0, -120));
    EXPECT_EQ(ZRFilterTabsPeer::offset(row), 0) << "no overflow: wheel ignored";

    row.syncTabs(items({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    const int max = ZRFilterTabsPeer::maxOffset(row);
    ASSERT_GT(max, 0);
    // Twenty notches are more than the row needs to reach its end. The check inside the loop
    // catches an overshoot on the way that the final comparison would miss.
    for (int i = 0; i < 20; ++i) {
        sendWheel(row, QPoint(0, -120));
        EXPECT_LE(ZRFilterTabsPeer::offset(row), max);
    }
    EXPECT_EQ(ZRFilterTabsPeer::offset(row), max);
    for (int i = 0; i < 20; ++i) {
        sendWheel(row, QPoint(0, 120));
        EXPECT_GE(ZRFilterTabsPeer::offset(row), 0);
    }
    EXPECT_EQ(ZRFilterTabsPeer::offset(row), 0);

    row.setCurrentId(10);
    const ZRFilterTab *last = ZRFilterTabsPeer::chips(row).last();
    // QRect::right() is left + width - 1, so a chip flush with the end of a 200 wide row has its
    // right at 199.
    EXPECT_EQ(last->geometry().right(), row.width() - 1) << "a far chip is scrolled fully into view at the right";
    row.setCurrentId(1);
    EXPECT_EQ(ZRFilterTabsPeer::chips(row).first()->x(), 0);
    EXPECT_EQ(ZRFilterTabsPeer::offset(row), 0);
}

TEST_F(FilterTabs, TrailingButton)
{
    ZRFilterTabs row;
    row.resize(300, 36);
    EXPECT_TRUE(row.trailingButtonRect().isNull());
    row.setTrailingAction(QStringLiteral("arrow_8.svg"));
    // The 24 px button sits at the right end and is centred in height: 300 - 24 = 276 and (36 -
    // 24) / 2 = 6. The 8 px icon is centred inside it, 8 further in each way, at 284 and 14.
    EXPECT_EQ(row.trailingButtonRect(), QRect(276, 6, 24, 24));
    const auto icons = row.findChildren<ZRSvgWidget *>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(icons.size(), 1);
    EXPECT_EQ(icons.first()->geometry(), QRect(284, 14, 8, 8));
    EXPECT_EQ(icons.first()->iconColorToken(), QLatin1String("ct-icon-h2"));
    row.setTrailingActive(true);
    EXPECT_EQ(icons.first()->iconColorToken(), QLatin1String("ct-icon-h1"));

    row.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&row));
    QSignalSpy spy(&row, &ZRFilterTabs::trailingClicked);
    // Only a release is sent, so the signal must not depend on a press. (288, 18) is the middle of
    // the button, and 270 lies 6 px to the left of it.
    QTest::mouseRelease(&row, Qt::LeftButton, Qt::NoModifier, QPoint(288, 18));
    EXPECT_EQ(spy.count(), 1);
    QTest::mouseRelease(&row, Qt::LeftButton, Qt::NoModifier, QPoint(270, 18));
    EXPECT_EQ(spy.count(), 1);

    QPointer<ZRSvgWidget> icon = icons.first();
    row.setTrailingAction(QString());
    EXPECT_TRUE(row.trailingButtonRect().isNull());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(icon.isNull());
}

TEST_F(FilterTabs, ChipWidthEllipsisAndDisabledColour)
{
    ZRFilterTab chip;
    chip.setText(QStringLiteral("A rather long filter name"));
    chip.setTabStyle(ZRFilterTab::ZRFilterTabStyle::kPrimary);
    const int width = chip.sizeHint().width();
    chip.setSelected(true);
    EXPECT_EQ(chip.sizeHint().width(), width) << "primary chips keep their width";

    chip.setTabWidth(-5);
    EXPECT_EQ(chip.tabWidth(), 0);
    chip.setTabWidth(50);
    chip.resize(chip.sizeHint());
    EXPECT_EQ(chip.width(), 50);
    EXPECT_TRUE(chip.paintedText().endsWith(QChar(0x2026))) << chip.paintedText().toStdString();

    ZRFilterTab plain;
    plain.setText(QStringLiteral("X"));
    plain.resize(plain.sizeHint());
    plain.setEnabled(false);
    const QImage image = zrtest::grab(plain);
    bool disabledInk = false;
    // Stops at the first match and leaves out 8 columns on each side, so only the middle of the
    // chip can count. The alpha limit keeps faint edge pixels of the glyphs out.
    for (int y = 0; y < image.height() && !disabledInk; ++y)
        for (int x = 8; x < image.width() - 8 && !disabledInk; ++x)
            disabledInk = zrtest::near(image.pixel(x, y), QColor(0xC0, 0xC0, 0xC0), 40) && qAlpha(image.pixel(x, y)) > 200;
    EXPECT_TRUE(disabledInk) << "disabled text in ct-text-disable";
}

TEST_F(FilterTabs, ChipFontFromTheBodyToken)
{
    // The capture must exist before the first chip is built, since the table loaded next has no
    // "body" token and the fallback is logged by then.
    ZRTestLogCapture log;
    zrtest::loadFontTokens(dir, "<t><font_token name=\"caption\"><font_size>11</font_size></font_token></t>");
    ZRFilterTab fallback;
    fallback.setText(QStringLiteral("Filter"));
    EXPECT_TRUE(log.contains("[ZRFilterTab] 字体 token 不存在 name='body'，已回退 12px")) << log.dump();

    zrtest::loadFontTokens(dir, "<t><font_token name=\"body\"><font_size>20</font_size></font_token></t>");
    // The earlier warning is still in the capture, so the test compares counts instead of
    // expecting zero. The first chip must keep its 12 px measure after the new table is loaded, or
    // the widths below would be equal.
    const size_t warnings = log.records().size();
    ZRFilterTab large;
    large.setText(QStringLiteral("Filter"));
    EXPECT_EQ(log.records().size(), warnings);
    EXPECT_GT(large.sizeHint().width(), fallback.sizeHint().width());
}

} // namespace
