/*
 * Builds a bar of title, lock and settings buttons and keeps its icons and texts in step with the
 * lock state, the language and the compact form. State changes end in setLocked, which picks the
 * lock icon and calls retranslate; a language message calls retranslate directly. A click on the
 * lock changes nothing here: it is only signalled, and the bar shows a new state once setLocked is
 * called.
 */
#include "ZRUIKit/Order/ZROrderPanelHeader.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/StdUI/ZRIconButton.h"
#include "ZRStdUI/StdUI/ZRLabel.h"

#include <QHBoxLayout>

struct ZROrderPanelHeader::Private
{
    ZRLabel *title = nullptr;
    ZRIconButton *lock = nullptr;
    ZRIconButton *settings = nullptr;
    QHBoxLayout *layout = nullptr;
    bool locked = true;
    bool actionsOnly = false;
};

ZROrderPanelHeader::ZROrderPanelHeader(QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<Private>())
{
    setObjectName(QStringLiteral("zrOrderPanelHeader"));
    setFixedHeight(40);
    d->title = new ZRLabel(this);
    d->title->setZrStyle(ZRLabel::kH1);
    d->title->setFontWeight(QFont::DemiBold);
    d->lock = new ZRIconButton(this);
    d->lock->setObjectName(QStringLiteral("zrOrderTradeLock"));
    d->lock->setIconColorStyle(FIconColorStyle::H1);
    d->settings = new ZRIconButton(QStringLiteral("icon_trade_setting_24.svg"), FIconColorStyle::H1, this);
    d->settings->setObjectName(QStringLiteral("zrOrderTradeSettings"));
    for (ZRIconButton *button : {d->lock, d->settings}) {
        button->setFixedSize(24, 24);
        button->setIconMargins(0);
    }
    d->layout = new QHBoxLayout(this);
    d->layout->setContentsMargins(16, 0, 16, 0);
    d->layout->setSpacing(12);
    d->layout->addWidget(d->title, 1);
    d->layout->addWidget(d->lock);
    d->layout->addWidget(d->settings);

    connect(d->lock, &QAbstractButton::clicked, this, &ZROrderPanelHeader::lockClicked);
    connect(d->settings, &QAbstractButton::clicked, this, [] {
        // The main window opens the trade settings; nothing here binds the id.
        IZRMessageDispatch::postAsync(kZRMsg_OpenTradeSettings, std::make_shared<ZRMessageBody>());
    });
    // The handler captures this, so the destructor has to unbind it before the object is gone.
    IZRMessageDispatch::bind(kZRMsg_LanguageChanged,
                             [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { retranslate(); }, this);
    // Last, because it sets the first lock icon and, through retranslate, the texts of the title
    // and both buttons, which must exist by then.
    setLocked(true);
}

ZROrderPanelHeader::~ZROrderPanelHeader()
{
    IZRMessageDispatch::unBind(this);
}

void ZROrderPanelHeader::setLocked(bool locked)
{
    d->locked = locked;
    QString icon = QStringLiteral("icon_trade_unlocked_24.svg");
    if (locked)
        icon = d->actionsOnly ? QStringLiteral("icon_trade_lock_16.svg") : QStringLiteral("icon_trade_lock_24.svg");
    d->lock->setSvgIconName(icon);
    retranslate();
}

bool ZROrderPanelHeader::isLocked() const
{
    return d->locked;
}

void ZROrderPanelHeader::setActionsOnly()
{
    // A second call changes nothing.
    if (d->actionsOnly)
        return;
    d->actionsOnly = true;
    d->title->hide();
    d->settings->setSvgIconName(QStringLiteral("icon_trade_setting_16.svg"));
    // Same state, set again: the lock icon depends on actionsOnly, raised just above, so a locked
    // bar changes from the 24 to the 16 picture.
    setLocked(d->locked);
    d->layout->setContentsMargins(6, 0, 6, 0);
    d->layout->setSpacing(8);
    for (ZRIconButton *button : {d->lock, d->settings}) {
        button->setFixedSize(16, 36);
        // 10 above and below leave a 16 × 16 icon in a button that can be clicked over the full
        // 36.
        button->setIconMargins(0, 10, 0, 10);
    }
    // The width is the sum of the layout: 6 + 16 + 8 + 16 + 6 = 52. It also replaces the fixed
    // height of 40 from the constructor, so a changed margin, spacing or button size has to be
    // carried over here.
    setFixedSize(52, 36);
}

bool ZROrderPanelHeader::isActionsOnly() const
{
    return d->actionsOnly;
}

ZRIconButton *ZROrderPanelHeader::lockButton() const
{
    return d->lock;
}

ZRIconButton *ZROrderPanelHeader::settingsButton() const
{
    return d->settings;
}

void ZROrderPanelHeader::retranslate()
{
    d->title->setText(IZRLang::tr(60003));
    // The text depends on the lock state as well as the language, which is why setLocked comes
    // through here too.
    const QString lockText = IZRLang::tr(d->locked ? 60154 : 60255);
    d->lock->setFunctionTooltipText(lockText);
    d->lock->setAccessibleName(lockText);
    const QString settingsText = IZRLang::tr(60256);
    d->settings->setFunctionTooltipText(settingsText);
    d->settings->setAccessibleName(settingsText);
}
