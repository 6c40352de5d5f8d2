/*
 * Checks the modal dialog and the independent popup window from the outside, through their
 * buttons, signals, geometry and window state. The dialog tests run its waiting loop with actions
 * queued in advance, then look at texts, dragging and painting. The popup tests first lay the
 * window out at a known width, so that the header's buttons can be found by object name and their
 * rectangles compared with exact numbers. All of them start from the fixture's language and
 * tables, and those that switch the language do so within their own body.
 */
#include "ZRPopupFixture.h"

#include "../../common/ZRComposeTestKit.h"

#include "ZRStdUI/StdUI/Popup/CZRIndependentPopup.h"
#include "ZRStdUI/StdUI/ZRButton.h"
#include "ZRStdUI/StdUI/ZRDialog.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/StdUI/ZRLineEdit.h"
#include "ZRStdUI/StdUI/ZRSvgWidget.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>

using zrtest::PopupFixture;

// Runs one dialog per way of ending it. The result is 1 for confirm, 0 for cancel and 2 for a
// dismissal, and only a dismissal emits the dismissed signal.
TEST_F(PopupFixture, DialogExecResults)
{
    enum How { kConfirm, kCancel, kEscape, kCloseIcon };
    const struct
    {
        const char *name;
        How how;
        int result;
    } cases[] = {{"confirm", kConfirm, 1}, {"cancel", kCancel, 0}, {"escape", kEscape, 2}, {"close icon", kCloseIcon, 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ZRDialog dialog;
        QSignalSpy dismissed(&dialog, &ZRDialog::dismissed);
        // exec blocks, so the action has to be queued before it. The zero timer fires once the
        // dialog's own event loop runs, and with the dialog as context it is dropped if the dialog
        // goes first.
        QTimer::singleShot(0, &dialog, [&] {
            if (c.how == kConfirm) {
                dialog.confirmButton()->click();
            } else if (c.how == kCancel) {
                dialog.cancelButton()->click();
            } else if (c.how == kEscape) {
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QCoreApplication::sendEvent(&dialog, &escape);
            } else {
                // The close icon gets a release without a press before it, at a point inside the
                // icon. The global position is mapped from the same point so that both agree.
                QMouseEvent release(QEvent::MouseButtonRelease, QPointF(6, 6), dialog.closeIcon()->mapToGlobal(QPointF(6, 6)),
                                    Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
                QCoreApplication::sendEvent(dialog.closeIcon(), &release);
            }
        });
        EXPECT_EQ(dialog.exec(), c.result);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dismissed.size(), c.result == 2 ? 1 : 0) << "a button's close is no dismissal";
    }
}

// A dialog deleted while exec waits (with its parent) ends the wait as a plain
// close instead of blocking until the application quits.
TEST_F(PopupFixture, DialogDestroyedWhileWaiting)
{
    // On the heap because the timer deletes it while exec is still running. The dialog is its
    // child and dies with it.
    auto *parent = new QWidget;
    QPointer<ZRDialog> dialog = new ZRDialog(parent);
    QTimer::singleShot(0, parent, [parent] { delete parent; });
    // A guard that fails the test instead of hanging it.
    bool timedOut = false;
    // Runs inside the same wait as exec. If the wait fails to end within 30 seconds, the timeout
    // sets the flag and quits the loops, so the test reports a failure.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        timedOut = true;
        QCoreApplication::exit(1);
    });
    guard.start(30000);
    // The call returns after its own object is gone, with 2, the same value as a dismissal. From
    // here on the dialog may be looked at only through the QPointer.
    EXPECT_EQ(dialog->exec(), 2);
    EXPECT_FALSE(timedOut);
    EXPECT_TRUE(dialog.isNull());
}

TEST_F(PopupFixture, DialogInputTextsAndStyle)
{
    ZRDialog dialog;
    EXPECT_EQ(dialog.zrStyleName(), QStringLiteral("kDefault"));
    EXPECT_EQ(dialog.property("zrStyleName").toString(), QStringLiteral("kDefault"));
    EXPECT_EQ(dialog.width(), 320);
    ASSERT_TRUE(dialog.findChild<QWidget *>(QStringLiteral("zrDialogContainer")));
    // isHidden instead of isVisible: the dialog is not shown yet, so isVisible would be false for
    // every child, whether hidden explicitly or not.
    EXPECT_TRUE(dialog.input()->isHidden());

    dialog.show();
    // The text is typed while the input shows, then the input is hidden and shown again. An empty
    // text afterwards proves that a draft does not survive hiding.
    dialog.setInputVisible(true);
    QTest::keyClicks(dialog.input(), QStringLiteral("draft"));
    dialog.setInputVisible(false);
    dialog.setInputVisible(true);
    EXPECT_TRUE(dialog.inputText().isEmpty()) << "hiding clears the input";

    // The second argument turns on password echo. That masks the display only; inputText still
    // returns the typed characters.
    dialog.setInputVisible(true, true);
    EXPECT_EQ(dialog.input()->echoMode(), QLineEdit::Password);
    QTest::keyClicks(dialog.input(), QStringLiteral("s3cret"));
    EXPECT_EQ(dialog.inputText(), QStringLiteral("s3cret"));

    EXPECT_EQ(dialog.cancelButton()->text(), IZRLang::tr(70001));
    // Only the confirm button gets a text of its own. After the switch to English it must keep
    // that text, while the untouched cancel button follows the language.
    dialog.setConfirmText(QStringLiteral("Unlock"));
    IZRLang::switchLanguage(kZRLangEn);
    EXPECT_EQ(dialog.confirmButton()->text(), QStringLiteral("Unlock"));
    EXPECT_EQ(dialog.cancelButton()->text(), QStringLiteral("Cancel"));

    dialog.setCheckVisible(true);
    dialog.setCheckChecked(true);
    EXPECT_TRUE(dialog.isCheckChecked());
}

TEST_F(PopupFixture, DialogDragsFromLabelsNotButtons)
{
    ZRDialog dialog;
    dialog.setTitle(QStringLiteral("Title"));
    dialog.setContentText(QStringLiteral("Some text"));
    dialog.move(200, 200);
    dialog.show();
    // The points used below reach x 15 within the label, so the layout must have given it its
    // width first.
    ASSERT_TRUE(zrtest::waitFor([&] { return dialog.contentLabel()->width() > 20; }));
    const QPoint start = dialog.pos();
    // Press at (5, 5) and move to (15, 25): the dialog has to follow by the difference, (10, 20).
    QTest::mousePress(dialog.contentLabel(), Qt::LeftButton, {}, QPoint(5, 5));
    // Built by hand so that buttons() reports the left button as held during the move.
    QMouseEvent move(QEvent::MouseMove, QPointF(15, 25), dialog.contentLabel()->mapToGlobal(QPointF(15, 25)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(dialog.contentLabel(), &move);
    // Ends the first drag. Without it the second half could not tell a drag begun on the button
    // from one left over from the label.
    QTest::mouseRelease(dialog.contentLabel(), Qt::LeftButton, {}, QPoint(15, 25));
    EXPECT_EQ(dialog.pos(), start + QPoint(10, 20));

    const QPoint afterLabel = dialog.pos();
    // The same press and move as on the label. No release follows, so the button is not clicked
    // and the dialog is not closed by it.
    QTest::mousePress(dialog.cancelButton(), Qt::LeftButton, {}, QPoint(5, 5));
    QMouseEvent moveOnButton(QEvent::MouseMove, QPointF(15, 25), dialog.cancelButton()->mapToGlobal(QPointF(15, 25)),
                             Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(dialog.cancelButton(), &moveOnButton);
    EXPECT_EQ(dialog.pos(), afterLabel) << "a press on a button starts no drag";
}

namespace {

// Finds a header button by its object name. The result is null when the header has no such button,
// so a test that is unsure asserts it before use.
QAbstractButton *action(CZRIndependentPopup &popup, const char *name)
{
    return popup.independentHeader()->findChild<QAbstractButton *>(QLatin1String(name));
}

// Lays the popup out at a width and lets its layouts settle.
void layOut(CZRIndependentPopup &popup, int width)
{
    popup.applyLayout(nullptr, width, 300);
    popup.present();
    // The result of the wait is dropped. A timeout therefore shows up in the geometry checks of
    // the calling test, not here.
    zrtest::waitFor([&] { return popup.independentHeader()->width() == width; });
}

} // namespace

// Follows one popup from a single title to two tabs, back to one title and then to none, and
// counts the change reports along the way.
TEST_F(PopupFixture, IndependentTitlesAndTabs)
{
    CZRIndependentPopup popup;
    EXPECT_EQ(popup.objectName(), QStringLiteral("zrIndependentPopup"));
    EXPECT_FALSE(popup.isTitleBarVisible());
    layOut(popup, 400);
    ASSERT_EQ(popup.independentHeader()->width(), 400);
    EXPECT_EQ(popup.independentHeader()->height(), CZRIndependentPopup::kStandardHeaderHeight);

    // One title: a static label at x 16 that lets a press through to the header.
    popup.setTitle(QStringLiteral("Order detail"));
    QAbstractButton *only = action(popup, "popupTitle0");
    ASSERT_TRUE(only);
    EXPECT_EQ(only->x(), 16);
    EXPECT_TRUE(only->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(only->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(popup.windowTitle(), QStringLiteral("Order detail"));
    popup.move(100, 100);
    popup.show();
    const QPoint start = popup.frameGeometry().topLeft();
    // The events go to the header directly, since sendEvent does no hit testing. The mouse
    // attribute checked above is what lets a real press on the title get there.
    zrtest::drag(popup.independentHeader(), only->geometry().center(), QPoint(25, 15));
    EXPECT_EQ(popup.frameGeometry().topLeft(), start + QPoint(25, 15)) << "a press on the title drags";

    // Two titles: clickable tabs, the current one in weight 600.
    QSignalSpy changed(&popup, &CZRIndependentPopup::currentTitleChanged);
    // The second argument makes index 1 current, so the later click on the first tab is a real
    // change. A change made by the caller is not reported back.
    popup.setTitles({QStringLiteral("Orders"), QStringLiteral("Fills")}, 1);
    EXPECT_EQ(changed.size(), 0) << "setTitles does not report";
    // The buttons are looked up anew after each change of titles, because nothing here promises
    // that the earlier ones are kept.
    QAbstractButton *first = action(popup, "popupTitle0");
    QAbstractButton *second = action(popup, "popupTitle1");
    ASSERT_TRUE(first && second);
    EXPECT_FALSE(first->testAttribute(Qt::WA_TransparentForMouseEvents));
    // A label without a weight of its own yields Thin, which matches neither expected value, so a
    // missing weight cannot pass as Normal.
    auto weight = [](QAbstractButton *tab) { return tab->findChild<ZRLabel *>()->fontWeight().value_or(QFont::Thin); };
    EXPECT_EQ(weight(second), QFont::DemiBold);
    EXPECT_EQ(weight(first), QFont::Normal);
    first->click();
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 0);
    EXPECT_EQ(popup.title(), QStringLiteral("Orders"));
    EXPECT_EQ(weight(action(popup, "popupTitle0")), QFont::DemiBold);
    // Index 0 is already current after the click, and 5 lies beyond the last index, 1. Neither
    // call may add a report.
    popup.setCurrentTitleIndex(0);
    popup.setCurrentTitleIndex(5);
    EXPECT_EQ(changed.size(), 1) << "the current index and an index out of range are ignored";

    // Back to a single static title without a report.
    popup.setTitle(QStringLiteral("Single"));
    EXPECT_EQ(popup.currentTitleIndex(), 0);
    EXPECT_EQ(changed.size(), 1);
    EXPECT_TRUE(action(popup, "popupTitle0")->testAttribute(Qt::WA_TransparentForMouseEvents));

    // An empty list leaves no current title: the index becomes -1 and the title empty.
    popup.setTitles({});
    EXPECT_EQ(popup.currentTitleIndex(), -1);
    EXPECT_TRUE(popup.title().isEmpty());
    popup.hide();
}

TEST_F(PopupFixture, IndependentTabsAreCapped)
{
    CZRIndependentPopup popup;
    // With the expand button off, three buttons of 36 pixels remain, which is where the 3 x 36 in
    // the width sum comes from.
    popup.setExpandVisible(false);
    layOut(popup, 400);
    // Long enough that each tab wants more than its share, so the cap and not the text decides the
    // width.
    const QString longTitle(40, QLatin1Char('M'));
    popup.setTitles({longTitle, longTitle, longTitle});
    // A = 400 - 3 x 36 - 16 = 276; each tab at most (276 - 2 x 16) / 3.
    int x = 16;
    // The gaps take 2 x 16 = 32 of the 276, and 244 / 3 rounds down to 81. The tabs then start at
    // x 16, 113 and 210, and the last one ends at 291, just before the first window button at 292.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        QAbstractButton *tab = action(popup, QStringLiteral("popupTitle%1").arg(i).toLatin1().constData());
        ASSERT_TRUE(tab);
        EXPECT_EQ(tab->geometry(), QRect(x, 0, 81, 36));
        x += 81 + 16;
    }
    // The window buttons sit at the right in the order minimise, maximise, close.
    EXPECT_EQ(action(popup, "popupMinimize")->geometry(), QRect(400 - 108, 0, 36, 36));
    EXPECT_EQ(action(popup, "popupMaximize")->geometry(), QRect(400 - 72, 0, 36, 36));
    EXPECT_EQ(action(popup, "popupClose")->geometry(), QRect(400 - 36, 0, 36, 36));
}

TEST_F(PopupFixture, IndependentMaximiseRestoreAndClose)
{
    CZRIndependentPopup popup;
    popup.setTitle(QStringLiteral("Detail"));
    layOut(popup, 420);
    popup.present();
    // The size before maximising. Restoring has to bring back this size and also the minimum and
    // maximum that fix it.
    const QSize fixed = popup.size();
    QAbstractButton *maximize = action(popup, "popupMaximize");
    maximize->click();
    // The window system may answer a state change later, so the state is polled instead of read at
    // once.
    EXPECT_TRUE(zrtest::waitFor([&] { return popup.isMaximized(); }));
    EXPECT_EQ(maximize->toolTip(), QStringLiteral("还原"));
    maximize->click();
    EXPECT_TRUE(zrtest::waitFor([&] { return !popup.isMaximized(); }));
    EXPECT_EQ(popup.size(), fixed);
    EXPECT_EQ(popup.minimumSize(), fixed);
    EXPECT_EQ(popup.maximumSize(), fixed);
    EXPECT_EQ(maximize->toolTip(), QStringLiteral("最大化"));

    popup.setMaximizeVisible(false);
    EXPECT_TRUE(maximize->isHidden());
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(200, 10),
                            popup.independentHeader()->mapToGlobal(QPointF(200, 10)), Qt::LeftButton, Qt::LeftButton,
                            Qt::NoModifier);
    QCoreApplication::sendEvent(popup.independentHeader(), &doubleClick);
    // Lets a state change that is only queued take effect. Otherwise the negative check below
    // could pass merely because it came too early.
    QCoreApplication::processEvents();
    EXPECT_FALSE(popup.isMaximized()) << "no maximising by double-click while the button is off";

    // The popup lives on the stack, so the guard becomes null early only if the popup's own close
    // deletes it.
    QPointer<CZRIndependentPopup> guard(&popup);
    QSignalSpy closed(&popup, &CZRIndependentPopup::closed);
    action(popup, "popupClose")->click();
    EXPECT_TRUE(popup.isVisible()) << "the close is queued";
    ASSERT_TRUE(closed.wait(10000));
    // Carries out any pending deleteLater now, so that a popup which deletes itself on close would
    // show in the guard.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(closed.size(), 1);
    EXPECT_FALSE(guard.isNull()) << "an independent popup only hides";
    EXPECT_FALSE(popup.isVisible());
    // A closed popup can be presented again, as it was hidden and not destroyed.
    popup.present();
    EXPECT_TRUE(popup.isVisible());
}

TEST_F(PopupFixture, IndependentPanelAndPin)
{
    CZRIndependentPopup popup;
    popup.setType(CZRIndependentPopup::kPanel);
    // A value of 5 is not accepted, and the panel type set before it stays.
    popup.setType(CZRIndependentPopup::Type(5));
    EXPECT_EQ(popup.type(), CZRIndependentPopup::kPanel);
    popup.setPinVisible(true);
    layOut(popup, 400);
    QWidget *header = popup.independentHeader();
    EXPECT_EQ(header->height(), 56);
    // The panel header has a strip 24 high and below it a title row of 32. A button of 20 at y 30
    // therefore has 6 pixels above and below it in that row.
    EXPECT_EQ(action(popup, "popupPin")->geometry(), QRect(6, 0, 32, 24));
    EXPECT_EQ(action(popup, "popupDetach")->geometry(), QRect(400 - 52, 30, 20, 20));
    EXPECT_EQ(action(popup, "popupMore")->geometry(), QRect(400 - 28, 30, 20, 20));
    EXPECT_EQ(action(popup, "popupClose")->geometry(), QRect(400 - 32, 0, 32, 24));
    popup.setTitles({QStringLiteral("A"), QStringLiteral("B")});
    EXPECT_EQ(action(popup, "popupTitle0")->geometry().topLeft(), QPoint(8, 24));

    QSignalSpy pin(&popup, &CZRIndependentPopup::pinRequested);
    // A click only asks for the pinned state, reporting true because the popup is not pinned. The
    // popup keeps its own state until the owner answers with setPinned.
    action(popup, "popupPin")->click();
    ASSERT_EQ(pin.size(), 1);
    EXPECT_TRUE(pin.at(0).at(0).toBool());
    EXPECT_EQ(action(popup, "popupPin")->toolTip(), QStringLiteral("置顶")) << "only setPinned changes the tooltip";
    popup.setPinned(true);
    EXPECT_EQ(action(popup, "popupPin")->toolTip(), QStringLiteral("取消置顶"));
    // Now that the popup is pinned, the same click asks for the opposite.
    action(popup, "popupPin")->click();
    EXPECT_FALSE(pin.at(1).at(0).toBool());

    // Multi-step: the back and forward arrows follow the titles and start disabled.
    popup.setType(CZRIndependentPopup::kMultiStep);
    EXPECT_EQ(header->height(), 36);
    EXPECT_FALSE(action(popup, "popupBack")->isHidden());
    EXPECT_FALSE(action(popup, "popupBack")->isEnabled());
    // Enables back and leaves forward off. The step is needed, because click() on a disabled
    // button does nothing.
    popup.setNavigationState(true, false);
    QSignalSpy back(&popup, &ZRPopup::backRequested);
    action(popup, "popupBack")->click();
    EXPECT_EQ(back.size(), 1);
}

// Without a compositor the dialog is an opaque window filled by its square
// panel: no rounded backdrop whose corners an X server shows black. With one
// the corners stay transparent.
TEST_F(PopupFixture, DialogWithoutCompositorIsOpaqueAndSquare)
{
    for (const bool composes : {true, false}) {
        SCOPED_TRACE(composes ? "composing" : "no compositor");
        // Must exist before the dialog, which is built under it, and is destroyed after the dialog
        // at the end of each round.
        zrtest::ComposeOverride compose(composes);
        ZRDialog dialog;
        dialog.setTitle(QStringLiteral("Title"));
        dialog.setContentText(QStringLiteral("Text"));
        dialog.adjustSize();
        EXPECT_EQ(dialog.testAttribute(Qt::WA_TranslucentBackground), composes);
        const QWidget *container = dialog.findChild<QWidget *>(QStringLiteral("zrDialogContainer"));
        ASSERT_NE(container, nullptr);
        EXPECT_EQ(container->property("zrSquare").toBool(), !composes) << "the style sheet's square corners";
        if (composes) {
            // Starts fully transparent, so a corner pixel the dialog does not paint keeps alpha 0.
            QImage image(dialog.size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            // DrawChildren alone leaves out the window's own background, so the picture holds just
            // what the child widgets paint.
            dialog.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
            EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "outside the rounded corner";
            continue;
        }
        // The point (-1, -1) means that no black pixel was found along the edge.
        EXPECT_EQ(zrtest::firstBlackEdgePixel(zrtest::onUncomposedScreen(dialog)), QPoint(-1, -1));
    }
}
