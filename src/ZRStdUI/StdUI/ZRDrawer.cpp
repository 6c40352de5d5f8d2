/*
 * Implements a side panel that keeps its opened state, mode and width, and derives its geometry
 * and painting from them. The close button, Escape and a press beside the panel all end in
 * setOpened, which updates the state and then calls the callback. In overlay mode the widget spans
 * the page, and the left margin of its layout pushes header and content into the right-hand strip.
 * Changes of mode, width or size recompute that margin.
 */
#include "ZRStdUI/StdUI/ZRDrawer.h"

#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRStdUI/StdUI/ZRIconButton.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/Theme/ZRColorLoader.h"
#include "ZRStdUI/Theme/ZRThemeManager.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kDefaultBackground = QStringLiteral("ct-special-drawer-bg");
const QString kScrimToken = QStringLiteral("ct-block-mask");

} // namespace

ZRDrawer::ZRDrawer(QWidget *parent)
    : QWidget(parent)
    , m_backgroundToken(kDefaultBackground)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);

    m_header = new QWidget(this);
    m_header->setFixedHeight(40);
    auto *headerLayout = new QHBoxLayout(m_header);
    headerLayout->setContentsMargins(12, 0, 6, 0);
    headerLayout->setSpacing(0);
    m_title = new ZRLabel(m_header);
    m_title->setZrStyle(ZRLabel::kBody);
    m_closeButton = new ZRIconButton(QStringLiteral("btn_flyouts_close_16.svg"), FIconColorStyle::H2, m_header);
    m_closeButton->setIconMargins(8);
    m_closeButton->setFixedSize(28, 28);
    headerLayout->addWidget(m_title, 1);
    headerLayout->addWidget(m_closeButton, 0, Qt::AlignVCenter);
    connect(m_closeButton, &QAbstractButton::clicked, this, &ZRDrawer::collapse);
    m_layout->addWidget(m_header);

    m_contentArea = new QWidget(this);
    auto *contentLayout = new QVBoxLayout(m_contentArea);
    contentLayout->setContentsMargins(12, 12, 12, 12);
    contentLayout->setSpacing(0);
    m_layout->addWidget(m_contentArea, 1);

    // A window shortcut fires wherever the focus is in the window, so it stays disabled until
    // syncEscape finds an open overlay; otherwise it would take Escape away from the page.
    m_escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    m_escape->setContext(Qt::WindowShortcut);
    m_escape->setEnabled(false);
    connect(m_escape, &QShortcut::activated, this, &ZRDrawer::collapse);

    applyColors();
    applyWidthConstraint();
    // An explicit hide keeps the drawer from appearing together with its parent; showing it is
    // left to whoever handles the opened state.
    hide();
}

ZRDrawer::~ZRDrawer() = default;

// A repeated state returns early, so the callback hears real changes only. It is called last, when
// shortcut and margins already match the new state, and may therefore query the drawer.
void ZRDrawer::setOpened(bool opened)
{
    if (opened == m_opened)
        return;
    m_opened = opened;
    syncEscape();
    if (opened)
        syncPanelGeometry();
    notify();
}

void ZRDrawer::expand()
{
    setOpened(true);
}

void ZRDrawer::collapse()
{
    setOpened(false);
}

void ZRDrawer::syncEscape()
{
    // Escape closes only an open overlay; an inline drawer is part of the page.
    m_escape->setEnabled(m_opened && m_mode == kDrawerOverlay);
}

bool ZRDrawer::isOpened() const
{
    return m_opened;
}

void ZRDrawer::notify()
{
    if (m_openedChanged)
        m_openedChanged(m_opened);
}

// The width limits are changed before the margin, since the margin depends on the current width.
// If a layout resizes the drawer afterwards, resizeEvent computes it again.
void ZRDrawer::setMode(EnZRDrawerMode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    syncEscape();
    applyWidthConstraint();
    syncPanelGeometry();
    update();
}

EnZRDrawerMode ZRDrawer::mode() const
{
    return m_mode;
}

void ZRDrawer::setDrawerWidth(int width)
{
    if (width <= 0 || width == m_drawerWidth)
        return;
    m_drawerWidth = width;
    applyWidthConstraint();
    syncPanelGeometry();
    update();
}

int ZRDrawer::drawerWidth() const
{
    return m_drawerWidth;
}

void ZRDrawer::setScrimVisible(bool visible)
{
    if (visible == m_scrimVisible)
        return;
    m_scrimVisible = visible;
    update();
}

bool ZRDrawer::isScrimVisible() const
{
    return m_scrimVisible;
}

// The token is stored as given even when the theme does not define it; the fallback happens in
// applyColors. backgroundColorToken therefore returns the requested name, and a later theme that
// defines it takes effect.
void ZRDrawer::setBackgroundColorToken(const QString &token)
{
    const QString next = token.isEmpty() ? kDefaultBackground : token;
    if (next == m_backgroundToken)
        return;
    m_backgroundToken = next;
    applyColors();
    update();
}

QString ZRDrawer::backgroundColorToken() const
{
    return m_backgroundToken;
}

// Takes ownership by making the widget a child of the content area. Null just removes the present
// content, and passing the same widget again does nothing, which keeps it from being deleted.
void ZRDrawer::setContent(QWidget *content)
{
    if (content == m_content)
        return;
    // The guarded pointer is null if the old content was already deleted elsewhere, so there is
    // nothing to remove then.
    if (QWidget *old = m_content) {
        m_contentArea->layout()->removeWidget(old);
        old->deleteLater();
    }
    m_content = content;
    if (!content)
        return;
    if (content->parentWidget() != m_contentArea)
        content->setParent(m_contentArea);
    m_contentArea->layout()->addWidget(content);
}

QWidget *ZRDrawer::content() const
{
    return m_content;
}

QWidget *ZRDrawer::contentArea() const
{
    return m_contentArea;
}

void ZRDrawer::setTitle(const QString &title)
{
    m_title->setText(title);
}

void ZRDrawer::setHeaderVisible(bool visible)
{
    m_header->setVisible(visible);
}

void ZRDrawer::setOpenedChangedCallback(std::function<void(bool)> callback)
{
    m_openedChanged = std::move(callback);
}

// A page 1000 wide with a drawer of 320 gives 680; a page only 200 wide gives max(-120, 0) = 0, so
// the panel starts at the left edge.
int ZRDrawer::panelLeft() const
{
    return std::max(width() - m_drawerWidth, 0);
}

QRect ZRDrawer::panelRect() const
{
    if (m_mode == kDrawerOverlay)
        return QRect(panelLeft(), 0, m_drawerWidth, height());
    return rect();
}

// Has to follow every change of mode, width or size, or the children would no longer sit on the
// strip that paintEvent fills from panelRect.
void ZRDrawer::syncPanelGeometry()
{
    if (m_mode == kDrawerOverlay)
        m_layout->setContentsMargins(panelLeft(), 0, 0, 0);
    else
        m_layout->setContentsMargins(0, 0, 0, 0);
}

void ZRDrawer::applyWidthConstraint()
{
    if (m_mode == kDrawerInline) {
        setFixedWidth(m_drawerWidth);
    } else {
        // Both limits are needed to undo setFixedWidth; otherwise the overlay would stay as narrow
        // as the inline drawer.
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

void ZRDrawer::applyColors()
{
    QString token = m_backgroundToken;
    // An empty colour means the theme does not know the token. The default token is not checked,
    // as there is nothing further to fall back to.
    if (token != kDefaultBackground && !token.isEmpty() && ZRColorLoader::instance().getColor(token).isEmpty()) {
        ZRLOG_WARN(StdUI, "ZRDrawer: 背景色 token 未定义，已回退默认。token={}, fallback={}", token,
                   kDefaultBackground);
        token = kDefaultBackground;
    }
    m_background.setToken(token);
    m_scrim.setToken(kScrimToken);
}

void ZRDrawer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect panel = panelRect();
    // The scrim fills only the part left of the panel, so it does not darken a translucent panel.
    // With the panel at 680 it covers x from 0 to 679; a panel starting at 0 leaves nothing to
    // cover.
    if (m_mode == kDrawerOverlay && m_scrimVisible && panel.left() > 0)
        painter.fillRect(QRect(0, 0, panel.left(), height()), m_scrim.value());
    painter.fillRect(panel, m_background.value());
}

void ZRDrawer::mousePressEvent(QMouseEvent *event)
{
    // Closes the overlay even when the scrim is not shown. Accepting the press keeps it from
    // passing on to the parent widget.
    if (m_mode == kDrawerOverlay && !panelRect().contains(event->position().toPoint())) {
        collapse();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void ZRDrawer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    syncPanelGeometry();
}

void ZRDrawer::changeEvent(QEvent *event)
{
    // Resolves the colour tokens again after a style change, except while the theme manager
    // reports its clear pass. The base class receives the event in either case.
    if (event->type() == QEvent::StyleChange && !ZRThemeManager::inSkinClearPass()) {
        applyColors();
        update();
    }
    QWidget::changeEvent(event);
}
