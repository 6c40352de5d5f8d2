/*
 * Lays out the bar as one horizontal row and places the centre panel by hand on top of it, outside
 * the layout. State setters store a flag and pass it on to icons, gaps, margins or a repaint,
 * mostly returning early when nothing changes. Clicks on the maximise button and double clicks
 * meet in one toggle, which asks the host's callback or, without one, acts on the window. An event
 * filter on selected children blocks dragging from the centre, tracks the hovered window button
 * and redoes the layout when the business entry appears or disappears. Theme and language changes
 * come in through changeEvent().
 */
#include "ZRStdUI/StdUI/ZRTitleBar.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRStdUI/StdUI/ZRAvatarButton.h"
#include "ZRStdUI/StdUI/ZRIconButton.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/StdUI/ZRSearchEdit.h"
#include "ZRStdUI/StdUI/ZRSvgWidget.h"
#include "ZRStdUI/Theme/ZRThemeManager.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kClusterHeight = 28;
// Used both for the panel's fixed height and for centring it in centerPanelGeometry(), so the two
// stay in step.
constexpr int kCenterHeight = 32;
constexpr int kGapExpanded = 80;
constexpr int kGapCollapsed = 28;
constexpr unsigned kSearchPlaceholderId = 10020;
constexpr unsigned kCollapseTooltipId = 31041;
constexpr unsigned kExpandTooltipId = 31127;

QWidget *spacerWidget(const char *name, QWidget *parent)
{
    auto *w = new QWidget(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

// The size pairs passed in this file leave 16 once the margin is taken off both sides, 28 - 2 * 6
// and 36 - 2 * 10, matching the 16 in the icon names.
ZRIconButton *iconButton(const char *name, const char *icon, FIconColorStyle style, int margins, int side,
                         QWidget *parent)
{
    auto *button = new ZRIconButton(QLatin1String(icon), style, parent);
    button->setObjectName(QLatin1String(name));
    button->setIconMargins(margins);
    button->setFixedSize(side, side);
    return button;
}

} // namespace

ZRTitleBar::ZRTitleBar(QWidget *parent)
    : QWidget(parent)
{
    m_systemZone = spacerWidget("zrTitleBarSystemZone", this);
    m_systemZone->setFixedSize(52, kClusterHeight);
    m_leftGap = spacerWidget("zrTitleBarLeftGap", this);
    m_leftGap->setFixedWidth(kGapExpanded);

    m_leftCluster = spacerWidget("zrTitleBarLeftCluster", this);
    m_leftCluster->setFixedSize(kClusterHeight, kClusterHeight);
    auto *leftLayout = new QHBoxLayout(m_leftCluster);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(16);
    m_collapseButton = iconButton("zrTitleBarCollapseButton", "icon_sidebar_toggle_16.svg", FIconColorStyle::H1, 6,
                                  kClusterHeight, m_leftCluster);
    m_collapseButton->setIconOpacity(1.0);
    leftLayout->addWidget(m_collapseButton);

    m_search = new ZRSearchEdit(this);
    m_search->setObjectName(QStringLiteral("zrTitleBarSearchEdit"));
    m_search->setZrStyle(ZRSearchEdit::kTopBar);
    m_search->setPlaceholderTextId(int(kSearchPlaceholderId));
    m_search->setFixedSize(200, kClusterHeight);

    m_rightInfo = spacerWidget("zrTitleBarRightInfo", this);
    m_rightInfo->setFixedHeight(kClusterHeight);
    m_rightLayout = new QHBoxLayout(m_rightInfo);
    m_rightLayout->setContentsMargins(0, 0, 0, 0);
    m_rightLayout->setSpacing(16);
    m_messageButton = iconButton("zrTitleBarMessageButton", "icon_email_16.svg", FIconColorStyle::H1, 6,
                                 kClusterHeight, m_rightInfo);
    m_messageButton->setIconOpacity(0.8);
    // The cluster is as high as the button: the badge would be clipped there.
    m_messageButton->setBadgeHost(this);
    m_avatar = new ZRAvatarButton(m_rightInfo);
    m_avatar->setObjectName(QStringLiteral("zrTitleBarAvatarButton"));
    m_avatar->setFixedSize(kClusterHeight, kClusterHeight);
    m_rightLayout->addWidget(m_messageButton);
    m_rightLayout->addWidget(m_avatar);

    m_systemGap = spacerWidget("zrTitleBarSystemGap", this);
    m_systemGap->setFixedWidth(44);
    m_minButton = iconButton("zrTitleBarMinButton", "btn_win_min_16.svg", FIconColorStyle::H2, 10, 36, this);
    m_maxButton = iconButton("zrTitleBarMaxButton", "btn_win_max_16.svg", FIconColorStyle::H2, 10, 36, this);
    m_closeButton = iconButton("zrTitleBarCloseButton", "btn_win_close_16.svg", FIconColorStyle::H2, 10, 36, this);
    m_maxButton->setToolTip(tr("最大化"));

    m_layout = new QHBoxLayout(this);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_systemZone);
    m_layout->addWidget(m_leftGap);
    m_layout->addWidget(m_leftCluster);
    m_layout->addSpacing(16);
    m_layout->addWidget(m_search);
    // Takes up all spare width, which keeps everything before it at the left and everything after
    // it at the right.
    m_layout->addStretch(1);
    m_layout->addWidget(m_rightInfo);
    m_layout->addWidget(m_systemGap);
    m_layout->addWidget(m_minButton);
    m_layout->addWidget(m_maxButton);
    m_layout->addWidget(m_closeButton);
    // Needs m_layout, so it cannot run earlier.
    applyMargins();

    // Not added to m_layout: the panel is centred on the whole bar, whatever the widths on either
    // side, and may therefore overlap its siblings. That is why it is raised below.
    m_centerPanel = spacerWidget("zrTitleBarCenterPanel", this);
    m_centerPanel->setFixedHeight(kCenterHeight);
    auto *centerLayout = new QHBoxLayout(m_centerPanel);
    centerLayout->setContentsMargins(8, 0, 8, 0);
    centerLayout->setSpacing(8);
    m_logo = new ZRSvgWidget(m_centerPanel);
    m_logo->setPreserveColors(true);
    m_logo->setSvgName(QStringLiteral("illus_logo_mark_16.svg"));
    m_logo->setFixedSize(20, 16);
    m_panelText = new ZRLabel(m_centerPanel);
    m_panelText->setZrStyle(ZRLabel::kH2);
    m_panelText->setTextColorKey(QStringLiteral("ct-text-h1"));
    centerLayout->addWidget(m_logo);
    centerLayout->addWidget(m_panelText);
    m_centerPanel->raise();

    // The centre parts are watched to swallow presses, the window buttons to follow the hover. The
    // casts give the list a single element type.
    for (QObject *watched : {static_cast<QObject *>(m_centerPanel), static_cast<QObject *>(m_logo),
                             static_cast<QObject *>(m_panelText), static_cast<QObject *>(m_minButton),
                             static_cast<QObject *>(m_maxButton), static_cast<QObject *>(m_closeButton)})
        watched->installEventFilter(this);

    connect(m_minButton, &QAbstractButton::clicked, this, [this] {
        if (QWidget *w = window())
            w->showMinimized();
    });
    connect(m_maxButton, &QAbstractButton::clicked, this, &ZRTitleBar::requestMaximizeToggle);
    connect(m_closeButton, &QAbstractButton::clicked, this, [this] {
        if (QWidget *w = window())
            w->close();
    });
    // The button only asks. The bar's own state changes when the host answers with
    // setNavExpanded(); without a callback a click does nothing.
    connect(m_collapseButton, &QAbstractButton::clicked, this, [this] {
        if (m_collapseRequest)
            m_collapseRequest();
    });
    connect(m_messageButton, &QAbstractButton::clicked, this, &ZRTitleBar::messageEntryClicked);

    // Called directly because setNavExpanded(true) would return early: true is already the initial
    // value.
    applyNavState();
}

ZRTitleBar::~ZRTitleBar() = default;

void ZRTitleBar::setMaximizeRequestCallback(std::function<void(bool)> callback)
{
    m_maximizeRequest = std::move(callback);
}

void ZRTitleBar::setCollapseRequestCallback(std::function<void()> callback)
{
    m_collapseRequest = std::move(callback);
}

// Records what the host reports and never touches the window. Besides icon and tooltip, the flag
// decides the direction of the next toggle and whether a press may start a drag.
void ZRTitleBar::setMaximizedState(bool maximized)
{
    if (maximized == m_maximized)
        return;
    m_maximized = maximized;
    m_maxButton->setSvgIconName(maximized ? QStringLiteral("btn_win_restore_16.svg")
                                          : QStringLiteral("btn_win_max_16.svg"));
    m_maxButton->setToolTip(maximized ? tr("还原") : tr("最大化"));
}

bool ZRTitleBar::isMaximizedState() const
{
    return m_maximized;
}

void ZRTitleBar::setNavExpanded(bool expanded)
{
    if (expanded == m_navExpanded)
        return;
    m_navExpanded = expanded;
    applyNavState();
}

bool ZRTitleBar::isNavExpanded() const
{
    return m_navExpanded;
}

void ZRTitleBar::setCollapseButtonVisible(bool visible)
{
    // isVisibleTo() disregards whether the bar itself is shown. Before that, isVisible() is false
    // for every child, and a request to hide the button would wrongly pass as already done.
    if (m_collapseButton->isVisibleTo(this) != visible)
        m_collapseButton->setVisible(visible);
}

bool ZRTitleBar::isCollapseButtonVisible() const
{
    // Unlike the check in the setter, this is also false while the bar or its window is hidden.
    return m_collapseButton && m_collapseButton->isVisible();
}

void ZRTitleBar::setSystemButtonsVisible(bool visible)
{
    m_systemButtonsVisible = visible;
    m_minButton->setVisible(visible);
    m_maxButton->setVisible(visible);
    m_closeButton->setVisible(visible);
    applyMargins();
}

void ZRTitleBar::setBackgroundToken(const QString &token)
{
    m_backgroundVisible = true;
    m_background.setToken(token);
    update();
}

QString ZRTitleBar::backgroundToken() const
{
    return m_background.token();
}

void ZRTitleBar::setBackgroundVisible(bool visible)
{
    if (visible == m_backgroundVisible)
        return;
    m_backgroundVisible = visible;
    update();
}

bool ZRTitleBar::isBackgroundVisible() const
{
    return m_backgroundVisible;
}

void ZRTitleBar::setPanelText(const QString &text)
{
    m_panelText->setText(text);
    // The panel's width follows its text, so it has to be centred again.
    centerPanelGeometry();
}

QString ZRTitleBar::panelText() const
{
    return m_panelText->text();
}

void ZRTitleBar::setMessageBadge(int count)
{
    // Clamped before the comparison, so -3 on an empty badge changes nothing. The stored count is
    // not capped: for 250 the badge shows 99+ while messageBadge() returns 250.
    count = std::max(count, 0);
    if (count == m_messageBadge)
        return;
    m_messageBadge = count;
    if (count == 0)
        m_messageButton->setBadgeText(QString());
    else if (count < 100)
        m_messageButton->setBadgeText(QString::number(count));
    else
        m_messageButton->setBadgeText(QStringLiteral("99+"));
}

int ZRTitleBar::messageBadge() const
{
    return m_messageBadge;
}

void ZRTitleBar::setBusinessEntry(QWidget *widget)
{
    // Also protects the current entry: setting it again must not delete it below.
    if (widget == m_businessEntry)
        return;
    if (QWidget *old = m_businessEntry) {
        m_rightLayout->removeWidget(old);
        // Detaching hides the old entry at once, while deleteLater() leaves the object alive until
        // control returns to the event loop, in case it is still handling an event of its own.
        old->setParent(nullptr);
        old->deleteLater();
    }
    m_businessEntry = widget;
    if (!widget)
        return;
    // The entry goes in front of the message button, giving the order entry, messages, avatar.
    const int at = m_rightLayout->indexOf(m_messageButton);
    if (at >= 0)
        m_rightLayout->insertWidget(at, widget);
    else
        m_rightLayout->addWidget(widget);
    // Lets eventFilter() see the entry being shown or hidden.
    widget->installEventFilter(this);
}

QWidget *ZRTitleBar::businessEntry() const
{
    return m_businessEntry;
}

void ZRTitleBar::addRightWidget(QWidget *widget)
{
    // Inserts right before the gap that precedes the window buttons, so successive widgets line up
    // left to right in the order of the calls. If the gap is not in the layout, the minimise
    // button serves as the mark.
    int at = m_layout->indexOf(m_systemGap);
    if (at < 0)
        at = m_layout->indexOf(m_minButton);
    if (at < 0)
        return;
    m_layout->insertWidget(at, widget);
}

// Does not change m_maximized on either path; the host has to report the outcome through
// setMaximizedState(), or icon and tooltip stay as they were.
void ZRTitleBar::requestMaximizeToggle()
{
    if (m_maximizeRequest) {
        m_maximizeRequest(!m_maximized);
        return;
    }
    QWidget *w = window();
    if (!w)
        return;
    // Either source is enough to restore: the state reported by the host or the window's own.
    if (m_maximized || w->isMaximized())
        w->showNormal();
    else
        w->showMaximized();
}

// Applies m_navExpanded to gap, tooltip and icon direction. The tooltip is looked up on each call,
// which is why a language change runs this too.
void ZRTitleBar::applyNavState()
{
    m_leftGap->setFixedWidth(m_navExpanded ? kGapExpanded : kGapCollapsed);
    m_collapseButton->setFunctionTooltipText(IZRLang::tr(m_navExpanded ? kCollapseTooltipId : kExpandTooltipId));
    m_collapseButton->setMirrored(m_navExpanded);
    // A hidden bar is laid out when shown, once its style is final.
    if (isVisible())
        m_layout->activate();
    update();
}

// Both variants add up to the same height: 4 + 36 + 4 with the window buttons and 8 + 28 + 8
// without them are 44. The right margin is 0 with buttons, so the close button reaches the
// window's edge.
void ZRTitleBar::applyMargins()
{
    if (m_systemButtonsVisible)
        m_layout->setContentsMargins(16, 4, 0, 4);
    else
        m_layout->setContentsMargins(16, 8, 16, 8);
}

void ZRTitleBar::centerPanelGeometry()
{
    // The width comes from the size hint, as no outer layout assigns one. In a bar of 1200 by 44,
    // a panel 160 wide lands at (520, 6).
    const int w = m_centerPanel->sizeHint().width();
    m_centerPanel->setGeometry((width() - w) / 2, (height() - kCenterHeight) / 2, w, kCenterHeight);
}

bool ZRTitleBar::isCenterPart(QObject *watched) const
{
    return watched == m_centerPanel || watched == m_logo || watched == m_panelText;
}

bool ZRTitleBar::isWindowButton(QObject *watched) const
{
    return watched == m_minButton || watched == m_maxButton || watched == m_closeButton;
}

bool ZRTitleBar::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (isCenterPart(watched) && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)) {
        // Neither drags nor maximises the window.
        event->accept();
        return true;
    }
    if (isWindowButton(watched) && (type == QEvent::Enter || type == QEvent::Leave)) {
        // Qt sends Leave to the old button before Enter to the new one, so moving between
        // neighbours clears the pointer and then sets it.
        m_hoveredButton = type == QEvent::Enter ? static_cast<QWidget *>(watched) : nullptr;
        update();
    }
    if (watched == m_businessEntry && (type == QEvent::Show || type == QEvent::Hide)) {
        // The inner layout goes first because the outer one depends on its size hint. invalidate()
        // drops the cached hints and activate() lays out immediately instead of waiting for a
        // posted request.
        m_rightLayout->invalidate();
        m_rightLayout->activate();
        m_layout->invalidate();
        m_layout->activate();
        update();
    }
    return QWidget::eventFilter(watched, event);
}

void ZRTitleBar::mousePressEvent(QMouseEvent *event)
{
    QWidget *w = window();
    // A maximised window is not dragged; again either the host's flag or the window's own state
    // counts.
    if (event->button() == Qt::LeftButton && w && !m_maximized && !w->isMaximized())
        m_drag.begin(w, event->globalPosition().toPoint());
    QWidget::mousePressEvent(event);
}

void ZRTitleBar::mouseMoveEvent(QMouseEvent *event)
{
    // A true result from the dragger means the move was used and ends the handling here.
    if ((event->buttons() & Qt::LeftButton) && m_drag.moveTo(window(), event->globalPosition().toPoint()))
        return;
    QWidget::mouseMoveEvent(event);
}

void ZRTitleBar::mouseReleaseEvent(QMouseEvent *event)
{
    m_drag.end();
    QWidget::mouseReleaseEvent(event);
}

void ZRTitleBar::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The base class is left out on purpose: QWidget's double click handler calls
    // mousePressEvent(), which could begin a drag during the toggle.
    event->accept();
    requestMaximizeToggle();
}

void ZRTitleBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_backgroundVisible)
        painter.fillRect(rect(), m_background.value());
    // Drawn by the bar, so it lies above the background and beneath the button, whose own painting
    // comes later. The window buttons are direct children, so their geometry is already in the
    // bar's coordinates.
    if (m_hoveredButton)
        painter.fillRect(m_hoveredButton->geometry(), m_hover.value());
}

void ZRTitleBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The panel is outside the layout, so a resize would otherwise leave it off centre.
    centerPanelGeometry();
}

void ZRTitleBar::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::StyleChange && !ZRThemeManager::inSkinClearPass()) {
        // Drop the resolved colours: the new theme resolves them again.
        m_background.setToken(m_background.token());
        m_hover.setToken(m_hover.token());
        update();
    } else if (event->type() == QEvent::LanguageChange) {
        // Looks the collapse tooltip up again in the new language.
        applyNavState();
    }
    QWidget::changeEvent(event);
}
