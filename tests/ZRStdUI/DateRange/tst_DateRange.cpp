/*
 * Drives the date range popup, its calendar panels and the edit that owns such a popup with
 * synthetic mouse and key events, then checks drafts, signals, geometry and painted pixels. The
 * fixture first writes a colour table and language packs into a temporary folder and starts the
 * config, message and language services from it, because titles, labels and pixel checks depend on
 * those values. Popup tests open the popup with openFor, change its draft by clicks or digits, and
 * read back the draft, the active field or the committed dates. The edit test goes through the
 * edit instead and steers its reopen guard by hand, so no result depends on how fast the test
 * runs.
 */
#include "../StdUI/ZRStdUITestSupport.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRCore/Config/IZRConfig.h"
#include "ZRCore/Identity/ZRClientIdentity.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/StdUI/ZRDateRangeCalendarPanel.h"
#include "ZRStdUI/StdUI/ZRDateRangeEdit.h"
#include "ZRStdUI/StdUI/ZRDateRangePopup.h"
#include "../../common/ZRComposeTestKit.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <limits>

// Makes the reopen guard independent of the clock: held as long as the test
// wants, and over when the test says.
struct ZRDateRangeEditPeer
{
    // The largest int as the delay keeps a guard from running out during the test. It is lifted
    // only by expireReopenGuard, and a later close of the popup starts it again.
    static void holdReopenGuard(ZRDateRangeEdit &edit) { edit.setReopenGuardMs(std::numeric_limits<int>::max()); }
    static void expireReopenGuard(ZRDateRangeEdit &edit) { edit.expireReopenGuard(); }
};

namespace {

// These four repeat ct-text-h1, ct-text-h3, ct-block-hover and ct-text-disable from the table
// loaded in SetUp. Change both places together, and keep the colours far apart: the pixel counts
// accept a tolerance of up to 40 per colour.
const QColor kH1(0x10, 0x10, 0x10);
const QColor kH3(0x90, 0x30, 0x30);
const QColor kBand(0x30, 0xA0, 0x30);
const QColor kDisable(0x30, 0x30, 0xC0);

using Panel = ZRDateRangePopup::CalendarPanel;

// Each test gets a new fixture object, hence its own folder, colour table and language packs, and
// starts in simplified Chinese whatever language the test before it ended in.
class DateRange : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here skips the test body, so no test runs without its folder.
        ASSERT_TRUE(dir.isValid());
        zrtest::useImageFolder(dir);
        // Lines, the normal icon and some fills are fully transparent, so they add no pixels to
        // the counts. The text, hover band and disabled colours are distinct, which lets a count
        // tell which of them was painted.
        zrtest::loadTables(dir,
                           "<m><color name=\"ct-text-h1\">#101010</color><color name=\"ct-text-h2\">#505050</color>"
                           "<color name=\"ct-text-h3\">#903030</color><color name=\"ct-block-hover\">#30A030</color>"
                           "<color name=\"ct-text-disable\">#3030C0</color>"
                           "<color name=\"ct-block-prominent\">#FFFFFF</color>"
                           "<color name=\"ct-block-tertiary\">#00000000</color>"
                           "<color name=\"ct-line-selected\">#00000000</color>"
                           "<color name=\"ct-line-separator\">#00000000</color>"
                           "<color name=\"ct-line-modules\">#00000000</color>"
                           "<color name=\"ct-line-menu\">#808080</color>"
                           "<color name=\"ct-icon-h1\">#00000000</color>"
                           "<color name=\"ct-block-reverse\">#00000000</color>"
                           "<color name=\"ct-text-anti\">#FFFFFF</color>"
                           "<color name=\"ct-text-link\">#0000FF</color></m>",
                           "<s/>", "<m/>");
        IZRConfig::init(dir.filePath(QStringLiteral("config")).toStdString());
        IZRMessageDispatch::init();
        ZRClientIdentity::instance().initFromBuild();
        // The packs must be on disk before IZRLang::init reads the folder. Text 70007 differs
        // between this pack ("F:") and the English one ("From:"), which
        // InputRowFollowsLanguageAndDraft relies on to see the label change.
        writePack("zhCn", "70004=FFFF\n70005=TTTT\n70006=SSSS\n70007=F:\n70008=T:\n70009=----\n70010=RESET\n"
                          "70011=yyyy年M月\n70012=M月\n");
        writePack("zhTc", "70011=yyyy年M月\n70012=M月\n");
        writePack("en", "70007=From:\n70011=MMMM yyyy\n70012=MMM\n");
        IZRLang::init(dir.filePath(QStringLiteral("Languages")).toStdString());
        IZRLang::switchLanguage(kZRLangZhCn);
    }
    // Shuts the services down in the reverse of the order in which SetUp started them. The folder
    // outlives this call, since the member dir is destroyed with the fixture afterwards.
    void TearDown() override
    {
        IZRLang::unInit();
        IZRMessageDispatch::unInit();
        IZRConfig::unInit();
    }

    void writePack(const char *lang, const QByteArray &content)
    {
        zrtest::writeFile(dir.filePath(QStringLiteral("Languages/%1/lang.ini").arg(QLatin1String(lang))), content);
    }

    static QRect anchorAt(int x, int y) { return {x, y, 240, 24}; }

    // Finds the date in a visible panel and clicks the centre of its cell. It returns false when
    // neither panel shows the day, so callers wrap it in ASSERT_TRUE; otherwise a missing day
    // would pass as a click without effect.
    static bool clickDay(ZRDateRangePopup &popup, const QDate &date)
    {
        for (int i = 0; i < 2; ++i) {
            Panel *panel = popup.calendarPanel(i);
            if (!panel->isVisible())
                continue;
            for (int n = 0; n < 42; ++n) {
                // The 42 cells are six weeks, more than a month has days, so the same date can
                // stand in both panels: 1 April may also fill the tail of the March grid. The
                // month check picks the panel the day belongs to. Comparing month numbers is
                // enough, as 42 days never reach the same month of another year.
                if (panel->cellDate(n) == date && panel->cellDate(n).month() == panel->panelMonth().month()) {
                    QTest::mouseClick(panel, Qt::LeftButton, Qt::NoModifier, Panel::cellRect(Panel::kDays, n).center());
                    return true;
                }
            }
        }
        return false;
    }

    // Counts the pixels of the area that lie near the colour. Text is antialiased, so few pixels
    // carry its exact colour; the default tolerance of 30 catches the core of the strokes, while
    // flat fills are checked with 10.
    static int countNear(const QImage &image, const QRect &area, const QColor &c, int tol = 30)
    {
        int count = 0;
        // QRect::bottom() and right() are the last row and column inside the rectangle, hence <=
        // in both loops.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += zrtest::near(image.pixel(x, y), c, tol) ? 1 : 0;
        return count;
    }

    QTemporaryDir dir;
};

// One row of the picking table: how the popup is opened, which days are clicked, and what must
// hold afterwards. All days are numbers within the current month and stay at 20 or below, so they
// exist in every month.
struct PickCase
{
    const char *name;
    bool range;
    // The field active on opening: 0 is from, 1 is to.
    int focus;
    int initialFrom; // day of the current month, 0 = empty
    int initialTo;
    std::vector<int> clicks;
    // Selects the half of the checks that runs: the signals and their dates when true, the draft
    // of the still open popup when false.
    bool commits;
    int from; // expected draft or committed dates, 0 = invalid
    int to;
    // Compared only when nothing is committed; committing rows carry -1 as a filler.
    int activeAfter;
};

TEST_F(DateRange, PickingSequences)
{
    // In the first row, 10 becomes from and moves on to the to field, and 15 completes the range
    // and commits. In the fourth, 15 is set as to, then 20 as from lies after it, so to is dropped
    // and the popup waits with 20 and an empty to. The sixth shows that a complete draft alone
    // does not commit: picking from 12 inside 10 to 15 keeps 15 but waits for the to field.
    const std::vector<PickCase> cases = {
        {"from then a later to commits", true, 0, 0, 0, {10, 15}, true, 10, 15, -1},
        {"an earlier day moves from and waits", true, 0, 0, 0, {10, 5}, false, 5, 0, 1},
        {"on the to field, to then from", true, 1, 0, 0, {15, 10}, true, 10, 15, -1},
        {"on the to field, a from after to drops to", true, 1, 0, 0, {15, 20}, false, 20, 0, 1},
        {"complete range, from after to drops to", true, 0, 10, 15, {20}, false, 20, 0, 1},
        {"complete range, from before to keeps it", true, 0, 10, 15, {12}, false, 12, 15, 1},
        {"single mode commits on the first click", false, 0, 0, 0, {7}, true, 7, 7, -1},
    };
    for (const PickCase &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget owner;
        ZRDateRangePopup popup(&owner);
        popup.setRangeMode(c.range);
        const QDate month(QDate::currentDate().year(), QDate::currentDate().month(), 1);
        // Turns a day number into a date of this month: 10 gives month.addDays(9), the 10th. Zero
        // gives an invalid QDate, which is how an empty field is expressed.
        const auto day = [&](int n) { return n > 0 ? month.addDays(n - 1) : QDate(); };
        QStringList order;
        QList<QPair<QDate, QDate>> commits;
        // Both signals append to one list because their relative order is checked: the popup
        // reports closed first, so a receiver of committed finds it already gone. Two separate
        // spies would lose that order.
        QObject::connect(&popup, &ZRDateRangePopup::closed, [&] { order << QStringLiteral("closed"); });
        QObject::connect(&popup, &ZRDateRangePopup::committed, [&](const QDate &f, const QDate &t) {
            order << QStringLiteral("committed");
            commits << qMakePair(f, t);
        });
        const QDate openFrom = c.initialFrom ? day(c.initialFrom) : QDate();
        const QDate openTo = c.initialTo ? day(c.initialTo) : QDate();
        popup.openFor(anchorAt(100, 100), openFrom, openTo, c.focus, false, -1);
        ASSERT_TRUE(popup.isVisible());
        // Single mode has just the left panel and no input row, so the card shrinks to one panel's
        // size.
        if (!c.range) {
            EXPECT_FALSE(popup.calendarPanel(1)->isVisible());
            EXPECT_FALSE(popup.inputRow()->isVisible());
            EXPECT_EQ(popup.card()->size(), QSize(240, 276));
        }
        for (int n : c.clicks) {
            // Checked before each click: an earlier pick must not have scrolled the panels, and a
            // popup opened without dates must start at the current month.
            ASSERT_EQ(popup.leftMonth(), month);
            ASSERT_TRUE(clickDay(popup, day(n)));
        }
        if (c.commits) {
            EXPECT_EQ(order, (QStringList{QStringLiteral("closed"), QStringLiteral("committed")}));
            ASSERT_EQ(commits.size(), 1);
            EXPECT_EQ(commits.first().first, day(c.from));
            EXPECT_EQ(commits.first().second, day(c.to));
            EXPECT_FALSE(popup.isVisible());
        } else {
            EXPECT_TRUE(commits.isEmpty());
            EXPECT_TRUE(popup.isVisible());
            EXPECT_EQ(popup.draftFrom(), day(c.from));
            EXPECT_EQ(popup.draftTo(), day(c.to));
            EXPECT_EQ(popup.activeField(), c.activeAfter);
        }
    }
}

TEST_F(DateRange, PopupPlacementFromAvailableGeometry)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect avail = screen->availableGeometry();
    QWidget owner;
    ZRDateRangePopup popup(&owner);

    // 23 and not 24, because bottom() is y + height - 1: with y at the available bottom minus 123,
    // the anchor ends exactly 100 pixels above that edge. The 315 pixel high card does not fit
    // into those 100 pixels and must go above.
    const QRect anchor(avail.right() - 300, avail.bottom() - 100 - 23, 240, 24);
    ASSERT_EQ(anchor.bottom(), avail.bottom() - 100);
    popup.openFor(anchor, QDate(), QDate(), 0, true, -1);
    // The popup window can be larger than its card because of the shadow margin, so the card's
    // screen position is the window position plus the card's offset in it. Comparing popup.pos()
    // alone would be off by that margin.
    const QRect card(popup.pos() + popup.card()->pos(), popup.card()->size());
    EXPECT_EQ(card.size(), QSize(481, 315));
    // The extra 1 comes from the inclusive bottom(): with an anchor top of 500 the card ends at
    // row 495, leaving rows 496 to 499 free. The gap argument of -1 yields these 4 pixels.
    EXPECT_EQ(card.bottom(), anchor.top() - 4 - 1) << "above the edit, 4 pixels away";
    EXPECT_EQ(card.right(), anchor.right()) << "right-aligned";
    popup.hide();

    // Starts 100 pixels before the right edge and is 240 wide, so it hangs over the edge itself,
    // and a card starting at its left side would too.
    const QRect nearRight(avail.right() - 100, avail.top() + 20, 240, 24);
    popup.openFor(nearRight, QDate(), QDate(), 0, false, 6);
    const QRect card2(popup.pos() + popup.card()->pos(), popup.card()->size());
    EXPECT_EQ(card2.right(), avail.right()) << "pushed left to the available right edge";
    EXPECT_EQ(card2.top(), nearRight.bottom() + 6 + 1) << "below with the given gap";
}

TEST_F(DateRange, TypingDigits)
{
    QWidget owner;
    ZRDateRangePopup popup(&owner);
    // Both limits lie within 2024, which makes 2025/01/01 a real but unselectable day in the table
    // below.
    popup.setDateLimits(QDate(2024, 1, 1), QDate(2024, 12, 31));
    popup.openFor(anchorAt(50, 50), QDate(2024, 5, 12), QDate(2024, 5, 20), 0, false, -1);
    ASSERT_EQ(popup.activeField(), 0);

    QTest::keyClick(&popup, Qt::Key_Backspace);
    EXPECT_EQ(popup.fieldText(0), QLatin1String("2024/05/1"));
    // Completes 2024/05/19. It is not after the to date of 20 May, so it is taken as from and the
    // focus moves on to the to field.
    QTest::keyClicks(&popup, QStringLiteral("9"));
    EXPECT_EQ(popup.draftFrom(), QDate(2024, 5, 19)) << "eight digits of a selectable day pick it";
    EXPECT_EQ(popup.activeField(), 1);

    QTest::keyClick(&popup, Qt::Key_Tab);
    EXPECT_EQ(popup.activeField(), 0) << "Tab moves to the other field";
    QTest::keyClick(&popup, Qt::Key_Backtab);
    EXPECT_EQ(popup.activeField(), 1);
    popup.setActiveField(0);
    const struct { const char *digits; const char *shown; } invalid[] = {
        {"20250101", "2025/01/01"}, // out of limits
        {"20240231", "2024/02/31"}, // no such day
    };
    for (const auto &c : invalid) {
        SCOPED_TRACE(c.digits);
        // Eight presses empty the field although ten characters are shown, since the slashes are
        // not typed digits. An invalid entry leaves the field active, so the second row can start
        // by deleting what the first one typed.
        for (int i = 0; i < 8; ++i)
            QTest::keyClick(&popup, Qt::Key_Backspace);
        QTest::keyClicks(&popup, QLatin1String(c.digits));
        EXPECT_EQ(popup.fieldText(0), QLatin1String(c.shown));
        EXPECT_TRUE(popup.fieldInvalid(0));
        // The rejected text stays visible and is marked invalid, while the draft keeps the last
        // valid date.
        EXPECT_EQ(popup.draftFrom(), QDate(2024, 5, 19));
        QTest::keyClicks(&popup, QStringLiteral("7"));
        EXPECT_EQ(popup.fieldText(0), QLatin1String(c.shown)) << "a ninth digit is ignored";
        popup.inputRow()->resize(481, 39);
        const QImage row = zrtest::grab(*popup.inputRow());
        EXPECT_GT(countNear(row, QRect(12, 10, 200, 20), kH3), 0) << "painted in ct-text-h3";
    }
    EXPECT_TRUE(popup.isVisible());

    QWidget owner2;
    ZRDateRangePopup empty(&owner2);
    QSignalSpy committedEmpty(&empty, &ZRDateRangePopup::committed);
    empty.openFor(anchorAt(50, 50), QDate(), QDate(), 0, false, -1);
    // Four of the eight digits of a date, so the draft still has neither end when Enter is
    // pressed.
    QTest::keyClicks(&empty, QStringLiteral("2024"));
    QTest::keyClick(&empty, Qt::Key_Return);
    EXPECT_TRUE(empty.isVisible()) << "Enter with an incomplete draft does nothing";
    EXPECT_EQ(committedEmpty.count(), 0);
    QTest::keyClick(&empty, Qt::Key_Escape);
    EXPECT_FALSE(empty.isVisible());
    EXPECT_EQ(committedEmpty.count(), 0);
}

TEST_F(DateRange, ResetLinkInertUntilDirty)
{
    QWidget owner;
    ZRDateRangePopup popup(&owner);
    popup.openFor(anchorAt(50, 50), QDate(2026, 3, 10), QDate(2026, 3, 15), 0, false, -1);
    EXPECT_FALSE(popup.resetEnabled());
    QWidget *row = popup.inputRow();
    // The link sits at the right end of the row, so its position is taken from the row's width
    // once openFor has laid the popup out.
    const int linkX = row->width() - 20;
    QSignalSpy draft(&popup, &ZRDateRangePopup::draftChanged);
    QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, QPoint(linkX, 20));
    EXPECT_EQ(draft.count(), 0) << "an inert link does nothing";

    // 20 March lies after the to date of 15 March, so this click changes from and also drops to.
    // The reset therefore has to bring back both dates, not just the clicked one, and the focus on
    // from as well.
    ASSERT_TRUE(clickDay(popup, QDate(2026, 3, 20)));
    EXPECT_TRUE(popup.resetEnabled());
    QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, QPoint(linkX, 20));
    EXPECT_EQ(popup.draftFrom(), QDate(2026, 3, 10));
    EXPECT_EQ(popup.draftTo(), QDate(2026, 3, 15));
    EXPECT_EQ(popup.activeField(), 0);
}

// The row keeps its laid-out texts between changes: a language switch and
// a typed digit while open still show at the next paint.
TEST_F(DateRange, InputRowFollowsLanguageAndDraft)
{
    QWidget owner;
    ZRDateRangePopup popup(&owner);
    popup.openFor(anchorAt(50, 50), QDate(2026, 3, 10), QDate(2026, 3, 15), 0, false, -1);
    const QImage before = zrtest::grab(*popup.inputRow());
    // Two grabs without a change must be equal; otherwise the inequality checks that follow would
    // prove nothing.
    EXPECT_EQ(zrtest::grab(*popup.inputRow()), before);
    IZRLang::switchLanguage(kZRLangEn);
    EXPECT_NE(zrtest::grab(*popup.inputRow()), before) << "the label follows the language";
    IZRLang::switchLanguage(kZRLangZhCn);
    // Switching back restores the exact image, so nothing but the language made the difference.
    EXPECT_EQ(zrtest::grab(*popup.inputRow()), before);
    QTest::keyClick(&popup, Qt::Key_Backspace);
    EXPECT_EQ(popup.fieldText(0), QStringLiteral("2026/03/1"));
    EXPECT_NE(zrtest::grab(*popup.inputRow()), before) << "a typed change shows at once";
}

TEST_F(DateRange, MonthPanelNavigationAndViews)
{
    QWidget owner;
    ZRDateRangePopup popup(&owner);
    popup.openFor(anchorAt(50, 50), QDate(2026, 3, 10), QDate(2026, 3, 15), 0, false, -1);
    Panel *left = popup.calendarPanel(0);
    Panel *right = popup.calendarPanel(1);
    EXPECT_EQ(left->cellDate(0), QDate(2026, 3, 1)) << "1 March 2026 is a Sunday";
    EXPECT_EQ(right->panelMonth(), QDate(2026, 4, 1));

    // One expectation about the four navigation boxes of a panel: titleClicks says how many views
    // to climb from the day view, and shown lists the boxes in index order.
    struct NavCase { Panel *panel; int titleClicks; bool range; std::array<bool, 4> shown; };
    // In the day view the two panels share the navigation: the left one shows boxes 0 and 1, the
    // right one 2 and 3. In the month and year views each panel navigates on its own and shows the
    // outer boxes 0 and 3.
    const NavCase navCases[] = {
        {left, 0, true, {true, true, false, false}},
        {right, 0, true, {false, false, true, true}},
        {left, 1, true, {true, false, false, true}},
        {right, 1, true, {true, false, false, true}},
        {right, 2, true, {true, false, false, true}},
    };
    for (const NavCase &c : navCases) {
        // Back to the day view, so that the title clicks count from there.
        c.panel->resetView();
        for (int i = 0; i < c.titleClicks; ++i)
            QTest::mouseClick(c.panel, Qt::LeftButton, Qt::NoModifier, Panel::titleRect().center());
        // Compares the view with the click count directly, so the enumerators must stay in
        // climbing order, starting with days at 0.
        EXPECT_EQ(c.panel->view(), c.titleClicks);
        for (int b = 0; b < 4; ++b)
            EXPECT_EQ(c.panel->navShown(b), c.shown[size_t(b)]) << "panel view " << c.titleClicks << " box " << b;
        // Leaves the panel in the day view, which the click on the next-month box after the loop
        // needs.
        c.panel->resetView();
    }

    QTest::mouseClick(right, Qt::LeftButton, Qt::NoModifier, Panel::navRect(2).center());
    EXPECT_EQ(popup.leftMonth(), QDate(2026, 4, 1)) << "next month moves both panels";
    EXPECT_EQ(right->panelMonth(), QDate(2026, 5, 1));

    popup.openFor(anchorAt(50, 50), QDate(2024, 6, 1), QDate(2024, 6, 5), 0, false, -1);
    QTest::mouseClick(left, Qt::LeftButton, Qt::NoModifier, Panel::titleRect().center());
    EXPECT_EQ(left->titleText(), QLatin1String("2024"));
    QTest::mouseClick(left, Qt::LeftButton, Qt::NoModifier, Panel::titleRect().center());
    EXPECT_EQ(left->titleText(), QLatin1String("2020-2029"));
    // The twelve year cells hold the decade and one year on either side: under 2020-2029, cell 0
    // is 2019 and cell 11 would be 2030. Picking a year returns to the month view.
    QTest::mouseClick(left, Qt::LeftButton, Qt::NoModifier, Panel::cellRect(Panel::kYears, 0).center());
    EXPECT_EQ(left->viewYear(), 2019);
    // From 2019 the title leads to the years of the 2010s, where cell 11 is the year after the
    // decade, 2020.
    QTest::mouseClick(left, Qt::LeftButton, Qt::NoModifier, Panel::titleRect().center());
    QTest::mouseClick(left, Qt::LeftButton, Qt::NoModifier, Panel::cellRect(Panel::kYears, 11).center());
    EXPECT_EQ(left->viewYear(), 2020) << "the 2010s decade of 2019 ends with 2020";
    // Month cells count from 0, so cell 2 is March. The pick returns to the day view and moves the
    // popup's left month to March 2020.
    QTest::mouseClick(left, Qt::LeftButton, Qt::NoModifier, Panel::cellRect(Panel::kMonths, 2).center());
    EXPECT_EQ(left->view(), Panel::kDays);
    EXPECT_EQ(popup.leftMonth(), QDate(2020, 3, 1));
}

TEST_F(DateRange, MonthTitlesFollowTheLanguage)
{
    QWidget owner;
    ZRDateRangePopup popup(&owner);
    popup.openFor(anchorAt(50, 50), QDate(2026, 3, 10), QDate(2026, 3, 15), 0, false, -1);
    // The popup stays open through all switches, so each title must follow at once. The patterns
    // come from text 70011 of each pack; its single M gives 3 and not 03.
    const struct { EnZRLanguage lang; const char *title; } cases[] = {
        {kZRLangEn, "March 2026"},
        {kZRLangZhTc, "2026年3月"},
        {kZRLangZhCn, "2026年3月"},
    };
    for (const auto &c : cases) {
        IZRLang::switchLanguage(c.lang);
        EXPECT_EQ(popup.calendarPanel(0)->titleText(), QString::fromUtf8(c.title));
    }
    IZRLang::switchLanguage(kZRLangEn);
    // QLocale counts weekdays from Monday as 1, so 7 is Sunday.
    EXPECT_EQ(Panel::interfaceLocale().dayName(7, QLocale::NarrowFormat), QLatin1String("S"));
}

TEST_F(DateRange, HoverPreviewAndLimits)
{
    QWidget owner;
    ZRDateRangePopup popup(&owner);
    // An invalid QDate leaves that end of the limits open; here only days before 5 March are
    // excluded.
    popup.setDateLimits(QDate(2026, 3, 5), QDate());
    popup.openFor(anchorAt(50, 50), QDate(2026, 3, 10), QDate(), 0, false, -1);
    // The popup was opened with focus 0, but from is set and to is empty, so the field still to be
    // filled becomes active instead.
    ASSERT_EQ(popup.activeField(), 1);
    Panel *left = popup.calendarPanel(0);
    Panel *right = popup.calendarPanel(1);
    // Unlike clickDay, this searches one given panel and accepts days of neighbouring months too;
    // -1 means the panel does not show the date.
    const auto cellOf = [](Panel *p, const QDate &d) {
        for (int n = 0; n < 42; ++n)
            if (p->cellDate(n) == d)
                return n;
        return -1;
    };
    const int april2 = cellOf(right, QDate(2026, 4, 2));
    // With from at 10 March, hovering 2 April previews a range across both panels. 20 March and 1
    // April both lie strictly inside it, so each shows the band rather than an end of the range.
    QTest::mouseMove(right, Panel::cellRect(Panel::kDays, april2).center());
    EXPECT_EQ(popup.hoverDate(), QDate(2026, 4, 2));
    const int march20 = cellOf(left, QDate(2026, 3, 20));
    const QImage leftImage = zrtest::grab(*left);
    const QImage rightImage = zrtest::grab(*right);
    EXPECT_GT(countNear(leftImage, Panel::cellRect(Panel::kDays, march20), kBand, 10), 0) << "band in the left panel";
    const int april1 = cellOf(right, QDate(2026, 4, 1));
    EXPECT_GT(countNear(rightImage, Panel::cellRect(Panel::kDays, april1), kBand, 10), 0) << "and in the right one";

    const int march3 = cellOf(left, QDate(2026, 3, 3));
    QTest::mouseMove(left, Panel::cellRect(Panel::kDays, march3).center());
    EXPECT_FALSE(popup.hoverDate().isValid()) << "days outside the limits cannot be hovered";
    // The click must be ignored as well: from stays at 10 March and to stays empty.
    QTest::mouseClick(left, Qt::LeftButton, Qt::NoModifier, Panel::cellRect(Panel::kDays, march3).center());
    EXPECT_EQ(popup.draftFrom(), QDate(2026, 3, 10));
    EXPECT_FALSE(popup.draftTo().isValid());
    EXPECT_GT(countNear(zrtest::grab(*left), Panel::cellRect(Panel::kDays, march3), kDisable, 40), 0);
}

TEST_F(DateRange, EditOpensClearsAndDisables)
{
    QWidget host;
    host.resize(400, 100);
    auto *edit = new ZRDateRangeEdit(&host);
    edit->setGeometry(10, 10, 240, 24);
    // Held before the first click on purpose: the guard counts only after a popup has closed, so
    // even an endless one must not block the first opening.
    ZRDateRangeEditPeer::holdReopenGuard(*edit);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    EXPECT_EQ(edit->iconName(), QLatin1String("icon_calendar_12.svg"));
    QImage image = zrtest::grab(*edit);
    EXPECT_GT(countNear(image, QRect(8, 4, 88, 16), kH3), 0) << "from placeholder";
    EXPECT_GT(countNear(image, QRect(120, 4, 88, 16), kH3), 0) << "to placeholder";
    EXPECT_EQ(countNear(image, QRect(8, 4, 200, 16), kH1, 10), 0);
    QTest::mouseMove(edit, QPoint(50, 12));
    EXPECT_EQ(edit->iconName(), QLatin1String("icon_calendar_12.svg")) << "no value, no clear icon";

    // The edit is 240 wide with its middle at 120: x = 50 opens on from, x = 150 further down
    // opens on to.
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(50, 12));
    ASSERT_TRUE(edit->isPopupVisible()) << "the first click opens";
    EXPECT_EQ(edit->popup()->activeField(), 0);
    // Closing starts the held guard, so the next click is refused until the test expires it.
    edit->popup()->hide();
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(150, 12));
    EXPECT_FALSE(edit->isPopupVisible()) << "within the reopen guard after closing";
    ZRDateRangeEditPeer::expireReopenGuard(*edit);
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(150, 12));
    ASSERT_TRUE(edit->isPopupVisible());
    EXPECT_EQ(edit->popup()->activeField(), 1) << "right of the middle edits to";

    QSignalSpy changed(edit, &ZRDateRangeEdit::rangeChanged);
    QSignalSpy cleared(edit, &ZRDateRangeEdit::cleared);
    // The popup was opened on the to field, so to is picked first; from at 10 March then completes
    // the range, commits it and closes the popup.
    edit->popup()->pickDate(1, QDate(2026, 3, 15));
    edit->popup()->pickDate(0, QDate(2026, 3, 10));
    EXPECT_FALSE(edit->isPopupVisible());
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(edit->from(), QDate(2026, 3, 10));
    EXPECT_EQ(edit->to(), QDate(2026, 3, 15));

    ZRDateRangeEditPeer::expireReopenGuard(*edit); // the guard after the commit's close
    QTest::mouseMove(edit, QPoint(60, 12));
    EXPECT_EQ(edit->iconName(), QLatin1String("icon_clear_12.svg"));
    // x = 226 hits the icon at the right end of the edit, which clears the value instead of
    // opening the popup.
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(226, 12));
    EXPECT_EQ(cleared.count(), 1);
    EXPECT_FALSE(edit->hasValue());
    EXPECT_EQ(edit->iconName(), QLatin1String("icon_calendar_12.svg"));

    // With a default range set, the clear icon returns to that range instead of emptying the edit.
    // It then reports rangeChanged and not cleared.
    edit->setDefaultRange(QDate(2026, 1, 1), QDate(2026, 1, 31));
    edit->setRange(QDate(2026, 2, 1), QDate(2026, 2, 2));
    // One pixel off the earlier move to x = 60, so the pointer really goes to a new position.
    QTest::mouseMove(edit, QPoint(61, 12));
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(226, 12));
    // Two in total, one for the commit and one for the return to the default: neither emptying the
    // edit nor calling setDefaultRange or setRange from code has emitted rangeChanged.
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.last().at(0).toDate(), QDate(2026, 1, 1));
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(226, 12));
    EXPECT_EQ(changed.count(), 2) << "nothing changes, nothing emitted";
    EXPECT_EQ(cleared.count(), 1);

    ZRDateRangeEditPeer::expireReopenGuard(*edit);
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(30, 12));
    ASSERT_TRUE(edit->isPopupVisible());
    QTest::keyClicks(edit->popup(), QStringLiteral("2026"));
    QTest::keyClick(edit->popup(), Qt::Key_Escape);
    EXPECT_FALSE(edit->isPopupVisible());
    EXPECT_EQ(edit->from(), QDate(2026, 1, 1)) << "Escape changes nothing";
    EXPECT_EQ(changed.count(), 2);
    ZRDateRangeEditPeer::expireReopenGuard(*edit);
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(30, 12));
    ASSERT_TRUE(edit->isPopupVisible());
    edit->setEnabled(false);
    EXPECT_FALSE(edit->isPopupVisible()) << "disabling hides the popup";
    EXPECT_EQ(edit->iconColorToken(), QLatin1String("ct-icon-h3"));
    // With the guard over, only the disabled state can be what refuses the click.
    ZRDateRangeEditPeer::expireReopenGuard(*edit);
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(30, 12));
    EXPECT_FALSE(edit->isPopupVisible()) << "disabled edits ignore clicks";
    image = zrtest::grab(*edit);
    // Finds the highest alpha in the area of the from text. At opacity 0.3 it can reach about 76
    // of 255, and the upper bound of 96 leaves room for rounding; text at full strength would go
    // far beyond. The check above zero makes sure that text was painted at all.
    int strongest = 0;
    for (int y = 4; y < 20; ++y)
        for (int x = 8; x < 96; ++x)
            strongest = std::max(strongest, qAlpha(image.pixel(x, y)));
    EXPECT_GT(strongest, 0);
    EXPECT_LT(strongest, 0.3 * 255 + 20) << "texts at 0.3";

    edit->setEnabled(true);
    // Single mode folds the range onto its from date, and a later setRange ignores the second
    // date: 1 to 9 May becomes 1 May for both ends.
    edit->setMode(ZRDateRangeEdit::EnZRDateEditMode::kSingle);
    EXPECT_EQ(edit->to(), edit->from());
    edit->setRange(QDate(2026, 5, 1), QDate(2026, 5, 9));
    EXPECT_EQ(edit->to(), QDate(2026, 5, 1));
}

} // namespace

namespace {

// Without a compositor the popup is its card: no shadow margin, which an X
// server without one shows black, and no black corner of the card.
TEST_F(DateRange, WithoutCompositorThePopupIsItsCardAndNothingIsBlack)
{
    for (const bool composes : {true, false}) {
        // Must exist before the popup is built and lasts for the whole pass, so the popup sees the
        // same answer about the compositor when created, opened and painted.
        zrtest::ComposeOverride compose(composes);
        QWidget owner;
        ZRDateRangePopup popup(&owner);
        popup.openFor(QRect(100, 100, 240, 24), QDate(), QDate(), 0, true, -1);
        EXPECT_EQ(popup.testAttribute(Qt::WA_TranslucentBackground), composes);
        if (composes) {
            EXPECT_GT(popup.width(), popup.card()->width()) << "room for the shadow";
            popup.hide();
            continue;
        }
        EXPECT_EQ(popup.size(), popup.card()->size());
        const QImage shown = zrtest::onUncomposedScreen(popup);
        // The corners are the pixels a rounded card would leave unpainted, and they would come out
        // black on a screen without transparency.
        for (const QPoint corner : {QPoint(0, 0), QPoint(shown.width() - 1, 0), QPoint(0, shown.height() - 1),
                                    QPoint(shown.width() - 1, shown.height() - 1)})
            EXPECT_NE(QColor(shown.pixel(corner)), QColor(Qt::black)) << corner.x() << "," << corner.y();
        // White is the ct-block-prominent value from SetUp, so changing that colour there breaks
        // this check.
        EXPECT_EQ(QColor(shown.pixel(2, 2)), QColor(Qt::white)) << "the card's fill up to its corner";
        popup.hide();
    }
}

} // namespace
