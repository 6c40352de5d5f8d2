/*
 * Runs one on/off flag through two looks, with m_style choosing the size policy, colour tokens,
 * mouse handling and painting. In the settings look a press starts tracking, moves switch the
 * pressed state as the pointer leaves and returns, and the release decides about the flip. The
 * flag m_on is separate from the checked state of QAbstractButton, whose isChecked and setChecked
 * are hidden by the ones here. A flip by mouse stores the new flag before toggled is emitted, so
 * slots read the new value.
 */
#include "ZRStdUI/StdUI/ZRSwitch.h"

#include <QMetaEnum>
#include <QMouseEvent>
#include <QPainter>

ZRSwitch::ZRSwitch(QWidget *parent)
    : QAbstractButton(parent)
    , m_savedPolicy(sizePolicy())
{
    applyStyleMetrics();
    applyColors();
}

ZRSwitch::~ZRSwitch() = default;

void ZRSwitch::applyStyleMetrics()
{
    // The settings look is pinned to its size hint. Leaving it restores the policy read at
    // construction.
    if (m_style == kSettings)
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    else
        setSizePolicy(m_savedPolicy);
}

void ZRSwitch::applyColors()
{
    // Just the tokens of the active look are set, so this has to run after m_style changes and
    // before the next paint.
    if (m_style == kSettings) {
        m_settingsOnColor.setToken(QStringLiteral("ct-block-highlight"));
        m_settingsOffColor.setToken(QStringLiteral("ct-icon-h3"));
        m_settingsKnobColor.setToken(QStringLiteral("ct-icon-anti"));
        m_settingsPressedColor.setToken(QStringLiteral("ct-block-pressed"));
    } else {
        m_onColor.setToken(QStringLiteral("style_skin_stdui_btn_primary/background"));
        m_offColor.setToken(QStringLiteral("style_skin_stdui_scrollarea/scrollbar_handle"));
        m_knobColor.setToken(QStringLiteral("style_skin_stdui_line_edit/text"));
    }
}

void ZRSwitch::setZrStyle(ZRSwitchStyle style)
{
    if (m_style == style)
        return;
    m_style = style;
    // Drops a press in progress, so that a later release in the settings look cannot flip on the
    // strength of it.
    m_pressed = false;
    m_tracking = false;
    applyStyleMetrics();
    applyColors();
    updateGeometry();
    update();
}

ZRSwitch::ZRSwitchStyle ZRSwitch::zrStyle() const
{
    return m_style;
}

QString ZRSwitch::zrStyleName() const
{
    return QString::fromLatin1(QMetaEnum::fromType<ZRSwitchStyle>().valueToKey(m_style));
}

void ZRSwitch::setChecked(bool on)
{
    if (m_on == on)
        return;
    m_on = on;
    update();
}

bool ZRSwitch::isChecked() const
{
    return m_on;
}

bool ZRSwitch::isPressedInside() const
{
    return m_pressed;
}

QSize ZRSwitch::sizeHint() const
{
    return m_style == kSettings ? QSize(36, 18) : QSize(44, 24);
}

void ZRSwitch::mousePressEvent(QMouseEvent *event)
{
    if (m_style != kSettings) {
        if (event->button() == Qt::LeftButton) {
            // The flip comes before the base class handles the press, so slots of toggled run
            // ahead of those of pressed.
            m_on = !m_on;
            update();
            Q_EMIT toggled(m_on);
        }
        QAbstractButton::mousePressEvent(event);
        return;
    }
    event->accept();
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        m_pressed = false;
        return;
    }
    m_pressed = rect().contains(event->position().toPoint());
    m_tracking = m_pressed;
    update();
}

void ZRSwitch::mouseMoveEvent(QMouseEvent *event)
{
    // Followed for the whole press, so that moving back inside presses again.
    if (m_style != kSettings || !m_tracking) {
        QAbstractButton::mouseMoveEvent(event);
        return;
    }
    event->accept();
    const bool inside = rect().contains(event->position().toPoint());
    if (inside != m_pressed) {
        m_pressed = inside;
        update();
    }
}

void ZRSwitch::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_style != kSettings) {
        QAbstractButton::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    // Read before it is cleared, since it decides about the flip. Clearing ahead of the signal
    // means that a slot finds isPressedInside false.
    const bool wasPressed = m_pressed;
    m_pressed = false;
    m_tracking = false;
    if (wasPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        m_on = !m_on;
        Q_EMIT toggled(m_on);
    }
    update();
}

void ZRSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_style == kSettings)
        paintSettings(painter);
    else
        paintLegacy(painter);
}

void ZRSwitch::paintLegacy(QPainter &painter)
{
    const int w = width();
    const int h = height();
    // Whole-number division throughout: at 44 × 24 the track is 14 high at y 5 with radius 7, and
    // the 10 pixel knob sits at x 4 when off and x 30 when on.
    const int t = 3 * h / 5;
    const int y = (h - t) / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_on ? m_onColor.value() : m_offColor.value());
    const qreal radius = 3 * h / 10;
    painter.drawRoundedRect(QRect(2, y, w - 4, t), radius, radius);
    painter.setBrush(m_knobColor.value());
    painter.drawEllipse(QRect(m_on ? w - t : 4, y + 2, t - 4, t - 4));
}

void ZRSwitch::paintSettings(QPainter &painter)
{
    const int w = width();
    const int h = height();
    const bool disabled = !isEnabled();
    painter.setOpacity(disabled ? 0.4 : 1.0);
    painter.setPen(Qt::NoPen);
    const qreal radius = h / 2;
    painter.setBrush(m_on ? m_settingsOnColor.value() : m_settingsOffColor.value());
    painter.drawRoundedRect(rect(), radius, radius);
    // Laid over the track before the knob is drawn, so the knob keeps its plain colour.
    if (!disabled && m_pressed) {
        painter.setBrush(m_settingsPressedColor.value());
        painter.drawRoundedRect(rect(), radius, radius);
    }
    painter.setBrush(m_settingsKnobColor.value());
    // The knob keeps 2 pixels from the edge: at 36 × 18 it is 14 wide, at x 2 when off and x 20
    // when on.
    painter.drawEllipse(QRect(m_on ? w - h + 2 : 2, 2, h - 4, h - 4));
}
