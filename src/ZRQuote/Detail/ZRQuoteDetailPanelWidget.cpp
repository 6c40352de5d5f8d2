/*
 * Stacks four embedded cards with dividers and a bulletin bar, and sizes itself to their content.
 * A new code goes to the cards and then to updateBulletin(), which picks the bulletin and
 * refreshes the statement watch; user messages and a closed bulletin lead there too. Card size
 * changes arrive as layout requests and end in relayout(), which applies what layoutPlan()
 * computes. The closed bulletins and the QR popup are shared by all panels of the process. Message
 * handlers and the watch are tied to the panel's address, so the destructor releases both.
 */
#include "ZRQuote/Detail/ZRQuoteDetailPanelWidget.h"

#include "ZRBizData/Module/ZRStatementPage.h"
#include "ZRBizData/User/IZRUserDataService.h"
#include "ZRCore/Component/IZRComponentModule.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRQuote/Detail/ZRQuoteBulletinBar.h"
#include "ZRStdUI/Card/ZRCardFactory.h"
#include "ZRStdUI/Card/ZRCardFrame.h"
#include "ZRUIKit/Account/ZRDownloadQrPopup.h"
#include "ZRUIKit/Chart/ZRMarketPrefix.h"

#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QPointer>
#include <QVBoxLayout>

#include <array>
#include <set>
#include <utility>

namespace {

// What one bulletin puts on the bar; an id of 0 means no such text. Kind 2, the US quote notice,
// shows text 31095 on orange without a link.
struct ZRBulletinRow
{
    int barStyle;
    int textId;
    int linkTextId;
};

// Indexed by bulletin kind.
constexpr std::array<ZRBulletinRow, 4> kZRBulletinRows{{
    {ZRQuoteBulletinBar::kInfo, 0, 0},
    {ZRQuoteBulletinBar::kInfo, 31087, 31088},
    {ZRQuoteBulletinBar::kOrange, 31095, 0},
    {ZRQuoteBulletinBar::kOrange, 31096, 31097},
}};

constexpr unsigned int kZRQuoteUpgradeCaptionId = 31094;

// The order here is the order on screen. The first card is special: no divider follows it, and its
// code stands for the panel's in firstCardCode().
const std::array<const char *, 4> kZRDetailCardTypes{"quote.brief", "quote.tick", "quote.orderbook",
                                                     "quote.broker_queue"};

// Null until a service exists and has user info. Callers ask again for each evaluation rather than
// keep the pointer.
const ZRUserInfo *zrDetailUserInfo()
{
    const IZRUserDataService *users = IZRUserDataService::instance();
    if (!users || !users->hasUserInfo())
        return nullptr;
    return &users->userInfo();
}

// A close is remembered for the rest of the run, by every panel, for the user
// who closed it: (uin, kind).
std::set<std::pair<int64_t, int>> g_zrBulletinDismissed;

int64_t zrDetailUin()
{
    // Without a user the id is 0, so a close made then is remembered under 0 and not for a user
    // who logs in later.
    const ZRUserInfo *info = zrDetailUserInfo();
    return info ? info->uin : 0;
}
QPointer<ZRDownloadQrPopup> g_zrDownloadQrPopup;

enum EnZRDetailMarket : int { kZRDetailNoMarket = 0, kZRDetailHk = 1, kZRDetailUs = 2, kZRDetailMainland = 3 };

int zrDetailMarketOf(const QString &code)
{
    switch (marketOfCode(code)) {
    case kZRMarketHk:
        return kZRDetailHk;
    case kZRMarketUs:
        return kZRDetailUs;
    // The three mainland exchanges share one quote permission, so they count as one market.
    case kZRMarketSh:
    case kZRMarketSz:
    case kZRMarketBj:
        return kZRDetailMainland;
    default:
        return kZRDetailNoMarket;
    }
}

// The profile of the session, null without a service or a loaded profile.

int zrDetailPermissionType(const ZRUserInfo &info, int market)
{
    switch (market) {
    case kZRDetailHk:
        return info.hk.type;
    case kZRDetailUs:
        return info.us.type;
    case kZRDetailMainland:
        return info.cn.type;
    default:
        return 0;
    }
}

// The permission type that the mobile app can upgrade, per market.
int zrUpgradablePermission(int market)
{
    switch (market) {
    case kZRDetailHk:
        return 1;
    case kZRDetailUs:
        return 4;
    case kZRDetailMainland:
        return 6;
    default:
        // Differs from the 0 that zrDetailPermissionType() gives for no market, so a code without
        // a market never matches and gets no upgrade bulletin.
        return -1;
    }
}

QWidget *zrCreateDetailDivider(QWidget *parent)
{
    auto *divider = new QWidget(parent);
    divider->setObjectName(QStringLiteral("quoteDetailDivider"));
    divider->setFixedHeight(ZRQuoteDetailPanelWidget::kDividerHeight);
    auto *layout = new QVBoxLayout(divider);
    // The margins and the line make up the fixed height: 8 + 1 + 8 = 17, which is kDividerHeight.
    // Change them together.
    layout->setContentsMargins(16, 8, 16, 8);
    layout->setSpacing(0);
    auto *line = new QFrame(divider);
    line->setObjectName(QStringLiteral("quoteDetailDividerLine"));
    line->setFixedHeight(1);
    layout->addWidget(line);
    return divider;
}

} // namespace

ZRQuoteDetailPanelWidget::ZRQuoteDetailPanelWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("quoteDetailPanel"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_bar = new ZRQuoteBulletinBar(this);
    m_bar->hide();
    layout->addWidget(m_bar);
    connect(m_bar, &ZRQuoteBulletinBar::closed, this, &ZRQuoteDetailPanelWidget::onBulletinClosed);
    connect(m_bar, &ZRQuoteBulletinBar::linkClicked, this, &ZRQuoteDetailPanelWidget::onBulletinLinkClicked);

    for (const char *type : kZRDetailCardTypes) {
        const bool first = m_cards.isEmpty();
        if (!first) {
            QWidget *divider = zrCreateDetailDivider(this);
            // Hidden, in step with the false stored next; relayout() only touches dividers whose
            // stored state differs from the plan.
            divider->hide();
            m_dividers.append(divider);
            m_dividerShown.append(false);
            layout->addWidget(divider);
        }
        // Nothing separates the brief card from what follows it.
        m_dividerMayFollow.append(!first);
        ZRCardFrame *card = zrCreateEmbeddedCard(QLatin1String(type), this);
        m_cards.append(card);
        if (first)
            layout->addWidget(card, 0);
        else
            layout->addWidget(card, 0, Qt::AlignTop);
    }
    // Takes up spare height, so the cards stay together at the top.
    layout->addStretch(1);
    relayout();

    const auto onUserChanged = [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { updateBulletin(firstCardCode()); };
    for (const ZRMsgId id :
         {kZRMsg_LoginSuccess, kZRMsg_LoginReady, kZRMsg_UserDetailRefreshed, kZRMsg_W8SignStateChanged})
        IZRMessageDispatch::bind(id, onUserChanged, this);
    // The business-data module forgets every statement watcher at logout, so
    // the next login must register afresh; the last user's bulletin goes.
    IZRMessageDispatch::bind(
        kZRMsg_Logout,
        [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) {
            // Cleared before the update: the empty code makes no watch wanted, the two agree, and
            // no removal is posted for a watcher already forgotten.
            m_watchRegistered = false;
            updateBulletin(QString());
        },
        this);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            &ZRQuoteDetailPanelWidget::updateStatementWatch);
}

ZRQuoteDetailPanelWidget::~ZRQuoteDetailPanelWidget()
{
    IZRMessageDispatch::unBind(this);
    if (m_watchRegistered)
        postStatementWatch(false);
}

void ZRQuoteDetailPanelWidget::applyCode(const QString &code)
{
    // An empty code leaves the cards and the bulletin as they are.
    if (code.isEmpty())
        return;
    for (ZRCardFrame *card : std::as_const(m_cards))
        card->applyCode(code);
    updateBulletin(code);
}

void ZRQuoteDetailPanelWidget::notifyCardsHidden()
{
    if (!isVisible())
        return;
    for (ZRCardFrame *card : std::as_const(m_cards)) {
        if (IZRComponentModule *module = card->module())
            module->onHidden();
    }
}

QSize ZRQuoteDetailPanelWidget::sizeHint() const
{
    return {kPreferredWidth, layoutPlan().height};
}

QSize ZRQuoteDetailPanelWidget::minimumSizeHint() const
{
    // The full height is also the minimum, so a parent layout that honours it does not squeeze the
    // cards; the width may shrink freely.
    return {0, layoutPlan().height};
}

ZRDownloadQrPopup *ZRQuoteDetailPanelWidget::downloadQrPopup()
{
    return g_zrDownloadQrPopup.data();
}

bool ZRQuoteDetailPanelWidget::isBulletinDismissed(int kind)
{
    // The current user is part of the key, so another user still sees a bulletin that this one
    // closed.
    return g_zrBulletinDismissed.count({zrDetailUin(), kind}) > 0;
}

void ZRQuoteDetailPanelWidget::onBulletinLinkClicked()
{
    if (m_kind == kW8Update) {
        IZRMessageDispatch::postAsync(kZRMsg_OpenW8Update, std::make_shared<ZRMessageBody>());
        ZRLOG_INFO(Quote, "[quote-detail] 点击 W-8BEN「去更新」 code={}", firstCardCode().toStdString());
        return;
    }
    if (m_kind != kQuoteUpgrade)
        return;
    QWidget *host = window();
    // The pointer turns null when the popup is destroyed, and the next click then builds a new
    // one. A living popup is reused, even by another panel, and opened for that panel's window.
    if (!g_zrDownloadQrPopup) {
        auto *popup = new ZRDownloadQrPopup(host);
        popup->setCaptionId(kZRQuoteUpgradeCaptionId);
        popup->setQuoteUpgradeGuideVisible(true);
        g_zrDownloadQrPopup = popup;
    }
    g_zrDownloadQrPopup->openFor(host);
    ZRLOG_INFO(Quote, "[quote-detail] 点击「去app升级」→ 下载二维码弹窗 code={}", firstCardCode().toStdString());
}

bool ZRQuoteDetailPanelWidget::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    // Qt sends this when a child's size hint or visibility changes, which is how the panel learns
    // that a card has gained or lost content.
    if (event->type() == QEvent::LayoutRequest)
        relayout();
    return handled;
}

void ZRQuoteDetailPanelWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    relayout();
    updateStatementWatch();
}

void ZRQuoteDetailPanelWidget::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // When the panel is hidden, isVisible() is already false here, so a registered watch is
    // withdrawn.
    updateStatementWatch();
}

// Walks from the last card up, so that each step knows whether any later card has content. A
// divider needs content on both sides. With the bar at 32 and cards of 100, 50, 0 and 60, only
// divider 1 shows, below the second card, and the height is 32 + 100 + 50 + 0 + 60 + 17 = 259.
ZRQuoteDetailPanelWidget::Plan ZRQuoteDetailPanelWidget::layoutPlan() const
{
    Plan plan;
    plan.height = m_barShown ? m_bar->sizeHint().height() : 0;
    plan.dividerShown = QList<bool>(m_dividers.size(), false);
    bool laterHasContent = false;
    for (qsizetype i = m_cards.size() - 1; i >= 0; --i) {
        const int h = m_cards.at(i)->sizeHint().height();
        plan.height += h;
        // There is one divider fewer than cards; the first test keeps i within the divider list.
        if (i + 1 < m_cards.size() && m_dividerMayFollow.at(i) && h > 0 && laterHasContent) {
            plan.dividerShown[i] = true;
            plan.height += kDividerHeight;
        }
        laterHasContent = laterHasContent || h > 0;
    }
    return plan;
}

void ZRQuoteDetailPanelWidget::relayout()
{
    const Plan plan = layoutPlan();
    for (qsizetype i = 0; i < m_dividers.size(); ++i) {
        // Showing or hiding a divider causes another layout request, which comes back here through
        // event(). Skipping what already matches lets that cycle end.
        if (plan.dividerShown.at(i) == m_dividerShown.at(i))
            continue;
        m_dividerShown[i] = plan.dividerShown.at(i);
        m_dividers.at(i)->setVisible(plan.dividerShown.at(i));
    }
    // The remembered height starts at -1, so the first pass resizes even a panel whose content has
    // height 0.
    if (plan.height != m_lastHeight) {
        m_lastHeight = plan.height;
        resize(width(), plan.height);
    }
}

void ZRQuoteDetailPanelWidget::updateBulletin(const QString &code)
{
    // Stored first, because updateStatementWatch() takes the market from m_code.
    m_code = code;
    updateStatementWatch();

    int kind = kNoBulletin;
    const int market = zrDetailMarketOf(code);
    const ZRUserInfo *info = code.isEmpty() ? nullptr : zrDetailUserInfo();
    if (info) {
        const int permission = zrDetailPermissionType(*info, market);
        const bool usNotice = ZRStatementPage::statementPending(*info);
        // Not null here: a profile was found, so the service exists.
        const IZRUserDataService *users = IZRUserDataService::instance();
        // The first match wins: W-8BEN for any code, then the US notice, then the upgrade. For a
        // US code with permission type 4 and all three due, closing one bulletin brings up the
        // next.
        if (users->needW8Sign() && !isBulletinDismissed(kW8Update))
            kind = kW8Update;
        else if (market == kZRDetailUs && usNotice && !isBulletinDismissed(kUsQuoteNotice))
            kind = kUsQuoteNotice;
        else if (!isBulletinDismissed(kQuoteUpgrade) && permission == zrUpgradablePermission(market))
            kind = kQuoteUpgrade;
    }

    if (kind == m_kind)
        return;
    m_kind = kind;
    // The bar is filled before it is shown. Without a bulletin it keeps its old texts, unseen, and
    // the row for kind 0 is not used.
    if (kind != kNoBulletin) {
        const ZRBulletinRow &row = kZRBulletinRows[size_t(kind)];
        m_bar->setKind(row.barStyle);
        m_bar->setTextId(row.textId);
        m_bar->setLinkTextId(row.linkTextId);
    }
    const bool wantShown = kind != kNoBulletin;
    // The bar's height is fixed, so going from one bulletin to another needs no new layout; only
    // showing or hiding it does.
    if (wantShown != m_barShown) {
        // Must be set before relayout(), since layoutPlan() counts the bar by this flag and not by
        // the widget's visibility.
        m_barShown = wantShown;
        m_bar->setVisible(wantShown);
        relayout();
        // Tells the parent layout that the size hint has changed.
        updateGeometry();
    }
}

void ZRQuoteDetailPanelWidget::updateStatementWatch()
{
    // The watch needs a visible panel, an active application and a US code; the profile is looked
    // up only when all three hold.
    bool wanted = isVisible() && QGuiApplication::applicationState() == Qt::ApplicationActive
                  && zrDetailMarketOf(m_code) == kZRDetailUs;
    if (wanted) {
        const ZRUserInfo *info = zrDetailUserInfo();
        wanted = info && ZRStatementPage::statementPending(*info);
    }
    // Only a change is posted, so repeated calls from show, hide, activation and user messages do
    // not register the panel twice.
    if (wanted == m_watchRegistered)
        return;
    m_watchRegistered = wanted;
    postStatementWatch(wanted);
}

void ZRQuoteDetailPanelWidget::postStatementWatch(bool add)
{
    auto body = std::make_shared<ZRMessageBody>();
    // The panel's address only identifies the watcher; nobody dereferences it.
    body->set_lparam(quintptr(this));
    body->set_p1(add ? 1 : 0);
    IZRMessageDispatch::postAsync(kZRMsg_StatementWatch, body);
}

void ZRQuoteDetailPanelWidget::onBulletinClosed()
{
    // Recorded before the update; otherwise the same kind would be chosen again and the bar would
    // stay.
    if (m_kind != kNoBulletin)
        g_zrBulletinDismissed.insert({zrDetailUin(), m_kind});
    updateBulletin(firstCardCode());
}

QString ZRQuoteDetailPanelWidget::firstCardCode() const
{
    // Read from the card and not from m_code, which a logout empties; the next login message can
    // then bring the bulletin back for the security still on the card.
    return m_cards.isEmpty() ? QString() : m_cards.first()->currentCode();
}
