/*
 * Implements a header button that owns both an icon and a label and shows one of them at a time,
 * depending on whether setIcon or setTabText was called last. The children ignore the mouse, so
 * hover, press and focus belong to the button. Enter and leave request a repaint, and paintEvent
 * draws the background and then passes the current state on to the icon. Geometry is set by hand
 * in placeChildren, which runs again on each resize.
 */
#include "ZRStdUI/StdUI/Popup/CZRPopupAction.h"

#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/StdUI/ZRSvgWidget.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {
// A dynamic property, so code holding a plain QWidget can switch the hover and pressed look off.
// The constructor sets it to true; an unset property would read as false.
const char *const kFeedbackProperty = "zrStateFeedbackEnabled";

} // namespace

CZRPopupAction::CZRPopupAction(QWidget *parent)
    : QAbstractButton(parent)
{
    m_icon = new ZRSvgWidget(this);
    // Without this the icon would take the mouse events meant for the button it covers, and clicks
    // on it would be lost; the label needs the same.
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_icon->setIconColorToken(QStringLiteral("ct-icon-h2"));
    m_label = new ZRLabel(this);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_label->setForegroundRole(QPalette::WindowText);
    m_label->setTextOverflow(ZRLabel::kElideRight);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_label->hide();
    setFocusPolicy(Qt::StrongFocus);
    setProperty(kFeedbackProperty, true);
    setCursor(Qt::ArrowCursor);
}

CZRPopupAction::~CZRPopupAction() = default;

// The size is stored before placeChildren, which centres the icon from m_iconSize. An empty name
// leaves the SVG applied earlier in place.
void CZRPopupAction::setIcon(const QString &name, int iconSize, bool keepColors)
{
    m_keepIconColors = keepColors;
    m_iconName = name;
    m_iconSize = iconSize;
    m_icon->setPreserveColors(keepColors);
    m_icon->setIconSize(iconSize);
    m_label->hide();
    m_icon->show();
    placeChildren();
    applyIconName();
}

void CZRPopupAction::setTabText(const QString &text, bool active, bool panelStyle)
{
    m_panelStyle = panelStyle;
    // The button's own text is what naturalTextWidth measures, so it has to be set along with the
    // label's.
    setText(text);
    setAccessibleName(text);
    m_label->setZrStyle(ZRLabel::kH2);
    m_label->setFontWeight(active ? QFont::DemiBold : QFont::Normal);
    // Only an inactive tab in panel style gets the second text colour; outside panel style weight
    // alone tells the active tab apart.
    m_label->setTextColorKey(!panelStyle || active ? QStringLiteral("ct-text-h1") : QStringLiteral("ct-text-h2"));
    m_label->setText(text);
    m_icon->hide();
    m_label->show();
    placeChildren();
}

int CZRPopupAction::naturalTextWidth() const
{
    // Rounded up, so that an advance of 41.2 gives 42 and the label does not elide for a fraction
    // of a pixel. The 4-pixel insets of the panel style are not included: such a tab needs 8 more.
    return int(std::ceil(QFontMetricsF(m_label->font()).horizontalAdvance(text())));
}

void CZRPopupAction::setStatic(bool isStatic)
{
    m_static = isStatic;
}

void CZRPopupAction::applyIconName()
{
    // Enter, leave and every paint come through here, so the SVG is set only when the name differs
    // from the one last applied.
    if (!m_iconName.isEmpty() && m_iconName != m_appliedIconName) {
        m_appliedIconName = m_iconName;
        m_icon->setSvgName(m_iconName);
    }
}

void CZRPopupAction::refreshIconState()
{
    // The first match wins: disabled beats pressed, and pressed beats hover. With feedback
    // switched off, only normal and disabled remain.
    const bool feedback = property(kFeedbackProperty).toBool();
    FWidgetState state = FWidgetState::Normal;
    if (!isEnabled())
        state = FWidgetState::Disabled;
    else if (feedback && isDown())
        state = FWidgetState::Active;
    else if (feedback && underMouse())
        state = FWidgetState::Hover;
    m_icon->setIconState(state);
    // An icon that keeps its own colours is dimmed to half opacity to show that it is disabled.
    m_icon->setIconOpacity(m_keepIconColors && !isEnabled() ? 0.5 : 1.0);
    applyIconName();
}

void CZRPopupAction::placeChildren()
{
    // Centres the icon: a 16-pixel icon in a 32-pixel-wide button starts at x = 8.
    m_icon->setGeometry((width() - m_iconSize) / 2, (height() - m_iconSize) / 2, m_iconSize, m_iconSize);
    const int x = m_panelStyle ? 4 : 0;
    // Panel style leaves 4 pixels on either side, so a width of 100 gives the label 92; the floor
    // of 0 keeps a button narrower than 8 from producing a negative width.
    const int w = std::max(m_panelStyle ? width() - 8 : width(), 0);
    m_label->setGeometry(x, (height() - 20) / 2, w, 20);
}

void CZRPopupAction::enterEvent(QEnterEvent *event)
{
    applyIconName();
    update();
    QAbstractButton::enterEvent(event);
}

void CZRPopupAction::leaveEvent(QEvent *event)
{
    applyIconName();
    update();
    QAbstractButton::leaveEvent(event);
}

void CZRPopupAction::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Icons with their own colours get no background here, whatever the mouse does.
    if (!m_static && !m_keepIconColors && property(kFeedbackProperty).toBool() && isEnabled()
        && (isDown() || underMouse()))
        painter.fillRect(rect(), zrColorOf(isDown() ? "ct-block-pressed" : "ct-block-hover"));
    if (!m_static && hasFocus()) {
        painter.setPen(zrColorOf("ct-line-separator"));
        painter.setBrush(Qt::NoBrush);
        // A one-pixel outline reaches one pixel past the rectangle's width and height, so it is
        // shrunk by one to keep the right and bottom edges visible.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    // QAbstractButton repaints when its down state changes, so doing this here lets the icon
    // follow presses without a handler of its own.
    refreshIconState();
}

void CZRPopupAction::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    placeChildren();
}

void CZRPopupAction::changeEvent(QEvent *event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::StyleChange)
        refreshIconState();
}
