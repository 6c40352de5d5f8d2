/*
 * Drives a delayed tooltip from the events of one label. Enter starts a single-shot timer if the
 * text is cut off, and the timeout checks hover and width again before showing. Leave, move,
 * resize and hide events cancel a pending show and hide the tooltip. The hover guard's callback
 * clears the hover flag and hides it as Leave does.
 */
#include "ZRUIKit/Quote/ZRElidedNameTooltip.h"

#include "ZRUIKit/Quote/ZRTooltipHoverGuard.h"

#include "ZRStdUI/StdUI/ZRFunctionTooltip.h"
#include "ZRStdUI/StdUI/ZRLabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QTimer>

ZRElidedNameTooltip::ZRElidedNameTooltip(ZRLabel *label, const QString &tooltipObjectName, QObject *parent)
    : QObject(parent)
    , m_label(label)
    , m_watched(label)
    , m_tooltipObjectName(tooltipObjectName)
{
    // Without a label the timer and guard stay null, and no event filter is installed that could
    // lead to them.
    if (!label)
        return;
    label->installEventFilter(this);
    m_showTimer = new QTimer(this);
    m_showTimer->setSingleShot(true);
    m_showTimer->setInterval(kShowDelayMs);
    connect(m_showTimer, &QTimer::timeout, this, [this] {
        // The text or the width may have changed during the delay, so both conditions are tested
        // again.
        if (m_hovering && isElided())
            showTooltip();
    });
    m_guard = new ZRTooltipHoverGuard(
        QStringLiteral("brief-name"), [this]() -> QWidget * { return m_label.data(); },
        [this] {
            m_hovering = false;
            hideTooltip();
        },
        this);
}

ZRElidedNameTooltip::~ZRElidedNameTooltip() = default;

ZRFunctionTooltip *ZRElidedNameTooltip::tooltip() const
{
    return m_tooltip.data();
}

bool ZRElidedNameTooltip::eventFilter(QObject *object, QEvent *event)
{
    if (object != m_watched.data())
        return QObject::eventFilter(object, event);
    switch (event->type()) {
    case QEvent::Enter:
        m_hovering = true;
        // A late Enter while the tooltip is up must not show it again: that
        // re-arms the hover guard where the cursor then is, off the label.
        if (isElided() && !(m_tooltip && m_tooltip->isVisible()))
            m_showTimer->start();
        break;
    case QEvent::Leave:
        m_hovering = false;
        hideTooltip();
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Hide:
        // The hover flag stays set here, but the timer is started by Enter alone, so the tooltip
        // comes back only after the mouse enters again.
        hideTooltip();
        break;
    default:
        break;
    }
    return QObject::eventFilter(object, event);
}

bool ZRElidedNameTooltip::isElided() const
{
    if (!m_label || m_label->text().isEmpty())
        return false;
    // One pixel of excess is tolerated: in a width of 100 a text of 101 still counts as fitting,
    // one of 102 as cut off.
    return QFontMetrics(m_label->font()).horizontalAdvance(m_label->text()) > m_label->contentsRect().width() + 1;
}

void ZRElidedNameTooltip::hideTooltip()
{
    if (m_showTimer)
        m_showTimer->stop();
    if (m_tooltip)
        m_tooltip->hide();
}

void ZRElidedNameTooltip::showTooltip()
{
    if (!m_label)
        return;
    // Created once and then reused; the pointer turns null if the tooltip is destroyed, and the
    // next show makes another.
    if (!m_tooltip) {
        m_tooltip = new ZRFunctionTooltip(m_label);
        m_tooltip->setObjectName(m_tooltipObjectName.isEmpty() ? QStringLiteral("zrElidedNameTooltip")
                                                               : m_tooltipObjectName);
    }
    m_tooltip->showAbove(QRect(m_label->mapToGlobal(QPoint(0, 0)), m_label->size()), m_label->text());
    m_guard->watch(m_tooltip);
}
