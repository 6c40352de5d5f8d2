/*
 * Tests the widgets that lead a user to open an account: the guide with its notice, the entry
 * button and the QR popup. A fake user data service supplies the profile; the tests edit it and
 * then send a message synchronously, which makes the widgets read it again. Because the message is
 * handled before the call returns, results can be checked on the next line. The sizes and
 * positions checked in the QR popup depend on its mode and on the height of its caption.
 */
#include "ZRAccountTestSupport.h"

#include "ZRCore/Message/ZRMessageIds.h"
#include "ZRStdUI/StdUI/Popup/ZRPopupTitleBar.h"
#include "ZRStdUI/StdUI/ZRButton.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRUIKit/Account/ZRAccountOpeningGuide.h"
#include "ZRUIKit/Account/ZRDownloadQrPopup.h"
#include "ZRUIKit/Account/ZROpenAccountEntry.h"
#include "ZRUIKit/Support/ZRFakeUserDataService.h"
#include "common/ZRTestWait.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>

namespace {

// The body carries no data, so the fake user has to be edited before this is sent. Handlers have
// run by the time it returns.
void sendLoginReady()
{
    IZRMessageDispatch::sendSync(kZRMsg_LoginReady, std::make_shared<ZRMessageBody>());
}

} // namespace

// The id and the profile are checked before the status: id 0 or a missing profile gives kBlank
// even with status 31. With both present, 31 gives kCards, while 0 and 30 give kGuide. The entry
// is hidden in the kCards case alone.
TEST(AccountGuide, StatesByProfile)
{
    struct Case
    {
        int64_t uin;
        int32_t status;
        bool hasProfile;
        ZRAccountOpeningGuide::EnGuideState state;
        bool entryShown;
    };
    const Case cases[] = {
        {0, 31, true, ZRAccountOpeningGuide::kBlank, true},
        {7, 31, false, ZRAccountOpeningGuide::kBlank, true},
        {7, 31, true, ZRAccountOpeningGuide::kCards, false},
        {7, 0, true, ZRAccountOpeningGuide::kGuide, true},
        {7, 30, true, ZRAccountOpeningGuide::kGuide, true},
    };
    for (const Case &c : cases) {
        ZRUserInfo info;
        info.uin = c.uin;
        info.clientStatus = c.status;
        EXPECT_EQ(ZRAccountOpeningGuide::stateFor(info, c.hasProfile), c.state) << c.uin << ' ' << c.status;
        EXPECT_EQ(ZROpenAccountEntry::shouldShow(info, c.hasProfile), c.entryShown) << c.uin << ' ' << c.status;
    }
    // No fake user exists in this test, so the guide and the entry's shouldShow without arguments
    // must cope with a missing service.
    ZRAccountOpeningGuide orphan;
    EXPECT_EQ(orphan.state(), ZRAccountOpeningGuide::kBlank) << "no user data service";
    EXPECT_FALSE(orphan.shouldShowGuide());
    EXPECT_TRUE(ZROpenAccountEntry::shouldShow());
}

TEST(AccountGuide, OneSignalPerChange)
{
    // Declared before the guide, so the service is there when the guide is built and is still
    // there when the guide is destroyed.
    ZRFakeUserDataService user;
    ZRAccountOpeningGuide guide;
    QSignalSpy changed(&guide, &ZRAccountOpeningGuide::stateChanged);
    EXPECT_EQ(guide.state(), ZRAccountOpeningGuide::kBlank) << "no profile yet";
    guide.refreshState();
    EXPECT_EQ(changed.count(), 0) << "announced at construction already";
    user.info().uin = 7;
    user.info().clientStatus = 30;
    sendLoginReady();
    // The second message finds the same profile, so the state stays kGuide and the count stays at
    // one.
    sendLoginReady();
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.last().at(0).value<ZRAccountOpeningGuide::EnGuideState>(), ZRAccountOpeningGuide::kGuide);
    user.info().clientStatus = 31;
    // An account update must trigger the same re-reading as a login; status 31 then moves the
    // guide on to kCards.
    IZRMessageDispatch::sendSync(kZRMsg_AccountUpdate, std::make_shared<ZRMessageBody>());
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.last().at(0).value<ZRAccountOpeningGuide::EnGuideState>(), ZRAccountOpeningGuide::kCards);
}

TEST(AccountGuide, OpenNowSwapsTheNoticeForTheQrPopup)
{
    ZRFakeUserDataService user;
    user.info().uin = 7;
    user.info().clientStatus = 0;
    QWidget host;
    host.resize(800, 600);
    host.show();
    ZRAccountOpeningGuide guide;
    guide.showIntroFor(&host);
    ASSERT_TRUE(guide.isIntroPopupVisible());
    ZRPopup *intro = guide.introPopup();
    EXPECT_FALSE(intro->isTitleBarVisible()) << "no close button";
    EXPECT_EQ(intro->size(), QSize(320, 443)) << "a one-line description";
    auto *picture = intro->findChild<QLabel *>(QStringLiteral("zrGuideIllustration"));
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->pixmap().isNull());

    // Starts as true so that the check below also fails if openRequested is never emitted. The
    // lambda records the popup's state at the moment of the signal, which can't be seen once click
    // returns.
    bool qrWhenAsked = true;
    QObject::connect(&guide, &ZRAccountOpeningGuide::openRequested, &guide,
                     [&] { qrWhenAsked = guide.isQrPopupVisible(); });
    QSignalSpy opened(&guide, &ZRAccountOpeningGuide::openRequested);
    intro->findChild<ZRButton *>(QStringLiteral("zrGuideOpenButton"))->click();
    EXPECT_EQ(opened.count(), 1);
    EXPECT_FALSE(qrWhenAsked) << "openRequested comes before the QR popup";
    EXPECT_FALSE(guide.isIntroPopupVisible());
    EXPECT_TRUE(guide.isQrPopupVisible());
    // The caption is one of the ids written to the test language packs, so the popup has real text
    // to measure.
    EXPECT_EQ(guide.qrPopup()->captionId(), 60278u);

    // Showing the notice again closes the QR popup; leaving kGuide closes all.
    guide.showIntroFor(&host);
    // The two popups exclude each other, whichever of them is opened last.
    EXPECT_TRUE(guide.isIntroPopupVisible());
    EXPECT_FALSE(guide.isQrPopupVisible());
    // Status 31 ends kGuide. The notice closes on the message, and a later showIntroFor has no
    // effect.
    user.info().clientStatus = 31;
    sendLoginReady();
    EXPECT_FALSE(guide.isIntroPopupVisible());
    guide.showIntroFor(&host);
    EXPECT_FALSE(guide.isIntroPopupVisible()) << "not in kGuide";
}

TEST(AccountEntry, VisibilityClicksAndWidth)
{
    ZRFakeUserDataService user;
    QWidget parent;
    // The entry is created after its parent and so destroyed first. It then leaves the parent's
    // child list, and the parent doesn't try to delete an object on the stack.
    ZROpenAccountEntry entry(&parent);
    parent.show();
    EXPECT_TRUE(entry.isVisible()) << "no profile yet";
    user.info().uin = 7;
    user.info().clientStatus = 31;
    sendLoginReady();
    EXPECT_FALSE(entry.isVisible());
    // Logging out brings the entry back, although the client status is still 31: id 0 wins over
    // the status.
    user.info().uin = 0;
    IZRMessageDispatch::sendSync(kZRMsg_Logout, std::make_shared<ZRMessageBody>());
    EXPECT_TRUE(entry.isVisible());

    QSignalSpy opened(&entry, &ZROpenAccountEntry::openRequested);
    // Sends a press with each button and no release. One signal in total means that the left
    // button alone counts, and that it acts on the press.
    for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton, Qt::LeftButton}) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), entry.mapToGlobal(QPointF(10, 10)), button,
                          button, Qt::NoModifier);
        QApplication::sendEvent(&entry, &press);
    }
    EXPECT_EQ(opened.count(), 1);

    const ZRLabel *label = entry.findChild<ZRLabel *>();
    ASSERT_NE(label, nullptr);
    const int textWidth = label->fontMetrics().horizontalAdvance(label->text());
    // The width is the text plus 16, but at least 72. A text of 50 would give 66 and so 72, while
    // one of 80 gives 96.
    EXPECT_EQ(entry.width(), std::max(72, textWidth + 16));
    EXPECT_EQ(entry.height(), 28);
    IZRLang::switchLanguage(kZRLangEn);
    // The event is sent by hand, after the language was switched, so the entry loads the English
    // text and works out its width again.
    QEvent languageChange(QEvent::LanguageChange);
    QApplication::sendEvent(&entry, &languageChange);
    EXPECT_EQ(entry.width(), std::max(72, label->fontMetrics().horizontalAdvance(QStringLiteral("T10021")) + 16));
    // The language holds for the whole process, so it is put back for the tests that follow.
    IZRLang::switchLanguage(kZRLangZhCn);

    // Both skins paint without a fault.
    const QImage image = entry.grab().toImage();
    EXPECT_EQ(image.width(), entry.width());
}

TEST(DownloadQrPopup, SizesByModeAndCaption)
{
    QWidget host;
    host.resize(900, 700);
    host.show();
    auto *popup = new ZRDownloadQrPopup(&host);
    EXPECT_EQ(popup->captionHeight(), 16) << "caption 0 is empty";
    popup->setCaptionId(60278);
    const int c = popup->captionHeight();
    popup->openFor(&host);
    ASSERT_TRUE(popup->isVisible());
    // With the caption height c, the popup is c + 356 high; a caption of 20 gives 376. The width
    // is the 288 picture with 16 on either side.
    EXPECT_EQ(popup->size(), QSize(320, c + 356));
    auto *qr = popup->findChild<QLabel *>(QStringLiteral("zrDownloadQrImage"));
    ASSERT_NE(qr, nullptr);
    EXPECT_FALSE(qr->pixmap().isNull());
    EXPECT_EQ(qr->geometry(), QRect(16, 0, 288, 288));

    // Moves the popup away from where it was opened, so a second placement by openFor would show
    // as a changed position.
    popup->move(popup->pos() + QPoint(13, 7));
    const QPoint moved = popup->pos();
    popup->openFor(&host);
    EXPECT_EQ(popup->pos(), moved) << "a second openFor does not move it";

    popup->setQuoteUpgradeGuideVisible(true);
    const int c2 = popup->captionHeight();
    EXPECT_GE(c2, 20);
    // The guide mode is wider, and 16 higher for the same caption, which matches the picture
    // moving down from y 0 to 16.
    EXPECT_EQ(popup->size(), QSize(644, c2 + 372));
    EXPECT_EQ(qr->geometry(), QRect(320, 16, 288, 288));
    auto *guideClose = popup->findChild<QWidget *>(QStringLiteral("zrDownloadQrGuideClose"));
    ASSERT_NE(guideClose, nullptr);
    EXPECT_TRUE(guideClose->isVisible());
    // 608 is the picture's right edge, 320 + 288, so the close button begins where the picture
    // ends.
    EXPECT_EQ(guideClose->geometry().topLeft(), QPoint(608, 16));
    // The plate keeps the picture's corner colour inside its rounded edge.
    const QImage plate = qr->pixmap().toImage();
    // The pixmap is drawn at twice the label's 288. The corner pixel is transparent because of the
    // rounding, and a point near the middle of the top edge is plain white.
    EXPECT_EQ(plate.size(), QSize(576, 576));
    EXPECT_EQ(qAlpha(plate.pixel(0, 0)), 0);
    EXPECT_EQ(plate.pixelColor(288, 4), QColor(Qt::white));
    popup->close();
}

TEST(DownloadQrPopup, MissingPictureKeepsTheLabel)
{
    // Takes the images away before the popup is built, so its picture can't load. The label must
    // still exist, with no pixmap, and changing the mode must not alter that.
    ASSERT_TRUE(QResource::unregisterResource(zrtest::accountSkinRcc()));
    QWidget host;
    auto *popup = new ZRDownloadQrPopup(&host);
    auto *qr = popup->findChild<QLabel *>(QStringLiteral("zrDownloadQrImage"));
    ASSERT_NE(qr, nullptr);
    EXPECT_TRUE(qr->pixmap().isNull());
    popup->setQuoteUpgradeGuideVisible(true);
    EXPECT_TRUE(qr->pixmap().isNull());
    // The registration is shared by the whole run: other tests need the images, and the
    // environment's TearDown unregisters them.
    ASSERT_TRUE(QResource::registerResource(zrtest::accountSkinRcc()));
    // Deleting the popup takes it out of the host's children, so the host doesn't delete it a
    // second time.
    delete popup;
}
