// The indicator panel: its rows for the frame's lists, the inline editors and
// what they write, the display choices, and the panel's life next to its frame.
#include "../Frame/ZRChartFrameTestSupport.h"

#include "ZRBizData/Quote/Indicator/ZRIndicatorMA.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Message/ZRMessageIds.h"
#include "ZRStdUI/StdUI/ZRButton.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRUIKit/Chart/ZRChartIndicatorPopup.h"
#include "ZRUIKit/Chart/ZRChartKLineLayer.h"
#include "ZRUIKit/Chart/ZRChartTopBar.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QTest>

using namespace zrframetest;

namespace {

// Works the indicator panel through its own buttons and fields, then checks the frame, the
// settings file and the rebuilt rows. A row is found by the start of its title, and its buttons
// through the title's parent widget. Replaced widgets wait for deferred deletion, so the lookups
// flush those deletions first; otherwise they could find rows or editors that are already gone
// from the panel. The panel is usually opened by the top bar's signal, and its editors change
// parameters through the frame, which writes them to disk.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The label of the row whose title starts with the prefix; null when none.
ZRLabel *rowTitle(ZRChartIndicatorPopup &popup, const QString &prefix)
{
    flushDeletes();
    for (ZRLabel *label : popup.findChildren<ZRLabel *>()) {
        // The first match wins, so callers pass the two blanks after the name as well: "MA  "
        // matches neither "MACD  " nor "MAVOL  ".
        if (label->text().startsWith(prefix))
            return label;
    }
    return nullptr;
}

// Gives the button texts in child order. A missing row gives an empty list, which differs from
// every list the tests expect.
QStringList buttonsOfRow(ZRChartIndicatorPopup &popup, const QString &prefix)
{
    QStringList texts;
    if (ZRLabel *title = rowTitle(popup, prefix)) {
        for (ZRButton *button : title->parentWidget()->findChildren<ZRButton *>())
            texts.append(button->text());
    }
    return texts;
}

// Clicks the first button with this text in the row. A missing row or button is a fatal failure,
// but it ends only this helper, not the test that called it.
void clickRowButton(ZRChartIndicatorPopup &popup, const QString &prefix, const QString &text)
{
    ZRLabel *title = rowTitle(popup, prefix);
    ASSERT_NE(title, nullptr) << prefix.toStdString();
    for (ZRButton *button : title->parentWidget()->findChildren<ZRButton *>()) {
        if (button->text() == text) {
            button->click();
            // The click may rebuild the rows, so the loop must not go on through a list taken
            // before it.
            return;
        }
    }
    FAIL() << "no button " << text.toStdString() << " in " << prefix.toStdString();
}

// Returns the fields of the unfolded editor, whole and decimal ones alike, through their common
// base class. An empty list means that no editor is open.
QList<QAbstractSpinBox *> editorFields(ZRChartIndicatorPopup &popup)
{
    flushDeletes();
    QWidget *editor = popup.findChild<QWidget *>(QStringLiteral("zrParamEditor"));
    return editor ? editor->findChildren<QAbstractSpinBox *>() : QList<QAbstractSpinBox *>{};
}

// Decimal fields are skipped, so the result can be shorter than the list passed in.
QList<int> intValues(const QList<QAbstractSpinBox *> &fields)
{
    QList<int> values;
    for (QAbstractSpinBox *box : fields) {
        if (auto *whole = qobject_cast<QSpinBox *>(box))
            values.append(whole->value());
    }
    return values;
}

// A member missing at any level gives an empty array, so a comparison fails plainly without a
// check at each step.
QJsonArray storedMaPeriods()
{
    return settingsOnDisk()
        .value(QStringLiteral("indicator_params"))
        .toObject()
        .value(QStringLiteral("MA"))
        .toObject()
        .value(QStringLiteral("periods"))
        .toArray();
}

// The frame is a member and therefore exists before SetUp runs. A test that needs stored settings
// read first cannot use this fixture and builds its own frame.
class IndicatorPopupTest : public SettingsProcessTest
{
protected:
    void SetUp() override
    {
        showFrame(frame, {900, 600});
        frame.setMainIndicators({EnZRIndicatorType::MA, EnZRIndicatorType::BOLL});
        frame.setSubIndicators({EnZRIndicatorType::VOL});
    }

    // Sends the signal for the settings panel and flushes, so that a panel replaced by this call
    // is really gone. The result can be null, and callers check it.
    ZRChartIndicatorPopup *open()
    {
        Q_EMIT frame.topBar()->settingsRequested();
        flushDeletes();
        return frame.indicatorPopup();
    }

    ZRChartFrame frame;
};

} // namespace

TEST_F(IndicatorPopupTest, OpeningTwiceLeavesOneAndTheFrameClosesIt)
{
    ZRChartIndicatorPopup *first = open();
    ASSERT_NE(first, nullptr);
    // The panel is a window of its own without a parent, so Qt does not delete it as a child of
    // the frame.
    EXPECT_EQ(first->parent(), nullptr);
    // The guarded pointer turns null when the first panel is destroyed, so the test can ask about
    // it without touching freed memory.
    QPointer<ZRChartIndicatorPopup> guard = first;
    ZRChartIndicatorPopup *second = open();
    EXPECT_TRUE(guard.isNull());
    ASSERT_NE(second, nullptr);
    int open = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        open += qobject_cast<ZRChartIndicatorPopup *>(w) != nullptr;
    EXPECT_EQ(open, 1);
    // The panel sits below the top bar's first row.
    EXPECT_EQ(second->pos(), frame.topBar()->mapToGlobal(QPoint(6, 36)));
}

TEST_F(IndicatorPopupTest, TheSettingsIconLeftOfTheAdjustmentOpensThePanel)
{
    frame.setPeriod(ZRKlineType::Day);
    ZRChartTopBar *bar = frame.topBar();
    // Both rectangles start empty, so a hit area missing from the bar is caught by the assertions
    // below.
    QRectF settings;
    QRectF drop;
    for (const ZRTopBarHit &hit : bar->hits()) {
        if (hit.kind == ZRTopBarHit::kSettings)
            settings = hit.rect;
        else if (hit.kind == ZRTopBarHit::kAdjustDropDown)
            drop = hit.rect;
    }
    ASSERT_FALSE(settings.isEmpty());
    ASSERT_FALSE(drop.isEmpty());
    // The two areas may touch but not overlap, and they share the same top edge.
    EXPECT_LE(settings.right(), drop.left());
    EXPECT_EQ(settings.top(), drop.top());
    QTest::mouseClick(bar, Qt::LeftButton, {}, settings.center().toPoint());
    EXPECT_NE(frame.indicatorPopup(), nullptr);
}

TEST_F(IndicatorPopupTest, RowsShowWhatIsOnAndTheEditorsFoldAndUnfold)
{
    ZRChartIndicatorPopup *popup = open();
    ASSERT_NE(popup, nullptr);
    // The button texts are single Unicode characters, and the minus is U+2212, not the ASCII
    // hyphen, so a lookup with "-" would find nothing.
    const QString more = QStringLiteral("\u22EF");
    const QString minus = QStringLiteral("\u2212");
    // A row that is on offers the editor and removal, in this order; a row that is off offers only
    // the plus.
    EXPECT_EQ(buttonsOfRow(*popup, QStringLiteral("MA  ")), (QStringList{more, minus}));
    EXPECT_EQ(buttonsOfRow(*popup, QStringLiteral("BOLL  ")), (QStringList{more, minus}));
    EXPECT_EQ(buttonsOfRow(*popup, QStringLiteral("EMA  ")), QStringList{QStringLiteral("+")});
    EXPECT_EQ(buttonsOfRow(*popup, QStringLiteral("SAR  ")), QStringList{QStringLiteral("+")});
    EXPECT_EQ(buttonsOfRow(*popup, QStringLiteral("MACD  ")), QStringList{QStringLiteral("+")});
    EXPECT_EQ(rowTitle(*popup, QStringLiteral("MA  "))->textColorKey(), QStringLiteral("ct-chart-primary"));
    EXPECT_EQ(rowTitle(*popup, QStringLiteral("EMA  "))->textColorKey(), QStringLiteral("ct-text-h1"));
    EXPECT_EQ(rowTitle(*popup, QStringLiteral("MAVOL  "))->text(), QStringLiteral("MAVOL  文30007"));
    EXPECT_TRUE(editorFields(*popup).isEmpty());

    clickRowButton(*popup, QStringLiteral("MA  "), more);
    EXPECT_EQ(intValues(editorFields(*popup)), (QList<int>{5, 10, 20, 30}));
    // The panel grows to the unfolded editor: nothing is cut.
    QWidget *editor = popup->findChild<QWidget *>(QStringLiteral("zrParamEditor"));
    ASSERT_NE(editor, nullptr);
    EXPECT_GE(popup->width(), popup->sizeHint().width());
    EXPECT_GE(popup->minimumWidth(), editor->minimumSizeHint().width() + 16);
    EXPECT_GE(popup->minimumWidth(), 230);
    // Only one editor is open at a time: unfolding BOLL folds MA, so the two fields found next are
    // all BOLL's.
    clickRowButton(*popup, QStringLiteral("BOLL  "), more);
    EXPECT_EQ(popup->expandedType(), EnZRIndicatorType::BOLL);
    const QList<QAbstractSpinBox *> boll = editorFields(*popup);
    ASSERT_EQ(boll.size(), 2);
    EXPECT_EQ(qobject_cast<QDoubleSpinBox *>(boll[1])->value(), 2.0);
    // A second click on the same button folds the editor.
    clickRowButton(*popup, QStringLiteral("BOLL  "), more);
    EXPECT_TRUE(editorFields(*popup).isEmpty());

    // Removing MA hides its editor; adding it again shows it unfolded again.
    clickRowButton(*popup, QStringLiteral("MA  "), more);
    clickRowButton(*popup, QStringLiteral("MA  "), minus);
    EXPECT_EQ(frame.mainIndicators(), QList<EnZRIndicatorType>{EnZRIndicatorType::BOLL});
    EXPECT_TRUE(editorFields(*popup).isEmpty());
    clickRowButton(*popup, QStringLiteral("MA  "), QStringLiteral("+"));
    // Adding appends to the end, so MA now comes after BOLL although it was first at the start.
    EXPECT_EQ(frame.mainIndicators(), (QList<EnZRIndicatorType>{EnZRIndicatorType::BOLL, EnZRIndicatorType::MA}));
    // No click on the editor button was needed: the panel remembers the unfolded type while its
    // row is off.
    EXPECT_EQ(editorFields(*popup).size(), 4);

    // A language change rebuilds the panel and keeps the open editor.
    IZRMessageDispatch::sendSync(kZRMsg_LanguageChanged, nullptr);
    EXPECT_EQ(popup->expandedType(), EnZRIndicatorType::MA);
    EXPECT_EQ(editorFields(*popup).size(), 4);
}

TEST_F(IndicatorPopupTest, TypingWritesEachChangeAndRetypingWritesNothing)
{
    ZRChartIndicatorPopup *popup = open();
    ASSERT_NE(popup, nullptr);
    clickRowButton(*popup, QStringLiteral("MA  "), QStringLiteral("\u22EF"));
    // value(0) gives null for an empty list and the cast passes it on, so a missing editor ends in
    // the assertion below.
    auto *first = qobject_cast<QSpinBox *>(editorFields(*popup).value(0));
    ASSERT_NE(first, nullptr);
    // With the old text selected, the first digit replaces the 5 and is not added to it.
    first->selectAll();
    QTest::keyClick(first, Qt::Key_1);
    // Each key is written at once: 1 is stored first, then 12. The other three periods keep their
    // places.
    EXPECT_EQ(storedMaPeriods(), (QJsonArray{1, 10, 20, 30}));
    // The same field takes the second key, so writing a change must not rebuild the editor under
    // the cursor.
    QTest::keyClick(first, Qt::Key_2);
    EXPECT_EQ(storedMaPeriods(), (QJsonArray{12, 10, 20, 30}));
    const auto *param = dynamic_cast<const ZRIndicatorMA *>(frame.indicatorParam(EnZRIndicatorType::MA).get());
    ASSERT_NE(param, nullptr);
    EXPECT_EQ(param->periods, (QList<int>{12, 10, 20, 30}));

    // The same values again: nothing written.
    ASSERT_TRUE(QFile::remove(zrChartSettingsPath()));
    // The file was removed, so any write would bring it back. The signal is emitted by hand
    // because a spin box does not send it when its value stays the same.
    Q_EMIT first->valueChanged(12);
    EXPECT_FALSE(settingsFileExists());
}

TEST_F(IndicatorPopupTest, TheCandleStyleAndDisplayChoicesReachTheFrame)
{
    ZRChartIndicatorPopup *popup = open();
    ASSERT_NE(popup, nullptr);
    frame.setHollowCandle(false);
    // The style was changed directly on the frame, so the open panel is refreshed before its row
    // is used.
    popup->refresh();
    clickRowButton(*popup, QStringLiteral("文30170"), QStringLiteral("文30172"));
    EXPECT_TRUE(frame.hollowCandle());
    EXPECT_TRUE(chartOnDisk().value(QStringLiteral("hollow")).toBool());
    flushDeletes();
    // The row is looked up again after the flush, so the styles come from its current buttons: the
    // chosen one is primary, the others secondary.
    for (ZRButton *button : rowTitle(*popup, QStringLiteral("文30170"))->parentWidget()->findChildren<ZRButton *>())
        EXPECT_EQ(button->zrStyle(), button->text() == QStringLiteral("文30172") ? ZRButton::kPrimaryLight
                                                                               : ZRButton::kSecondaryLight);
    // The same button text appears in more than one row, so only the row prefix decides which
    // setting is switched off.
    clickRowButton(*popup, QStringLiteral("文30117"), QStringLiteral("文30174"));
    EXPECT_FALSE(frame.nowPriceLineVisible());
    clickRowButton(*popup, QStringLiteral("文30169"), QStringLiteral("文30174"));
    EXPECT_FALSE(frame.tradePointVisible());
}

TEST_F(IndicatorPopupTest, InTimeShareOnlyATitleAndTheNoteShow)
{
    frame.setKlineBars(plainBars(50));
    frame.subscribe(QStringLiteral("hk00700"));
    frame.enterTimeShare(1);
    ZRChartIndicatorPopup *popup = open();
    ASSERT_NE(popup, nullptr);
    flushDeletes();
    QStringList texts;
    for (ZRLabel *label : popup->findChildren<ZRLabel *>())
        texts.append(label->text());
    // Comparing the whole list proves that no indicator row is left. The note's placeholder has
    // been filled with text 30007.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("文30164"), QStringLiteral("文30168 文30007")}));
    EXPECT_TRUE(popup->findChildren<ZRButton *>().isEmpty());
    // Back in K-line mode the open panel is not rebuilt.
    frame.setPeriod(ZRKlineType::Day);
    flushDeletes();
    // Still the same two labels: a change of mode alone does not refresh a panel that is already
    // open.
    EXPECT_EQ(popup->findChildren<ZRLabel *>().size(), 2);
}

TEST_F(IndicatorPopupTest, APanelWhoseFrameIsGoneDoesNothing)
{
    auto other = std::make_unique<ZRChartFrame>();
    // The panel lives on the stack and outlasts its frame, the reverse of the usual order.
    ZRChartIndicatorPopup popup(other.get());
    popup.refresh();
    ZRLabel *title = rowTitle(popup, QStringLiteral("EMA  "));
    ASSERT_NE(title, nullptr);
    QPointer<ZRButton> plus = title->parentWidget()->findChild<ZRButton *>();
    other.reset();
    // Destroying the frame must not take the panel's buttons with it, or the click below would
    // have no target.
    ASSERT_FALSE(plus.isNull());
    plus->click();
    // A refresh without a frame clears the old rows and builds no new ones, so no label remains.
    popup.refresh();
    flushDeletes();
    EXPECT_TRUE(popup.findChildren<ZRLabel *>().isEmpty());
}

// The settings file is read before any frame of the process exists.
class StoredIndicatorPopupTest : public SettingsProcessTest
{
};

TEST_F(StoredIndicatorPopupTest, StoredListsShowAtMostEightFieldsAndAnUnreadableCrPeriodItsDefault)
{
    // The editor button exists only on rows that are on, so the stored sub list has to switch on
    // both indicators unfolded below.
    ZR_FRAME_SETTINGS_CASE(
        R"({"chart":{"main":[1],"sub":[13,18]},"indicator_params":{"RSI":{"periods":[1,2,3,4,5,6,7,8,9,10]},"CR":{"period":1}}})");
    ZRChartFrame stored;
    showFrame(stored, {900, 600});
    Q_EMIT stored.topBar()->settingsRequested();
    ZRChartIndicatorPopup *popup = stored.indicatorPopup();
    ASSERT_NE(popup, nullptr);
    clickRowButton(*popup, QStringLiteral("RSI  "), QStringLiteral("\u22EF"));
    // Ten periods are stored and the first eight are shown, in their stored order.
    EXPECT_EQ(intValues(editorFields(*popup)), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    clickRowButton(*popup, QStringLiteral("CR  "), QStringLiteral("\u22EF"));
    const QList<QAbstractSpinBox *> cr = editorFields(*popup);
    ASSERT_FALSE(cr.isEmpty());
    auto *period = qobject_cast<QSpinBox *>(cr[0]);
    // The stored period of 1 lies below the field's minimum of 2. Showing 26 proves that the
    // default was used, since clamping would have given 2.
    EXPECT_EQ(period->value(), 26);
    EXPECT_EQ(period->minimum(), 2);
}
