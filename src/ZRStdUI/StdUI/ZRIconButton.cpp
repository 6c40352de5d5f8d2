/*
 * Draws a button from one of two SVG renderers, the checked or the normal one, picked anew at each
 * paint from the button's state. Icon setters load the renderers through loadIcon, while the other
 * appearance setters store a value and request a repaint. The badge is a separate widget that can
 * be parented outside the button, so move, resize, show and hide events go through syncBadge to
 * keep it in step. Entering a button that has a tooltip text starts a timer whose timeout opens
 * the tooltip; leaving, pressing or hiding stops the timer and hides the bubble.
 */
#include "ZRStdUI/StdUI/ZRIconButton.h"

#include "ZRStdUI/StdUI/ZRBadge.h"
#include "ZRStdUI/StdUI/ZRFunctionTooltip.h"
#include "ZRStdUI/Theme/ZRTokenColor.h"
#include "ZRStdUI/Theme/ZRUiResUrlTranslator.h"

#include <QEvent>
#include <QPainter>
#include <QTimer>

ZRIconButton::ZRIconButton(QWidget *parent)
    : QAbstractButton(parent)
{
}

ZRIconButton::ZRIconButton(const QString &iconName, FIconColorStyle style, QWidget *parent)
    : QAbstractButton(parent)
{
    // The style first: the icon is composed once, in its own colours.
    m_iconColorStyle = style;
    setSvgIconName(iconName);
}

ZRIconButton::~ZRIconButton()
{
    // The guarded pointer is null when the host has already destroyed the badge, so nothing is
    // deleted twice.
    delete m_badge.data();
}

void ZRIconButton::loadIcon(ZRSvgIconRenderer &renderer, const QString &name, FIconColorStyle style)
{
    // The colours first: the file is composed in them, not first in the old ones.
    renderer.setColorStyle(style);
    renderer.add(ZRUiResUrlTranslator::instance().imageUrl(name), FSvgIconSize::Size16);
}

void ZRIconButton::setSvgIconName(const QString &name)
{
    m_svgIconName = name;
    loadIcon(m_icon, name, m_iconColorStyle);
    update();
}

QString ZRIconButton::svgIconName() const
{
    return m_svgIconName;
}

void ZRIconButton::setIconColorStyle(FIconColorStyle style)
{
    m_iconColorStyle = style;
    // Without a name there is no file to load; the stored style is used when setSvgIconName runs
    // later.
    if (!m_svgIconName.isEmpty())
        loadIcon(m_icon, m_svgIconName, style);
    update();
}

FIconColorStyle ZRIconButton::iconColorStyle() const
{
    return m_iconColorStyle;
}

int ZRIconButton::iconColorStyleValue() const
{
    return int(m_iconColorStyle);
}

void ZRIconButton::setIconColorStyleValue(int style)
{
    // The property system hands over any int, so a value outside H1 to Warn is ignored and the old
    // style stays.
    if (style >= int(FIconColorStyle::H1) && style <= int(FIconColorStyle::Warn))
        setIconColorStyle(FIconColorStyle(style));
}

void ZRIconButton::setCheckedSvgIconName(const QString &name)
{
    m_checkedSvgIconName = name;
    loadIcon(m_checkedIcon, name, m_checkedIconColorStyle);
    update();
}

void ZRIconButton::setCheckedIconColorStyle(FIconColorStyle style)
{
    m_checkedIconColorStyle = style;
    if (!m_checkedSvgIconName.isEmpty())
        loadIcon(m_checkedIcon, m_checkedSvgIconName, style);
    update();
}

void ZRIconButton::setIconMargins(int margin)
{
    setIconMargins(margin, margin, margin, margin);
}

void ZRIconButton::setIconMargins(int left, int top, int right, int bottom)
{
    m_iconMargins = QMargins(left, top, right, bottom);
    // The margins define iconRect, which is the badge's anchor, so a new margin moves the badge
    // too.
    syncBadge();
    update();
}

void ZRIconButton::setIconOpacity(double opacity)
{
    opacity = std::clamp(opacity, 0.0, 1.0);
    // qFuzzyCompare cannot compare with 0 on its own.
    if (qFuzzyCompare(1.0 + opacity, 1.0 + m_iconOpacity))
        return;
    m_iconOpacity = opacity;
    update();
}

double ZRIconButton::iconOpacity() const
{
    return m_iconOpacity;
}

void ZRIconButton::setRotate(double degrees)
{
    m_rotate = degrees;
    update();
}

double ZRIconButton::rotate() const
{
    return m_rotate;
}

void ZRIconButton::setMirrored(bool mirrored)
{
    if (m_mirrored == mirrored)
        return;
    m_mirrored = mirrored;
    m_icon.setMirrored(mirrored);
    // Both renderers are flipped, so checking the button does not turn the icon's direction back.
    m_checkedIcon.setMirrored(mirrored);
    update();
}

bool ZRIconButton::isMirrored() const
{
    return m_mirrored;
}

void ZRIconButton::setHoverBackground(bool on)
{
    if (m_hoverBackground == on)
        return;
    m_hoverBackground = on;
    update();
}

bool ZRIconButton::hasHoverBackground() const
{
    return m_hoverBackground;
}

void ZRIconButton::setBadgeText(const QString &text)
{
    if (m_badgeText == text)
        return;
    m_badgeText = text;
    // The badge is made on the first changed text, so a button whose text stays empty never gets
    // one. It is made again here if its host was destroyed in the meantime.
    if (!m_badge) {
        QWidget *host = m_badgeHost ? m_badgeHost.data() : parentWidget() ? parentWidget() : this;
        m_badge = new ZRBadge(host, this);
        m_badge->setAnchorRect(iconRect());
    }
    m_badge->setText(text);
}

QString ZRIconButton::badgeText() const
{
    return m_badgeText;
}

void ZRIconButton::setBadgeHost(QWidget *host)
{
    // A badge that already exists stays with its old parent, so set the host before the first
    // badge text.
    m_badgeHost = host;
}

void ZRIconButton::setFunctionTooltipText(const QString &text)
{
    if (m_functionTooltipText == text)
        return;
    m_functionTooltipText = text;
    if (text.isEmpty() && m_functionTooltip)
        m_functionTooltip->hide();
}

QString ZRIconButton::functionTooltipText() const
{
    return m_functionTooltipText;
}

ZRBadge *ZRIconButton::badge() const
{
    return m_badge.data();
}

ZRFunctionTooltip *ZRIconButton::functionTooltip() const
{
    return m_functionTooltip;
}

QSize ZRIconButton::sizeHint() const
{
    return QSize(24, 24);
}

QRect ZRIconButton::iconRect() const
{
    // With margins of 4 on all sides, a 24 by 24 button gives a 16 by 16 rect starting at (4, 4).
    // Painting and the badge anchor both use it, which keeps them aligned.
    return rect().marginsRemoved(m_iconMargins);
}

void ZRIconButton::syncBadge()
{
    if (!m_badge)
        return;
    m_badge->setAnchorRect(iconRect());
    m_badge->syncToTarget();
}

void ZRIconButton::showFunctionTooltip()
{
    // Checked again when the timer fires, because the text may have been cleared or the pointer
    // may have gone during the wait.
    if (!underMouse() || m_functionTooltipText.isEmpty())
        return;
    if (!m_functionTooltip)
        m_functionTooltip = new ZRFunctionTooltip(this);
    // showAbove wants global coordinates, so the button's top left corner is mapped to the screen
    // first.
    m_functionTooltip->showAbove(QRect(mapToGlobal(QPoint(0, 0)), size()), m_functionTooltipText);
}

void ZRIconButton::stopFunctionTooltip()
{
    if (m_hoverTimer)
        m_hoverTimer->stop();
    if (m_functionTooltip)
        m_functionTooltip->hide();
}

void ZRIconButton::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    update();
    if (m_functionTooltipText.isEmpty())
        return;
    // The connections are made together with the timer, once, so repeated entries do not stack
    // them up. After a press the tooltip stays away until the mouse enters again.
    if (!m_hoverTimer) {
        m_hoverTimer = new QTimer(this);
        m_hoverTimer->setSingleShot(true);
        m_hoverTimer->setInterval(300);
        connect(m_hoverTimer, &QTimer::timeout, this, &ZRIconButton::showFunctionTooltip);
        connect(this, &QAbstractButton::pressed, this, &ZRIconButton::stopFunctionTooltip);
    }
    m_hoverTimer->start();
}

void ZRIconButton::leaveEvent(QEvent *event)
{
    stopFunctionTooltip();
    QAbstractButton::leaveEvent(event);
    update();
}

void ZRIconButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_hoverBackground && isEnabled()) {
        // A pressed button is normally under the mouse as well, so the pressed colour has to be
        // tested before the hover one.
        if (isDown())
            painter.fillRect(rect(), ZRTokenColor(QStringLiteral("ct-block-pressed")).value());
        else if (underMouse())
            painter.fillRect(rect(), ZRTokenColor(QStringLiteral("ct-block-hover")).value());
    }
    // A checked button without a valid checked icon falls back to the normal icon instead of going
    // blank.
    const bool useChecked = isCheckable() && isChecked() && m_checkedIcon.isValid();
    const ZRSvgIconRenderer &icon = useChecked ? m_checkedIcon : m_icon;
    if (!icon.isValid())
        return;
    // The order sets the priority: disabled beats pressed, and pressed beats hover.
    const FWidgetState state = !isEnabled() ? FWidgetState::Disabled
                               : isDown()   ? FWidgetState::Active
                               : underMouse() ? FWidgetState::Hover
                                              : FWidgetState::Normal;
    // Set after the background is filled, so the opacity fades the icon alone.
    if (!qFuzzyCompare(m_iconOpacity, 1.0))
        painter.setOpacity(m_iconOpacity);
    const QRectF target = iconRect();
    if (!qFuzzyIsNull(m_rotate)) {
        painter.save();
        // The origin moves to the icon's centre so that it turns in place. A target of (4, 4, 16,
        // 16) has its centre at (12, 12) and is drawn as (-8, -8, 16, 16) around the new origin.
        painter.translate(target.center());
        painter.rotate(m_rotate);
        icon.render(&painter, target.translated(-target.center()), state);
        painter.restore();
    } else {
        icon.render(&painter, target, state);
    }
}

void ZRIconButton::moveEvent(QMoveEvent *event)
{
    QAbstractButton::moveEvent(event);
    // A badge parented to another widget does not travel with the button, so it has to be placed
    // again after each move.
    syncBadge();
}

void ZRIconButton::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    syncBadge();
}

void ZRIconButton::showEvent(QShowEvent *event)
{
    QAbstractButton::showEvent(event);
    syncBadge();
}

void ZRIconButton::hideEvent(QHideEvent *event)
{
    // Hiding a button hides only its own children, so a badge on another host has to be told
    // separately.
    syncBadge();
    stopFunctionTooltip();
    QAbstractButton::hideEvent(event);
}

void ZRIconButton::changeEvent(QEvent *event)
{
    // Both renderers are refreshed, including the one not shown now, because a later check or
    // uncheck only repaints.
    if (event->type() == QEvent::StyleChange) {
        m_icon.refreshRenderer();
        m_checkedIcon.refreshRenderer();
        update();
    }
    QAbstractButton::changeEvent(event);
}
