/*
 * Builds the header's buttons and title tabs and places them by hand. Setters record a flag and
 * call relayout, which recomputes all visibility and geometry from the type, the flags and the
 * current width, so no setter needs to know about another. The popup type picks between a single
 * 36 pixel band and a panel header with two rows. Clicks are passed on as signals of the popup,
 * while dragging, double-clicking and maximising act on the popup window directly.
 */
#include "ZRStdUI/StdUI/Popup/CZRIndependentPopupHeader.h"

#include "ZRStdUI/StdUI/Popup/CZRPopupAction.h"
#include "ZRStdUI/StdUI/Popup/ZRPopup.h"
#include "ZRStdUI/StdUI/ZRSeparator.h"
#include "ZRStdUI/Theme/ZRThemeManager.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace {
// The panel header is the 24 pixel button row plus a 32 pixel tab row, a height that relayout and
// paintEvent write out as 32; all of them must change together.
constexpr int kPanelHeaderHeight = 56;
constexpr int kPanelRow = 24;
// Equal to Qt's QWIDGETSIZE_MAX, which a widget has as its maximum when no limit is set.
constexpr int kQWidgetMaxSize = 16777215;

} // namespace

CZRIndependentPopupHeader::CZRIndependentPopupHeader(CZRIndependentPopup *popup, QWidget *parent)
    : QWidget(parent)
    , m_popup(popup)
{
    setObjectName(QStringLiteral("zrIndependentPopupHeader"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_bottomSeparator = new ZRSeparator(ZRSeparator::kHorizontal, QStringLiteral("ct-line-separator"), this);

    m_close = makeAction("popupClose", tr("关闭"), Qt::NoFocus);
    // The popup is also the timer's context object, so the pending call is dropped if the popup is
    // destroyed first.
    connect(m_close, &QAbstractButton::clicked, this, [popup = m_popup] {
        // Queued, so the click handler has returned before the window closes.
        QTimer::singleShot(0, popup, [popup] { popup->close(); });
    });
    m_minimize = makeAction("popupMinimize", tr("最小化"), Qt::ClickFocus);
    connect(m_minimize, &QAbstractButton::clicked, m_popup, &QWidget::showMinimized);
    m_maximize = makeAction("popupMaximize", tr("最大化"), Qt::ClickFocus);
    connect(m_maximize, &QAbstractButton::clicked, this, &CZRIndependentPopupHeader::toggleMaximized);

    m_back = makeAction("popupBack", tr("后退"), Qt::StrongFocus);
    m_back->setIcon(QStringLiteral("icon_page_back_24.svg"), 24, false);
    connect(m_back, &QAbstractButton::clicked, m_popup, &ZRPopup::backRequested);
    m_forward = makeAction("popupForward", tr("前进"), Qt::StrongFocus);
    m_forward->setIcon(QStringLiteral("icon_popup_forward_24.svg"), 24, false);
    connect(m_forward, &QAbstractButton::clicked, m_popup, &ZRPopup::forwardRequested);
    m_expand = makeAction("popupExpand", tr("展开"), Qt::StrongFocus);
    m_expand->setIcon(QStringLiteral("icon_popup_expand_24.svg"), 24, false);
    m_expand->setProperty("zrStateFeedbackEnabled", false);
    connect(m_expand, &QAbstractButton::clicked, m_popup, &CZRIndependentPopup::expandRequested);
    m_pin = makeAction("popupPin", tr("置顶"), Qt::StrongFocus);
    m_pin->setIcon(QStringLiteral("icon_popup_pin_16.svg"), 16, false);
    // Asks for the opposite state but leaves m_pinned alone; the pin changes only when the owner
    // answers with setPinned.
    connect(m_pin, &QAbstractButton::clicked, this, [this] { Q_EMIT m_popup->pinRequested(!m_pinned); });
    m_detach = makeAction("popupDetach", tr("分离面板"), Qt::StrongFocus);
    m_detach->setIcon(QStringLiteral("icon_popup_detach_12.svg"), 12, false);
    connect(m_detach, &QAbstractButton::clicked, m_popup, &CZRIndependentPopup::detachRequested);
    m_more = makeAction("popupMore", tr("更多"), Qt::StrongFocus);
    m_more->setIcon(QStringLiteral("icon_popup_more_12.svg"), 12, false);
    connect(m_more, &QAbstractButton::clicked, m_popup, &CZRIndependentPopup::moreRequested);

    // Navigation stays off until setNavigationState turns it on.
    m_back->setEnabled(false);
    m_forward->setEnabled(false);
    // Has to come last, since it touches all the buttons created above.
    relayout();
}

CZRIndependentPopupHeader::~CZRIndependentPopupHeader()
{
    // Stops the widget's events from being routed to this object while it is being torn down.
    if (m_titleActions)
        m_titleActions->removeEventFilter(this);
}

CZRPopupAction *CZRIndependentPopupHeader::makeAction(const char *name, const QString &tip, Qt::FocusPolicy focus)
{
    auto *action = new CZRPopupAction(this);
    action->setObjectName(QLatin1String(name));
    action->setToolTip(tip);
    // These buttons show only an icon, so the tip also serves as the name for assistive tools.
    action->setAccessibleName(tip);
    action->setFocusPolicy(focus);
    return action;
}

void CZRIndependentPopupHeader::setType(CZRIndependentPopup::Type type)
{
    m_type = type;
    // Tabs are restyled before relayout, which then measures them in their new look.
    applyTabStyles();
    relayout();
    m_popup->update();
}

void CZRIndependentPopupHeader::setTitles(const QStringList &titles, int current)
{
    m_titles = titles;
    // No titles give index -1, and an index outside the list falls back to the first title: three
    // titles with current 5 select 0. No currentTitleChanged is emitted for this.
    if (titles.isEmpty())
        m_currentIndex = -1;
    else if (current < 0 || current >= titles.size())
        m_currentIndex = 0;
    else
        m_currentIndex = current;

    // qDeleteAll leaves the dead pointers in the list, so each list is cleared before anything
    // walks it again.
    qDeleteAll(m_tabs);
    m_tabs.clear();
    qDeleteAll(m_tabSeparators);
    m_tabSeparators.clear();

    const bool clickable = m_type == CZRIndependentPopup::kPanel || titles.size() != 1;
    for (int i = 0; i < titles.size(); ++i) {
        auto *tab = new CZRPopupAction(this);
        tab->setObjectName(QStringLiteral("popupTitle%1").arg(i));
        tab->setToolTip(zrPlainToolTip(titles.at(i)));
        tab->setAccessibleName(titles.at(i));
        if (clickable) {
            // The index is captured by value and stays right because every new title list rebuilds
            // the tabs.
            connect(tab, &QAbstractButton::clicked, this, [this, i] { selectTitle(i); });
        } else {
            // A lone title is a label: a press on it starts a header drag.
            tab->setStatic(true);
            tab->setFocusPolicy(Qt::NoFocus);
            tab->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        m_tabs.append(tab);
        // There is one separator fewer than tabs; separator i - 1 belongs in front of tab i.
        if (i > 0)
            m_tabSeparators.append(new ZRSeparator(ZRSeparator::kVertical, QStringLiteral("ct-line-separator"), this));
    }
    applyTabStyles();
    m_popup->setWindowTitle(currentTitle());
    relayout();
}

QString CZRIndependentPopupHeader::currentTitle() const
{
    return m_currentIndex >= 0 && m_currentIndex < m_titles.size() ? m_titles.at(m_currentIndex) : QString();
}

void CZRIndependentPopupHeader::selectTitle(int index)
{
    // Choosing the current title again does nothing, so listeners get no repeated signal.
    if (index < 0 || index >= m_titles.size() || index == m_currentIndex)
        return;
    m_currentIndex = index;
    applyTabStyles();
    m_popup->setWindowTitle(currentTitle());
    relayout();
    // Emitted last, so that a slot already sees the new index, window title and layout.
    Q_EMIT m_popup->currentTitleChanged(index);
}

void CZRIndependentPopupHeader::applyTabStyles()
{
    const bool panel = m_type == CZRIndependentPopup::kPanel;
    // A panel's lone tab stays interactive; in the other types it takes two titles. Reading
    // m_titles by tab index needs both lists to have the same length, which is why setTitles calls
    // this only after the rebuild.
    const bool interactive = panel || m_tabs.size() >= 2;
    for (int i = 0; i < m_tabs.size(); ++i) {
        CZRPopupAction *tab = m_tabs.at(i);
        tab->setAttribute(Qt::WA_TransparentForMouseEvents, !interactive);
        tab->setFocusPolicy(interactive ? Qt::StrongFocus : Qt::NoFocus);
        tab->setTabText(m_titles.at(i), i == m_currentIndex, panel);
    }
}

void CZRIndependentPopupHeader::setMinimizeVisible(bool visible)
{
    m_minimizeVisible = visible;
    relayout();
}

void CZRIndependentPopupHeader::setMaximizeVisible(bool visible)
{
    m_maximizeVisible = visible;
    relayout();
}

void CZRIndependentPopupHeader::setCloseVisible(bool visible)
{
    m_closeVisible = visible;
    relayout();
}

void CZRIndependentPopupHeader::setSeparatorVisible(bool visible)
{
    m_separatorVisible = visible;
    relayout();
}

void CZRIndependentPopupHeader::setExpandVisible(bool visible)
{
    m_expandVisible = visible;
    relayout();
}

void CZRIndependentPopupHeader::setPinVisible(bool visible)
{
    m_pinVisible = visible;
    relayout();
}

void CZRIndependentPopupHeader::setPinned(bool pinned)
{
    m_pinned = pinned;
    m_pin->setToolTip(pinned ? tr("取消置顶") : tr("置顶"));
}

void CZRIndependentPopupHeader::setNavigationState(bool backEnabled, bool forwardEnabled)
{
    m_back->setEnabled(backEnabled);
    m_forward->setEnabled(forwardEnabled);
}

void CZRIndependentPopupHeader::setTitleActionsWidget(QWidget *widget)
{
    if (widget == m_titleActions)
        return;
    if (m_titleActions) {
        // The old widget is handed back and not deleted: without filter, hidden and without
        // parent.
        m_titleActions->removeEventFilter(this);
        m_titleActions->hide();
        m_titleActions->setParent(nullptr);
    }
    m_titleActions = widget;
    if (widget) {
        // setParent hides the widget even if it was visible before; relayout shows it again unless
        // the type is a panel.
        widget->setParent(this);
        widget->installEventFilter(this);
    }
    relayout();
}

bool CZRIndependentPopupHeader::eventFilter(QObject *watched, QEvent *event)
{
    // A LayoutRequest means the widget's content may need another width, so the header measures it
    // again. The event still goes on to the widget.
    if (watched == m_titleActions && event->type() == QEvent::LayoutRequest)
        relayout();
    return QWidget::eventFilter(watched, event);
}

int CZRIndependentPopupHeader::titleActionsWidth() const
{
    if (m_type == CZRIndependentPopup::kPanel || !m_titleActions)
        return 0;
    // A widget without a layout can report a width hint of -1, hence the floor of 0; the minimum
    // width covers widgets sized by a fixed width.
    return std::max({m_titleActions->sizeHint().width(), m_titleActions->minimumWidth(), 0});
}

void CZRIndependentPopupHeader::applyWindowButtonIcons()
{
    if (m_type == CZRIndependentPopup::kPanel) {
        m_close->setIcon(QStringLiteral("btn_popup_close_win_12.svg"), 12, false);
        m_minimize->setIcon(QStringLiteral("btn_popup_minimise_12.svg"), 12, false);
        m_maximize->setIcon(m_maximized ? QStringLiteral("btn_popup_restore_12.svg")
                                        : QStringLiteral("btn_popup_zoom_12.svg"),
                            12, false);
    } else {
        m_close->setIcon(QStringLiteral("btn_win_close_16.svg"), 16, false);
        m_minimize->setIcon(QStringLiteral("btn_win_min_16.svg"), 16, false);
        m_maximize->setIcon(m_maximized ? QStringLiteral("btn_win_restore_16.svg")
                                        : QStringLiteral("btn_win_max_16.svg"),
                            16, false);
    }
}

void CZRIndependentPopupHeader::relayout()
{
    const bool panel = m_type == CZRIndependentPopup::kPanel;
    const int w = width();
    const int headerHeight = panel ? kPanelHeaderHeight : CZRIndependentPopup::kStandardHeaderHeight;
    const int r = panel ? kPanelRow : CZRIndependentPopup::kStandardHeaderHeight;
    // A changed height can re-enter this method through resizeEvent; the nested call finds the
    // height already set, so it goes no deeper.
    setFixedHeight(headerHeight);

    // Window buttons, right-aligned in the order minimise, maximise, close.
    m_close->setVisible(m_closeVisible);
    m_minimize->setVisible(m_minimizeVisible);
    m_maximize->setVisible(m_maximizeVisible);
    applyWindowButtonIcons();
    const int b = panel ? 32 : 36;
    const int shown = int(m_minimizeVisible) + int(m_maximizeVisible) + int(m_closeVisible);
    // Hidden buttons leave no hole. At width 400 with all three shown at 36 each, x starts at 292
    // and the last button ends at 400.
    int x = w - shown * b;
    for (auto [button, visible] : {std::pair{m_minimize, m_minimizeVisible}, std::pair{m_maximize, m_maximizeVisible},
                                   std::pair{m_close, m_closeVisible}}) {
        if (!visible)
            continue;
        button->setGeometry(x, 0, b, r);
        x += b;
    }
    refreshMaximizeButton();

    // Actions of the type.
    const bool multiStep = m_type == CZRIndependentPopup::kMultiStep;
    // The expand button also depends on the separator flag, so hiding the separator hides it too.
    const bool expandShown =
        m_type == CZRIndependentPopup::kSingleFlow && m_expandVisible && m_separatorVisible;
    m_back->setVisible(multiStep);
    m_forward->setVisible(multiStep);
    m_back->setFixedSize(24, 24);
    m_forward->setFixedSize(24, 24);
    m_expand->setVisible(expandShown);
    m_expand->setFixedSize(36, 36);
    m_pin->setVisible(panel && m_pinVisible);
    m_pin->setGeometry(6, 0, 32, r);
    m_detach->setVisible(panel);
    m_more->setVisible(panel);
    // Both sit in the second row, 4 pixels apart. The left edge at w - 52 is what the panel
    // reserve of 52 below keeps free of tabs.
    m_detach->setGeometry(w - 52, r + 6, 20, 20);
    m_more->setGeometry(w - 28, r + 6, 20, 20);

    // Title tabs.
    const int n = int(m_tabs.size());
    const int s = panel ? 17 : 16;
    const int left = panel ? 8 : 16;
    // A panel's window buttons are in the row above the tabs, so only the other types subtract
    // them here.
    const int reserve = panel ? 52 : 36 * shown;
    const int actionsWidth = titleActionsWidth();
    int extra = 0;
    // The 64 covers back and forward: 6 of margin, 24, a gap of 4, 24 and 6 more. The same 64 or
    // 36 returns as k below, and the two must agree or the actions widget is misplaced.
    if (!panel)
        extra = (multiStep ? 64 : (expandShown ? 36 : 0)) + actionsWidth;
    const int available = std::max(w - reserve - extra - left, 0);
    QList<int> natural;
    int sum = 0;
    for (CZRPopupAction *tab : std::as_const(m_tabs)) {
        natural.append(tab->naturalTextWidth() + (panel ? 8 : 0));
        sum += natural.last();
    }
    // Only tabs wider than the cap shrink, and width that short ones leave over is not shared out.
    // With 276 available, gaps of 16 and titles of 120, 100 and 60, the total of 312 is too much;
    // the cap becomes (276 - 32) / 3 = 81 and the widths 81, 81 and 60.
    int cap = available;
    if (n > 0 && sum + (n - 1) * s > available)
        cap = std::max((available - (n - 1) * s) / n, 0);
    x = left;
    for (int i = 0; i < n; ++i) {
        CZRPopupAction *tab = m_tabs.at(i);
        const int tabWidth = std::min(natural.at(i), cap);
        const int y = panel ? r : 0;
        if (panel)
            tab->setGeometry(x, r, tabWidth, 32);
        else
            tab->setGeometry(x, 0, tabWidth, r);
        // When the gaps alone use up the room the cap is 0 and the tabs vanish.
        tab->setVisible(tabWidth > 0);
        if (i > 0) {
            ZRSeparator *separator = m_tabSeparators.at(i - 1);
            // The panel gap of 17 is 8 pixels, the 1 pixel line and 8 more; vertically, 14 pixels
            // are centred in the 32 pixel row.
            separator->setGeometry(x - 9, y + 9, 1, 14);
            separator->setVisible(panel && tabWidth > 0);
        }
        x += tabWidth + s;
    }
    // The loop leaves one gap too many behind the last tab. Without tabs the buttons start at the
    // left margin.
    const int end = n > 0 ? x - s : left;
    m_back->move(end + 6, 6);
    m_forward->move(end + 34, 6);
    m_expand->move(end, 0);
    if (m_titleActions) {
        m_titleActions->setVisible(!panel);
        const int k = multiStep ? 64 : (expandShown ? 36 : 0);
        m_titleActions->setGeometry(end + k, 0, actionsWidth, 36);
    }

    m_bottomSeparator->setVisible(panel || m_separatorVisible);
    m_bottomSeparator->setGeometry(0, headerHeight - 1, w, 1);
    update();
}

void CZRIndependentPopupHeader::toggleMaximized()
{
    // Double-clicks come through here too, so hiding the maximise button also turns that shortcut
    // off.
    if (!m_maximizeVisible)
        return;
    if (!m_maximized) {
        m_sizeBeforeMaximize = m_popup->size();
        // applyLayout fixed the size; a maximised window needs room.
        m_popup->setMaximumSize(kQWidgetMaxSize, kQWidgetMaxSize);
        m_popup->showMaximized();
        m_maximized = true;
    } else {
        m_popup->showNormal();
        // Fixing the size again undoes the maximum lifted for maximising, so a 480 by 320 popup
        // returns to exactly that size.
        if (m_sizeBeforeMaximize.isValid())
            m_popup->setFixedSize(m_sizeBeforeMaximize);
        m_maximized = false;
    }
    // The window state event can arrive during the show call, when m_maximized still has its old
    // value, so the button is refreshed again after the flag is set.
    refreshMaximizeButton();
}

void CZRIndependentPopupHeader::refreshMaximizeButton()
{
    const QString tip = m_maximized ? tr("还原") : tr("最大化");
    m_maximize->setToolTip(tip);
    m_maximize->setAccessibleName(tip);
    applyWindowButtonIcons();
}

int CZRIndependentPopupHeader::dragBand() const
{
    // In a panel only the button row drags the window; the tab row below doesn't.
    return m_type == CZRIndependentPopup::kPanel ? kPanelRow : CZRIndependentPopup::kStandardHeaderHeight;
}

void CZRIndependentPopupHeader::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && event->position().y() < dragBand()) {
        m_drag.begin(m_popup, event->globalPosition().toPoint());
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void CZRIndependentPopupHeader::mouseMoveEvent(QMouseEvent *event)
{
    // A maximised window isn't dragged; the move then goes to the base class, as it does when
    // moveTo returns false.
    if ((event->buttons() & Qt::LeftButton) && !m_maximized
        && m_drag.moveTo(m_popup, event->globalPosition().toPoint())) {
        event->accept();
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void CZRIndependentPopupHeader::mouseReleaseEvent(QMouseEvent *event)
{
    m_drag.end();
    QWidget::mouseReleaseEvent(event);
}

void CZRIndependentPopupHeader::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && event->position().y() < dragBand()) {
        // The drag ends before the window changes size, so moves with the button still held don't
        // pull it along.
        m_drag.end();
        toggleMaximized();
        event->accept();
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

void CZRIndependentPopupHeader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), zrColorOf("ct-block-prominent"));
    // Covers the tab row, from 24 to 56, over the general background.
    if (m_type == CZRIndependentPopup::kPanel)
        painter.fillRect(QRect(0, kPanelRow, width(), 32), zrColorOf("ct-block-primary"));
}

void CZRIndependentPopupHeader::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void CZRIndependentPopupHeader::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Style changes reported during the theme manager's clear pass are skipped; any other one
    // restyles the tabs first and then measures them again.
    if (event->type() == QEvent::StyleChange && !ZRThemeManager::inSkinClearPass()) {
        applyTabStyles();
        relayout();
    }
}
