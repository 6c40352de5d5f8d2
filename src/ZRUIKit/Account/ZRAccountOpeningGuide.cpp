/*
 * Keeps the user's account state current and runs two popups that replace each other. Login,
 * logout and account messages lead to refreshState(), which re-reads the user data service and
 * emits stateChanged only on a change. The host calls showIntroFor(), which builds or reuses the
 * notice, and the notice's button leads through onOpenClicked() to the QR popup. Leaving kGuide
 * closes both.
 */
#include "ZRUIKit/Account/ZRAccountOpeningGuide.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/User/IZRUserDataService.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Message/ZRMessageIds.h"
#include "ZRStdUI/StdUI/Popup/ZRPopup.h"
#include "ZRStdUI/StdUI/ZRButton.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRUIKit/Account/ZRDownloadQrPopup.h"
#include "ZRUIKit/Account/ZROpenAccountEntry.h"

#include <QLabel>
#include <QPixmap>
#include <QPointer>

#include <algorithm>

// The popups are created over the host and not owned here, so each QPointer turns null when its
// widget is deleted from outside.
struct ZRAccountOpeningGuide::Private
{
    QPointer<ZRPopup> introPopup;
    QPointer<ZRDownloadQrPopup> qrPopup;
    QPointer<QWidget> host;
    QPointer<QWidget> introPane;
    QPointer<QLabel> illustration;
    QPointer<ZRLabel> title;
    QPointer<ZRLabel> description;
    QPointer<ZRButton> openButton;
    // With this start value the constructor's refreshState() emits only for another state, and
    // nobody can be connected by then, so an owner reads the first state from state().
    EnGuideState lastState = kCards;
};

ZRAccountOpeningGuide::ZRAccountOpeningGuide(QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>())
{
    // The message body is ignored: one handler suits all of these because the state is read
    // afresh.
    for (const ZRMsgId id : {kZRMsg_LoginSuccess, kZRMsg_Logout, kZRMsg_LoginReady, kZRMsg_LoginFailed,
                             kZRMsg_AccountUpdate})
        IZRMessageDispatch::bind(
            id, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { refreshState(); }, this);
    IZRMessageDispatch::bind(
        kZRMsg_LanguageChanged,
        [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) {
            // The text goes in first, as the new description may wrap to another height.
            updateContent();
            relayoutIntro();
        },
        this);
    refreshState();
}

// The popups are not children of this object and would outlast it.
ZRAccountOpeningGuide::~ZRAccountOpeningGuide()
{
    closePopups();
}

ZRAccountOpeningGuide::EnGuideState ZRAccountOpeningGuide::stateFor(const ZRUserInfo &info, bool hasProfile)
{
    if (!hasProfile || info.uin == 0)
        return kBlank;
    return ZROpenAccountEntry::shouldShow(info, true) ? kGuide : kCards;
}

bool ZRAccountOpeningGuide::shouldShowGuide(const ZRUserInfo &info, bool hasProfile)
{
    return stateFor(info, hasProfile) == kGuide;
}

ZRAccountOpeningGuide::EnGuideState ZRAccountOpeningGuide::state() const
{
    IZRUserDataService *user = IZRUserDataService::instance();
    return user ? stateFor(user->userInfo(), user->hasUserInfo()) : kBlank;
}

bool ZRAccountOpeningGuide::shouldShowGuide() const
{
    return state() == kGuide;
}

void ZRAccountOpeningGuide::refreshState()
{
    const EnGuideState s = state();
    if (s == d->lastState)
        return;
    // Stored before the popups close and the signal goes out, so a refreshState() called from a
    // slot finds no change and does not announce it twice.
    d->lastState = s;
    ZRLOG_INFO(Trade, "[account-guide] state -> {}", int(s));
    if (s != kGuide)
        closePopups();
    Q_EMIT stateChanged(s);
}

void ZRAccountOpeningGuide::showIntroFor(QWidget *host)
{
    // Reads the live state, not lastState, so a change that no message has announced yet counts
    // too.
    if (!host || state() != kGuide) {
        closePopups();
        return;
    }
    d->host = host;
    // Only one of the two popups is up at a time.
    if (d->qrPopup) {
        d->qrPopup->close();
        d->qrPopup = nullptr;
    }
    // An existing notice is kept; relayoutIntro() then places it over the new host.
    ensureIntroPopup(host);
    if (!d->introPopup)
        return;
    relayoutIntro();
    d->introPopup->present();
    ZRLOG_INFO(Trade, "[account-guide] 弹窗①「尚未开户」呈现（无关闭入口）");
}

// Clears the child pointers together with the popup, so ensureIntroPopup() builds a new one next
// time, and updateContent() and relayoutIntro() do nothing until then.
void ZRAccountOpeningGuide::forgetIntroPopup()
{
    if (d->introPopup)
        d->introPopup->close();
    d->introPopup = nullptr;
    d->introPane = nullptr;
    d->illustration = nullptr;
    d->title = nullptr;
    d->description = nullptr;
    d->openButton = nullptr;
}

void ZRAccountOpeningGuide::closePopups()
{
    forgetIntroPopup();
    if (d->qrPopup)
        d->qrPopup->close();
    d->qrPopup = nullptr;
}

bool ZRAccountOpeningGuide::isIntroPopupVisible() const
{
    return d->introPopup && d->introPopup->isVisible();
}

bool ZRAccountOpeningGuide::isQrPopupVisible() const
{
    return d->qrPopup && d->qrPopup->isVisible();
}

ZRPopup *ZRAccountOpeningGuide::introPopup() const
{
    return d->introPopup;
}

ZRDownloadQrPopup *ZRAccountOpeningGuide::qrPopup() const
{
    return d->qrPopup;
}

void ZRAccountOpeningGuide::ensureIntroPopup(QWidget *host)
{
    if (d->introPopup)
        return;
    auto *popup = new ZRPopup(host);
    popup->setMinimumPanelSize(QSize(320, 280));
    popup->setTitleBarVisible(false);

    auto *pane = new QWidget;
    pane->setObjectName(QStringLiteral("zrAccountGuideIntroPane"));
    auto *illustration = new QLabel(pane);
    illustration->setObjectName(QStringLiteral("zrGuideIllustration"));
    illustration->setAlignment(Qt::AlignCenter);
    QPixmap picture(QStringLiteral(":/image/illustration_account_unopened_288.png"));
    // Without the picture the label stays empty, but its 288 by 288 space is kept.
    if (!picture.isNull()) {
        // At ratio 2 a picture 576 pixels wide covers 288 logical ones.
        picture.setDevicePixelRatio(2);
        illustration->setPixmap(picture);
    }
    auto *title = new ZRLabel(pane);
    title->setObjectName(QStringLiteral("zrGuideTitle"));
    title->setZrStyle(ZRLabel::kH2);
    title->setFontWeight(QFont::DemiBold);
    title->setTextColorKey(QStringLiteral("ct-text-h1"));
    title->setTextOverflow(ZRLabel::kElideRight);
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto *description = new ZRLabel(pane);
    description->setObjectName(QStringLiteral("zrGuideDesc"));
    description->setZrStyle(ZRLabel::kBody);
    description->setTextColorKey(QStringLiteral("ct-text-h1"));
    description->setTextOverflow(ZRLabel::kWrap);
    description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto *button = new ZRButton(pane);
    button->setObjectName(QStringLiteral("zrGuideOpenButton"));
    button->setZrStyle(ZRButton::kNeutral);
    button->setCursor(Qt::PointingHandCursor);
    connect(button, &ZRButton::clicked, this, &ZRAccountOpeningGuide::onOpenClicked);

    popup->setContentWidget(pane);
    // These must be set before the three calls at the end, which work through d and skip null
    // pointers.
    d->introPopup = popup;
    d->introPane = pane;
    d->illustration = illustration;
    d->title = title;
    d->description = description;
    d->openButton = button;
    applyButtonFont();
    updateContent();
    relayoutIntro();
}

// Copies the description's font, so it must run after the description has its style.
void ZRAccountOpeningGuide::applyButtonFont()
{
    if (d->openButton && d->description)
        d->openButton->setFont(d->description->font());
}

void ZRAccountOpeningGuide::updateContent()
{
    if (d->title)
        d->title->setText(IZRLang::tr(60276));
    if (d->description)
        d->description->setText(IZRLang::tr(60277));
    if (d->openButton)
        d->openButton->setText(IZRLang::tr(10021));
}

void ZRAccountOpeningGuide::relayoutIntro()
{
    if (!d->introPane || !d->illustration || !d->title || !d->description || !d->openButton)
        return;
    // Everything under the description moves with its height h, which is at least 32. With h = 50
    // the button starts at 417 and ends at 445, and 16 more give the 461 of introWindowHeight().
    const int h = std::max(32, d->description->heightForWidth(288));
    d->illustration->setGeometry(16, 16, 288, 288);
    d->title->setGeometry(16, 320, 288, 20);
    d->description->setGeometry(16, 348, 288, h);
    d->openButton->setGeometry(16, h + 367, 288, 28);
    if (d->introPopup && d->host)
        d->introPopup->applyLayout(d->host, 320, introWindowHeight());
}

// Must match the button's place in relayoutIntro(): 367 + 28 + 16 = 411 besides the text. The
// fallback 443 is that plus the least text height of 32.
int ZRAccountOpeningGuide::introWindowHeight() const
{
    if (!d->description)
        return 443;
    return std::max(32, d->description->heightForWidth(288)) + 411;
}

void ZRAccountOpeningGuide::onOpenClicked()
{
    // Directly connected slots run before the QR popup appears; showQrPopup() then checks that the
    // host still exists.
    Q_EMIT openRequested();
    ZRLOG_INFO(Trade, "[account-guide] 点击「立即开户」→ 关弹窗①、弹弹窗②（落地页待接）");
    showQrPopup();
}

void ZRAccountOpeningGuide::ensureQrPopup(QWidget *host)
{
    if (d->qrPopup)
        return;
    auto *popup = new ZRDownloadQrPopup(host);
    popup->setCaptionId(60278);
    d->qrPopup = popup;
}

void ZRAccountOpeningGuide::showQrPopup()
{
    if (!d->host)
        return;
    // The notice is dropped, not just hidden, so showIntroFor() builds another.
    forgetIntroPopup();
    ensureQrPopup(d->host);
    d->qrPopup->openFor(d->host);
    ZRLOG_INFO(Trade, "[account-guide] 弹窗②「二维码」呈现（标题栏 + 关闭按钮）");
}
