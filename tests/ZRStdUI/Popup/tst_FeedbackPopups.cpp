/*
 * Checks the popups that ask, warn or notify: how each is answered, what it reports, and how its
 * texts, icons and height follow from its settings. Most popups here sit on a shown host widget
 * and delete themselves after closing, so the tests hold them through guarded pointers and wait
 * for the deferred delete. Popups that block in exec get their answer from a timer queued
 * beforehand. The last test feeds text that looks like markup to all three kinds and to the
 * dialog.
 */
#include "ZRPopupFixture.h"

#include "ZRStdUI/StdUI/CZRNoticeButton.h"
#include "ZRStdUI/StdUI/CZRNoticePopup.h"
#include "ZRStdUI/StdUI/CZRNotificationPopup.h"
#include "ZRStdUI/StdUI/CZRQuestionButton.h"
#include "ZRStdUI/StdUI/CZRQuestionPopup.h"
#include "ZRStdUI/StdUI/Popup/ZRPopup.h"
#include "ZRStdUI/StdUI/ZRCheckBox.h"
#include "ZRStdUI/StdUI/ZRDialog.h"
#include "ZRStdUI/StdUI/ZRIconButton.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/StdUI/ZRSvgWidget.h"

#include <QTimer>

using zrtest::PopupFixture;

namespace {
// Qt breaks a line at this character without starting a new paragraph. The popups put it where the
// caller's text has a newline or a written backslash and n.
const QChar kLineSeparator(0x2028);
} // namespace

// Each way of closing must give one answer in total, either confirmed or cancelled, and must lead
// to the popup's deletion. Closing without a button counts as cancelled.
TEST_F(PopupFixture, QuestionAnswersOnce)
{
    enum How { kConfirm, kCancel, kClose };
    const struct
    {
        const char *name;
        How how;
        int confirmed;
        int cancelled;
    } cases[] = {{"confirm", kConfirm, 1, 0}, {"cancel", kCancel, 0, 1}, {"close twice", kClose, 0, 1}};
    QWidget host;
    host.resize(400, 300);
    host.show();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh popup per case, held by a QPointer because it deletes itself after its answer.
        QPointer<CZRQuestionPopup> popup = new CZRQuestionPopup(&host);
        popup->setMessage(QStringLiteral("Cancel the order?"));
        QSignalSpy confirmed(popup.data(), &CZRQuestionPopup::confirmed);
        QSignalSpy cancelled(popup.data(), &CZRQuestionPopup::cancelled);
        popup->openFor(&host);
        EXPECT_TRUE(popup->isVisible());
        if (c.how == kConfirm) {
            popup->confirmButton()->click();
        } else if (c.how == kCancel) {
            popup->cancelButton()->click();
        } else {
            popup->close();
            // The popup still exists here, since its delete is only pending. The second close must
            // not report cancelled again.
            popup->close();
        }
        EXPECT_EQ(confirmed.size(), c.confirmed);
        EXPECT_EQ(cancelled.size(), c.cancelled);
        EXPECT_TRUE(zrtest::waitDeleted(popup.data())) << "one popup asks one question";
    }
}

TEST_F(PopupFixture, QuestionTextsIconAndDontRemind)
{
    CZRQuestionPopup popup;
    EXPECT_EQ(popup.cancelButton()->text(), IZRLang::tr(70001));
    EXPECT_EQ(popup.confirmButton()->text(), IZRLang::tr(70002));
    EXPECT_EQ(popup.dontRemindCheckBox()->text(), IZRLang::tr(60609));
    // Guards the comparison above, which would also hold if both texts were empty for want of a
    // translation.
    EXPECT_FALSE(IZRLang::tr(60609).isEmpty());

    // The row starts hidden; a box checked before hiding does not count.
    EXPECT_FALSE(popup.isDontRemindChecked());
    popup.setDontRemindVisible(true);
    // Checked while the row shows, so that hiding it afterwards proves the visible state counts:
    // the box stays ticked, yet the answer is no.
    popup.dontRemindCheckBox()->setChecked(true);
    EXPECT_TRUE(popup.isDontRemindChecked());
    popup.setDontRemindVisible(false);
    EXPECT_FALSE(popup.isDontRemindChecked());

    // The first form holds a backslash and the letter n as two characters, the second a real
    // newline. Both must end as one line separator.
    for (const QString &message : {QStringLiteral("one\\ntwo"), QStringLiteral("one\ntwo")}) {
        popup.setMessage(message);
        EXPECT_EQ(popup.messageLabel()->text(), QStringLiteral("one") + kLineSeparator + QStringLiteral("two"));
    }

    // Each entry is a piece of text with its colour token. A piece without a token adds text but
    // no colour span, and an empty piece adds neither, so four entries give two spans.
    popup.setMessageSpans({{QStringLiteral("Sell "), QString()},
                           {QString(), QStringLiteral("ct-text-h2")},
                           {QStringLiteral("100"), QStringLiteral("ct-text-h1")},
                           {QStringLiteral("\\nshares"), QStringLiteral("ct-text-h2")}});
    EXPECT_EQ(popup.messageLabel()->text(), QStringLiteral("Sell 100") + kLineSeparator + QStringLiteral("shares"));
    const auto spans = popup.messageLabel()->colorSpans();
    ASSERT_EQ(spans.size(), 2);
    // "Sell " fills positions 0 to 4, so "100" starts at 5 with length 3. The last piece starts at
    // 8 and has length 7, not 8, because its two written characters for the line break have become
    // one separator before the six letters of "shares".
    EXPECT_EQ(spans[0].start, 5);
    EXPECT_EQ(spans[0].length, 3);
    EXPECT_EQ(spans[0].colorKey, QStringLiteral("ct-text-h1"));
    EXPECT_EQ(spans[1].start, 8);
    EXPECT_EQ(spans[1].length, 7);
    // A plain message also has to drop the spans of the previous one, or they would colour
    // unrelated characters.
    popup.setMessage(QStringLiteral("plain"));
    EXPECT_TRUE(popup.messageLabel()->colorSpans().isEmpty());

    // The message takes the heading style while there is no title. Setting a title moves it to the
    // body style, and an empty title hides the title label and brings the heading style back.
    EXPECT_EQ(popup.messageLabel()->zrStyle(), ZRLabel::kH2);
    popup.setTitle(QStringLiteral("Title"));
    EXPECT_FALSE(popup.titleLabel()->isHidden());
    EXPECT_EQ(popup.messageLabel()->zrStyle(), ZRLabel::kBody);
    popup.setTitle(QString());
    EXPECT_TRUE(popup.titleLabel()->isHidden());
    EXPECT_EQ(popup.messageLabel()->zrStyle(), ZRLabel::kH2);

    const struct
    {
        int icon;
        const char *svg;
        const char *token;
    } icons[] = {{1, "icon_notification_warn_24.svg", "ct-notification-warn"},
                 {2, "icon_notification_important_18.svg", "ct-notification-important"},
                 {7, "icon_notification_question_24.svg", "ct-notification-question"}};
    for (const auto &i : icons) {
        // Cast from a plain number, so that the table can pass 7, which has to show the question
        // icon.
        popup.setIcon(CZRQuestionPopup::EnZRQuestionIcon(i.icon));
        EXPECT_EQ(popup.icon()->svgName(), QLatin1String(i.svg));
        EXPECT_EQ(popup.icon()->iconColorToken(), QLatin1String(i.token));
    }
    // Switching the warning off goes back to the question icon.
    popup.setWarningIcon(true);
    popup.setWarningIcon(false);
    EXPECT_EQ(popup.icon()->svgName(), QStringLiteral("icon_notification_question_24.svg"));
    // Drops any pending delete request, which must not reach an object on the stack.
    QCoreApplication::removePostedEvents(&popup, QEvent::DeferredDelete);
}

// Rebuilds the expected height from the visible parts and compares it with the popup's own, so a
// change to a margin in the layout has to be made here too.
TEST_F(PopupFixture, QuestionHeight)
{
    QWidget host;
    host.resize(400, 300);
    host.show();
    const struct
    {
        const char *name;
        bool iconVisible;
        bool titleBar;
        bool dontRemind;
        const char *message;
    } cases[] = {
        {"icon, one line", true, false, false, "Short"},
        {"no icon, one line", false, false, false, "Short"},
        {"title bar", true, true, false, "Short"},
        {"long message and don't remind", true, false, true,
         "A long message that wraps over several lines of the question popup's text column, and on and on."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto *popup = new CZRQuestionPopup(&host);
        popup->setIconVisible(c.iconVisible);
        popup->setTitleBarVisible(c.titleBar);
        popup->setDontRemindVisible(c.dontRemind);
        popup->setMessage(QLatin1String(c.message));
        popup->openFor(&host);
        // The text column has a fixed width, so the wrapped height follows from it and is
        // independent of the popup's current size.
        const int message = popup->messageLabel()->heightForWidth(CZRQuestionPopup::kTextWidth);
        int text = message;
        // The checkbox row adds its own height and two gaps of 8.
        if (c.dontRemind)
            text += popup->dontRemindCheckBox()->sizeHint().height() + 8 + 8;
        // Text and icon stand side by side, so the taller one decides: the text with 6 extra
        // pixels, or the icon's 32.
        const int upper = std::max(text + 6, c.iconVisible ? 32 : 0);
        // The minimum panel height of 116 holds the icon's 32 + 28 + 56.
        const int expected = std::max(upper + 28 + 56 + (c.titleBar ? 36 : 0), 116);
        // With a message 20 high, the icon wins with 32 and the panel is 32 + 28 + 56 = 116, or
        // 152 with the title bar. Without the icon the sum is 26 + 84 = 110, which the minimum
        // lifts to 116. A popup taller than the screen's available area is cut to that area.
        EXPECT_EQ(popup->height(), std::min(expected, QGuiApplication::primaryScreen()->availableGeometry().height()));
        EXPECT_EQ(popup->width(), 320);
        EXPECT_EQ(popup->messageLabel()->size(), QSize(CZRQuestionPopup::kTextWidth, message));
        if (!c.iconVisible) {
            // Makes sure that the case without icon really falls below the minimum; otherwise it
            // would not test it.
            EXPECT_LT(upper, 32) << "a one-line message without icon is lower than the icon";
        }
        popup->close();
    }
    // Carries out the deletes left pending by the closed popups while their host is still alive.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Runs one notice per way of ending it: 0 for cancel, 1 for confirm, 2 for closing without an
// answer. The state of the check box is handed back in each case, also after a cancel.
TEST_F(PopupFixture, NoticeExecResults)
{
    QWidget host;
    host.resize(400, 300);
    host.show();
    enum How { kCancel, kConfirm, kCloseButton, kEscape };
    const struct
    {
        const char *name;
        How how;
        bool check;
        int result;
    } cases[] = {{"cancel", kCancel, false, 0},
                 {"confirm", kConfirm, true, 1},
                 {"close button", kCloseButton, true, 2},
                 {"escape", kEscape, false, 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<CZRNoticePopup> popup = new CZRNoticePopup(&host);
        popup->setHeading(QStringLiteral("Heading"));
        popup->setMessage(QStringLiteral("Message"));
        popup->setCheckVisible(true);
        popup->setCheckChecked(c.check);
        QSignalSpy finished(popup.data(), &CZRNoticePopup::finished);
        // Queued before exec, which blocks; the timer fires once the popup waits.
        QTimer::singleShot(0, popup.data(), [&] {
            // The last branch goes through close() and must give the same 2 as the close button.
            if (c.how == kCancel)
                popup->cancelButton()->click();
            else if (c.how == kConfirm)
                popup->confirmButton()->click();
            else if (c.how == kCloseButton)
                popup->closeButton()->click();
            else
                popup->close();
        });
        // Starts as the opposite of the expected value, so the comparison below passes only if
        // exec writes to it.
        bool checked = !c.check;
        EXPECT_EQ(popup->exec(&checked), c.result);
        EXPECT_EQ(checked, c.check);
        // The caller can still read the popup after exec, because the delete is deferred and runs
        // only in the wait at the end of the round.
        ASSERT_FALSE(popup.isNull()) << "exec returns while the popup still exists";
        EXPECT_EQ(finished.size(), 1);
        EXPECT_TRUE(zrtest::waitDeleted(popup.data()));
    }
}

// Deleting the host takes the popup with it in the middle of exec. The wait must end with 2.
TEST_F(PopupFixture, NoticeDestroyedWhileWaiting)
{
    auto *host = new QWidget;
    host->resize(400, 300);
    host->show();
    auto *popup = new CZRNoticePopup(host);
    // The box is ticked and the variable below starts as true, so the false at the end can only
    // come from exec, which no longer has a popup to ask.
    popup->setCheckChecked(true);
    QTimer::singleShot(0, host, [host] { delete host; });
    bool checked = true;
    // The popup pointer dangles once this returns and is not used again.
    EXPECT_EQ(popup->exec(&checked), 2);
    EXPECT_FALSE(checked);
}

TEST_F(PopupFixture, NoticeStaysOpenTextsAndStatus)
{
    CZRNoticePopup popup;
    QSignalSpy clicked(&popup, &CZRNoticePopup::confirmClicked);
    QSignalSpy finished(&popup, &CZRNoticePopup::finished);
    // In this mode a click on confirm reports confirmClicked each time and does not finish the
    // popup, so two clicks give two reports.
    popup.setConfirmStaysOpen(true);
    popup.confirmButton()->click();
    popup.confirmButton()->click();
    EXPECT_EQ(clicked.size(), 2);
    EXPECT_EQ(finished.size(), 0);

    popup.setConfirmText(QStringLiteral("Go"));
    // The button is as wide as its text plus 24 pixels, so a new text has to resize it.
    EXPECT_EQ(popup.confirmButton()->width(),
              QFontMetrics(popup.confirmButton()->font()).horizontalAdvance(QStringLiteral("Go")) + 24);
    IZRLang::switchLanguage(kZRLangEn);
    EXPECT_EQ(popup.confirmButton()->text(), QStringLiteral("Go")) << "the caller's text stays";
    EXPECT_EQ(popup.cancelButton()->text(), QStringLiteral("Cancel")) << "the default follows the language";
    IZRLang::switchLanguage(kZRLangZhCn);
    EXPECT_EQ(popup.cancelButton()->text(), IZRLang::tr(70001));

    popup.setCheckVisible(false);
    popup.setCheckChecked(true);
    // Unlike the question popup's row, which counts as unchecked while hidden.
    EXPECT_TRUE(popup.isCheckChecked()) << "reported also while hidden";
    popup.setCloseVisible(false);
    // The hidden close button gives up its width.
    EXPECT_EQ(popup.closeButton()->width(), 0);

    // A status of 7 shows the question icon; the next call proves that a known status replaces it.
    popup.setStatus(CZRNoticePopup::EnZRNoticeStatus(7));
    EXPECT_EQ(popup.statusIcon()->svgName(), QStringLiteral("icon_notification_question_24.svg"));
    popup.setStatus(CZRNoticePopup::kNoticeSuccess);
    EXPECT_EQ(popup.statusIcon()->svgName(), QStringLiteral("icon_notification_success_24.svg"));
    EXPECT_EQ(popup.statusIcon()->iconColorToken(), QStringLiteral("ct-notification-success"));
    EXPECT_EQ(popup.statusIcon()->iconBackdropColorToken(), QStringLiteral("ct-icon-anti"));
    popup.setHeading(QStringLiteral("a\\nb"));
    EXPECT_EQ(popup.headingLabel()->text(), QStringLiteral("a") + kLineSeparator + QStringLiteral("b"));
    popup.setZrStyle(CZRNoticePopup::kDefault);
    EXPECT_EQ(popup.property("zrStyle").toInt(), 0);
}

TEST_F(PopupFixture, NotificationMessageAndSignals)
{
    QWidget host;
    host.resize(400, 300);
    host.show();
    // Opens a notification with the given message, measures it and closes it. Returns the popup's
    // height together with the height of the message label.
    auto heightFor = [&](const QString &message) {
        auto *popup = new CZRNotificationPopup(&host);
        popup->setHeading(QStringLiteral("Order sent"));
        popup->setMessage(message);
        popup->openFor(&host);
        const int h = popup->height();
        // A hidden label may still hold some old height, so it is counted as 0.
        const int messageHeight = popup->messageLabel()->isHidden() ? 0 : popup->messageLabel()->height();
        EXPECT_GE(popup->headingLabel()->height(), 20);
        EXPECT_EQ(popup->messageLabel()->isHidden(), message.isEmpty());
        popup->close();
        return std::pair{h, messageHeight};
    };
    const auto [withMessage, messageHeight] = heightFor(QStringLiteral("One line"));
    const auto [without, none] = heightFor(QString());
    EXPECT_EQ(none, 0);
    EXPECT_GT(messageHeight, 0);
    // The message adds its own height and a gap of 8, and both vanish when it is empty. A message
    // 20 high, for example, makes the popup 28 higher.
    EXPECT_EQ(withMessage - without, messageHeight + 8);

    enum How { kConfirm, kCloseButton };
    // Confirming reports acknowledged and the close button reports dismissed; neither click may
    // report both.
    for (const How how : {kConfirm, kCloseButton}) {
        QPointer<CZRNotificationPopup> popup = new CZRNotificationPopup(&host);
        QSignalSpy acknowledged(popup.data(), &CZRNotificationPopup::acknowledged);
        QSignalSpy dismissed(popup.data(), &CZRNotificationPopup::dismissed);
        // Set before openFor, which must not reset it.
        popup->setStatus(CZRNotificationPopup::kNotificationSuccess);
        popup->openFor(&host);
        auto *icon = popup->findChild<ZRSvgWidget *>(QStringLiteral("zrNotificationIcon"));
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->svgName(), QStringLiteral("icon_notification_success_24.svg")) << "openFor keeps the status";
        // A status of 9 shows the important icon, and the change reaches a popup that is already
        // open.
        popup->setStatus(CZRNotificationPopup::EnZRNotificationStatus(9));
        EXPECT_EQ(icon->svgName(), QStringLiteral("icon_notification_important_18.svg"));
        if (how == kConfirm)
            popup->confirmButton()->click();
        else
            popup->findChild<ZRIconButton *>(QStringLiteral("zrNotificationClose"))->click();
        EXPECT_EQ(acknowledged.size(), how == kConfirm ? 1 : 0);
        EXPECT_EQ(dismissed.size(), how == kConfirm ? 0 : 1);
        EXPECT_TRUE(zrtest::waitDeleted(popup.data()));
    }
}

// A server's text that looks like markup shows as it stands in every popup:
// all its characters take their room, no image or link is made of them.
TEST_F(PopupFixture, ServerTextsShowLiterally)
{
    // As rich text this would become an image and its characters would disappear from the label.
    const QString text = QStringLiteral("<img src=http://x/>");
    CZRNoticePopup notice;
    notice.setHeading(text);
    notice.setMessage(text);
    CZRNotificationPopup notification;
    notification.setMessage(text);
    CZRQuestionPopup question;
    question.setMessage(text);
    ZRDialog dialog;
    dialog.setContentText(text);
    const std::pair<const char *, ZRLabel *> labels[] = {
        {"notice heading", notice.headingLabel()},
        {"notice message", notice.messageLabel()},
        {"notification message", notification.messageLabel()},
        {"question message", question.messageLabel()},
        {"dialog content", dialog.contentLabel()},
    };
    for (const auto &[name, label] : labels) {
        SCOPED_TRACE(name);
        EXPECT_EQ(label->text(), text);
        // Checks the stored format. The pictures compared further down also catch a label that
        // stores the format but paints in another way.
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        // It looks the same as when told outright to draw plain text.
        label->setFixedSize(400, 60);
        // Grabbed at a fixed size and before the format is set by hand, so the format is the only
        // thing that could make the two pictures differ. grab() renders a widget that was never
        // shown.
        const QImage shown = label->grab().toImage();
        label->setTextFormat(Qt::PlainText);
        EXPECT_EQ(label->grab().toImage(), shown);
    }
    // Tooltips render markup of their own accord: a caller's text is made literal.
    EXPECT_EQ(zrPlainToolTip(QStringLiteral("00700 Tencent")), QStringLiteral("00700 Tencent"));
    // The angle brackets are escaped, so a tooltip that reads its text as markup shows them as
    // characters. A text without such characters comes back unchanged, as the line above checks.
    EXPECT_FALSE(zrPlainToolTip(text).contains(QStringLiteral("<img")));
    EXPECT_TRUE(zrPlainToolTip(text).contains(QStringLiteral("&lt;img src=http://x/&gt;")));
}
