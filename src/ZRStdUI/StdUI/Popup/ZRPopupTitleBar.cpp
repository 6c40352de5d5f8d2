/*
 * Draws the title strip of a popup and turns its buttons into signals. The setters store a flag or
 * the title text, return early when nothing changes, and otherwise call relayout(), which applies
 * the stored state to the child widgets. Resizes and style changes go through the same function,
 * so positions and title elision are worked out in one place. Mouse presses, moves and releases on
 * the bar itself are handed to the window dragger in global coordinates.
 */
#include "ZRStdUI/StdUI/Popup/ZRPopupTitleBar.h"

#include "ZRStdUI/StdUI/ZRIconButton.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/StdUI/ZRSeparator.h"
#include "ZRStdUI/Theme/ZRThemeManager.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace {
// Space kept free on each side of the centred title.
constexpr int kTitleInset = 76;
// Equal to the bar height, so the square close button fills the right end from top to bottom.
constexpr int kTitleCloseSize = 36;
} // namespace

ZRPopupTitleBar::ZRPopupTitleBar(QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // With tracking on, moves arrive even when no button is held, so mouseMoveEvent() relies on
    // the dragger's answer to tell a drag from plain hovering.
    setMouseTracking(true);

    m_separator = new ZRSeparator(ZRSeparator::kHorizontal, QStringLiteral("ct-line-separator"), this);

    m_backButton = new ZRIconButton(QStringLiteral("icon_page_back_24.svg"), FIconColorStyle::H1, this);
    m_backButton->setObjectName(QStringLiteral("zrPopupBack"));
    connect(m_backButton, &QAbstractButton::clicked, this, &ZRPopupTitleBar::backRequested);

    m_forwardButton = new ZRIconButton(QStringLiteral("icon_page_back_24.svg"), FIconColorStyle::H1, this);
    m_forwardButton->setObjectName(QStringLiteral("zrPopupForward"));
    // Forward uses the same picture as back, flipped, so a change of that picture affects both
    // buttons.
    m_forwardButton->setMirrored(true);
    connect(m_forwardButton, &QAbstractButton::clicked, this, &ZRPopupTitleBar::forwardRequested);

    m_closeButton = new ZRIconButton(QStringLiteral("btn_flyouts_close_16.svg"), FIconColorStyle::H1, this);
    m_closeButton->setObjectName(QStringLiteral("zrPopupClose"));
    m_closeButton->setIconMargins(10);
    m_closeButton->setHoverBackground(true);
    connect(m_closeButton, &QAbstractButton::clicked, this, &ZRPopupTitleBar::closeRequested);

    m_titleLabel = new ZRLabel(this);
    m_titleLabel->setObjectName(QStringLiteral("zrPopupTitle"));
    m_titleLabel->setZrStyle(ZRLabel::kH2);
    m_titleLabel->setFontWeight(QFont::Medium);
    m_titleLabel->setTextColorKey(QStringLiteral("ct-text-h1"));
    m_titleLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // Without this a press on the title would go to the label; passing it through lets the bar
    // start a drag there too.
    m_titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);

    // Has to come after all children are created, because relayout() uses each of them without a
    // null check.
    relayout();
}

ZRPopupTitleBar::~ZRPopupTitleBar() = default;

void ZRPopupTitleBar::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    // Keeps the full text. The label only receives the elided form, so title() can return the
    // whole title and a wider bar can show more of it again.
    m_title = title;
    relayout();
    update();
}

QString ZRPopupTitleBar::title() const
{
    return m_title;
}

void ZRPopupTitleBar::setNavigationVisible(bool visible)
{
    if (visible == m_navigationVisible)
        return;
    m_navigationVisible = visible;
    relayout();
    update();
}

bool ZRPopupTitleBar::isNavigationVisible() const
{
    return m_navigationVisible;
}

void ZRPopupTitleBar::setCloseVisible(bool visible)
{
    if (visible == m_closeVisible)
        return;
    m_closeVisible = visible;
    relayout();
    update();
}

bool ZRPopupTitleBar::isCloseVisible() const
{
    return m_closeVisible;
}

void ZRPopupTitleBar::setSeparatorVisible(bool visible)
{
    if (visible == m_separatorVisible)
        return;
    m_separatorVisible = visible;
    relayout();
    update();
}

bool ZRPopupTitleBar::isSeparatorVisible() const
{
    return m_separatorVisible;
}

// Independent of visibility: the enabled state is kept while the buttons are hidden and needs no
// new layout.
void ZRPopupTitleBar::setNavigationState(bool backEnabled, bool forwardEnabled)
{
    m_backButton->setEnabled(backEnabled);
    m_forwardButton->setEnabled(forwardEnabled);
}

void ZRPopupTitleBar::relayout()
{
    const int w = width();
    m_closeButton->setVisible(m_closeVisible);
    m_backButton->setVisible(m_navigationVisible);
    m_forwardButton->setVisible(m_navigationVisible);
    m_separator->setVisible(m_separatorVisible);

    // The two buttons cover x 6 to 30 and 34 to 58, inside the 76-pixel inset, so the title cannot
    // run under them.
    m_backButton->setGeometry(6, 6, 24, 24);
    m_forwardButton->setGeometry(34, 6, 24, 24);
    m_closeButton->setGeometry(w - kTitleCloseSize, 0, kTitleCloseSize, kTitleCloseSize);
    m_separator->setGeometry(0, kHeight - 1, w, 1);

    // The title stays centred with the same inset on both sides, whatever
    // buttons are shown.
    const int centre = w / 2;
    const int right = m_closeVisible ? w - kTitleCloseSize : w;
    // Half the title width, measured from the centre to the nearer limit. With a width of 400 and
    // the close button shown: centre 200, right 364, half = min(124, min(324, 360) - 200) = 124,
    // so the label starts at 76 and is 248 wide.
    int half = std::min(centre - kTitleInset, std::min(w - kTitleInset, right - 4) - centre);
    // At a width of 152 or less no room is left between the insets; zero keeps the label from
    // getting a negative width.
    if (half < 1)
        half = 0;
    const QFontMetrics metrics(m_titleLabel->font());
    m_titleLabel->setText(metrics.elidedText(m_title, Qt::ElideRight, 2 * half));
    m_titleLabel->setGeometry(centre - half, 8, 2 * half, 20);
}

void ZRPopupTitleBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && window()) {
        // Global positions are used because the window moves under the cursor, which would shift
        // local coordinates during the drag.
        m_drag.begin(window(), event->globalPosition().toPoint());
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void ZRPopupTitleBar::mouseReleaseEvent(QMouseEvent *event)
{
    m_drag.end();
    QWidget::mouseReleaseEvent(event);
}

void ZRPopupTitleBar::mouseMoveEvent(QMouseEvent *event)
{
    // The event is taken only when the dragger reports a move; otherwise it gets the default
    // handling.
    if (m_drag.moveTo(window(), event->globalPosition().toPoint())) {
        event->accept();
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void ZRPopupTitleBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_background.value());
}

void ZRPopupTitleBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void ZRPopupTitleBar::changeEvent(QEvent *event)
{
    // Nothing is refreshed during the theme manager's clear pass. Otherwise the layout is run
    // again because a new style may change the label's font, and with it the place where the title
    // is cut.
    if (event->type() == QEvent::StyleChange && !ZRThemeManager::inSkinClearPass()) {
        m_background.setToken(QStringLiteral("ct-block-prominent"));
        relayout();
        update();
    }
    QWidget::changeEvent(event);
}
