#include "Keystone/ZRMainWindow.h"

#include "Keystone/ZRHomePage.h"
#include "Keystone/ZRKeystoneNotifications.h"
#include "Keystone/ZRLanguageChangeRelay.h"
#include "Keystone/ZRTitleSearch.h"
#include "Keystone/ZRTradePage.h"
#include "ZRBizData/User/IZRUserDataService.h"
#include "ZRCore/Feedback/CZRUserFeedback.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Message/ZRMessageIds.h"
#include "ZRStdUI/Feedback/CZRToastManager.h"
#include "ZRStdUI/StdUI/ZRAvatarButton.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/StdUI/ZRNavList.h"
#include "ZRStdUI/StdUI/ZRTitleBar.h"
#include "ZRStdUI/StdUI/ZRWindowBackdrop.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

const QString kTitle = QStringLiteral("Velmora");
constexpr QSize kMinimumSize(1200, 700);
constexpr int kTitleBarHeight = 44;
// Below this width the rail shows its compact entries.
constexpr int kNavCompactThreshold = 120;

} // namespace

ZRMainWindow::ZRMainWindow(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("zrMainWindow"));
    setWindowTitle(kTitle);
    // A language switch reaches every widget of the run, this window's and the others'.
    new ZRLanguageChangeRelay(this);
    // Never larger than the screen it starts on.
    const QRect available = availableRect();
    setMinimumSize(available.isValid() ? kMinimumSize.boundedTo(available.size()) : kMinimumSize);

    m_backdrop = new ZRWindowBackdrop(this);
    m_titleBar = new ZRTitleBar(this);
    m_titleBar->setFixedHeight(kTitleBarHeight);
    m_nav = new ZRNavList(this);
    m_nav->setCompactThreshold(kNavCompactThreshold);
    m_nav->setFixedWidth(kNavExpandedWidth);
    m_nav->setLogoIconName(QStringLiteral("illus_logo_word_85x28.svg"), QStringLiteral("illus_logo_mark_16.svg"));
    m_pages = new QStackedWidget(this);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(m_nav);
    body->addWidget(m_pages, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_titleBar);
    layout->addLayout(body, 1);
    m_backdrop->lower();

    addPage(QStringLiteral("icon_nav_home_20.svg"), QStringLiteral("首页"), new ZRHomePage(m_pages));
    addPage(QStringLiteral("icon_nav_quote_20.svg"), QStringLiteral("行情"));
    m_tradePage = new ZRTradePage(m_pages);
    addPage(QStringLiteral("icon_nav_trade_20.svg"), QStringLiteral("交易"), m_tradePage);
    m_nav->setCurrentChangedCallback([this](int index) { m_pages->setCurrentIndex(index); });

    m_titleBar->setMaximizeRequestCallback([this](bool maximize) { setMaximized(maximize); });
    m_titleBar->setCollapseRequestCallback([this] { toggleNav(); });
    connect(m_titleBar, &ZRTitleBar::messageEntryClicked, this, [this] {
        m_unread = 0;
        m_titleBar->setMessageBadge(0);
    });
    m_search = new ZRTitleSearch(m_titleBar->searchEdit());
    // A security found in the title bar opens on the quote page, as one asked for elsewhere.
    connect(m_search, &ZRTitleSearch::securityChosen, this, [](const QString &market, const QString &symbol) {
        auto body = std::make_shared<ZRMessageBody>();
        body->set_exdata(QString(market.toLower() + symbol).toStdString());
        IZRMessageDispatch::postAsync(kZRMsg_OpenStockDetail, body);
    });
    // Notifications count on the envelope until the messages are opened.
    m_notifications = new ZRKeystoneNotifications(this, m_pages);
    // The cards never cover the ticket the trader is working in; its column
    // is made with the trade page's content.
    connect(m_tradePage, &ZRTradePage::built, m_notifications,
            [this] { m_notifications->keepClearOf(m_tradePage->sideColumn()); });
    connect(m_notifications, &ZRKeystoneNotifications::notified, this,
            [this] { m_titleBar->setMessageBadge(++m_unread); });
    connect(m_notifications, &ZRKeystoneNotifications::tradeRequested, this,
            [this] { m_nav->setCurrentIndex(kTradePageIndex); });

    IZRMessageDispatch::bind(
        kZRMsg_UserFeedback,
        [this](ZRMsgId, std::shared_ptr<ZRMessageBody> body) {
            if (body) {
                if (const std::optional<ZRFeedbackRequest> record = CZRUserFeedback::decode(*body))
                    onFeedback(*record);
            }
        },
        this);
    IZRMessageDispatch::bind(
        kZRMsg_UnreadChanged,
        [this](ZRMsgId, std::shared_ptr<ZRMessageBody> body) {
            const qint64 total = body && body->has_p1() ? qint64(body->p1()) : 0;
            ZRLOG_INFO(Core, "[host] unread changed: total={}", total);
            setWindowTitle(total > 0 ? QStringLiteral("%1 (%2)").arg(kTitle).arg(total) : kTitle);
        },
        this);
    // A security asked for elsewhere (a page, a list's double click) opens on the quote page.
    IZRMessageDispatch::bind(
        kZRMsg_OpenStockDetail,
        [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { m_nav->setCurrentIndex(kQuotePageIndex); },
        this);
    // A trade asked for from a chart or a watch-list row: the order panel for the code.
    IZRMessageDispatch::bind(
        kZRMsg_TradeRequest,
        [this](ZRMsgId, std::shared_ptr<ZRMessageBody> body) {
            const QString code = body ? QString::fromStdString(body->exdata()) : QString();
            ZRLOG_INFO(Core, "[host] trade request: {}", code.toStdString());
            m_tradePage->showOrderPanel(code);
            m_nav->setCurrentIndex(kTradePageIndex);
        },
        this);
    // The tax-form update has no page in this host yet.
    IZRMessageDispatch::bind(
        kZRMsg_OpenW8Update,
        [](ZRMsgId, std::shared_ptr<ZRMessageBody>) { ZRLOG_INFO(Core, "[host] W-8BEN update requested"); }, this);
    // The profile is read afresh on each message, so a late message of an
    // ended login finds no profile and changes nothing.
    for (ZRMsgId id : {kZRMsg_LoginSuccess, kZRMsg_LoginReady, kZRMsg_UserDetailRefreshed})
        IZRMessageDispatch::bind(id, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { refreshAvatar(); }, this);
    IZRMessageDispatch::bind(
        kZRMsg_Logout,
        [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) {
            m_titleBar->avatarButton()->clearAvatar();
            // The next user starts without the previous user's count.
            m_unread = 0;
            m_titleBar->setMessageBadge(0);
        },
        this);
    refreshAvatar();

    if (available.isValid())
        setGeometry(zrNormalWindowRect(available, minimumSize()));
}

ZRMainWindow::~ZRMainWindow()
{
    IZRMessageDispatch::unBind(this);
}

void ZRMainWindow::addPage(const QString &icon, const QString &text, QWidget *page)
{
    m_nav->addItem(icon, text);
    if (!page) {
        auto *placeholder = new ZRLabel(text, m_pages);
        placeholder->setAlignment(Qt::AlignCenter);
        page = placeholder;
    }
    m_pages->addWidget(page);
}

QRect ZRMainWindow::availableRect() const
{
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void ZRMainWindow::onFeedback(const ZRFeedbackRequest &record)
{
    // A toast in the window that raised it; the badge counts only records of
    // the running login session.
    CZRToastManager::instance().show(record);
    if (record.sessionGeneration == CZRUserFeedback::sessionGeneration())
        m_titleBar->setMessageBadge(++m_unread);
}

void ZRMainWindow::refreshAvatar()
{
    const IZRUserDataService *user = IZRUserDataService::instance();
    const QString url = user && user->hasUserInfo() ? QString::fromStdString(user->avatarUrl()) : QString();
    ZRAvatarButton *avatar = m_titleBar->avatarButton();
    if (url.isEmpty())
        avatar->clearAvatar();
    else
        avatar->setAvatarUrl(url);
}

void ZRMainWindow::setMaximized(bool maximized)
{
    if (maximized) {
        showMaximized();
        return;
    }
    showNormal();
    setGeometry(zrRestoreTargetRect(geometry(), availableRect(), minimumSize()));
}

void ZRMainWindow::toggleNav()
{
    const bool expand = !m_titleBar->isNavExpanded();
    m_nav->setFixedWidth(expand ? kNavExpandedWidth : kNavCompactWidth);
    m_titleBar->setNavExpanded(expand);
}

void ZRMainWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_backdrop->setGeometry(rect());
}

void ZRMainWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange)
        m_titleBar->setMaximizedState(isMaximized());
    QWidget::changeEvent(event);
}
