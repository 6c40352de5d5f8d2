/*
 * Paints a small rounded label that follows a target widget while being a child of a possibly
 * different host. Text, anchor and target setters recompute the place, and an event filter on the
 * target does the same when the target moves, resizes, shows or hides. syncToTarget() decides
 * visibility: the badge appears only with a non-empty text and a visible target. reposition()
 * converts the anchor into host coordinates and keeps the badge inside the host.
 */
#include "ZRStdUI/StdUI/ZRBadge.h"

#include "ZRStdUI/Theme/ZRFontRegistration.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

ZRBadge::ZRBadge(QWidget *parent, QWidget *target)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus);
    // An explicit hide keeps the badge from appearing along with its parent; syncToTarget() shows
    // it when there is something to show.
    hide();
    setTarget(target ? target : parent);
}

ZRBadge::~ZRBadge()
{
    if (m_target)
        m_target->removeEventFilter(this);
}

QFont ZRBadge::badgeFont()
{
    return zrNumberFont(8, 600);
}

void ZRBadge::setTarget(QWidget *target)
{
    if (m_target == target)
        return;
    if (m_target)
        m_target->removeEventFilter(this);
    m_target = target;
    if (m_target)
        m_target->installEventFilter(this);
    reposition();
    syncToTarget();
}

QWidget *ZRBadge::target() const
{
    return m_target;
}

void ZRBadge::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    // The width depends on the text, so the place is worked out again before visibility is
    // decided.
    reposition();
    syncToTarget();
    update();
}

QString ZRBadge::text() const
{
    return m_text;
}

void ZRBadge::setAnchorRect(const QRect &rect)
{
    if (m_anchor == rect)
        return;
    m_anchor = rect;
    reposition();
    update();
}

QRect ZRBadge::anchorRect() const
{
    return m_anchor;
}

QSize ZRBadge::sizeHint() const
{
    const int advance = int(std::ceil(QFontMetricsF(badgeFont()).horizontalAdvance(m_text)));
    // An advance of 13.2 is rounded up to 14 and gives a width of 20. Short texts get the minimum
    // of 12, which makes the badge a circle with its radius of 6.
    return QSize(std::max(12, advance + 6), 12);
}

void ZRBadge::syncToTarget()
{
    if (!m_text.isEmpty() && m_target && m_target->isVisible()) {
        reposition();
        show();
        // Siblings created or raised later would otherwise cover the badge.
        raise();
    } else {
        hide();
    }
}

void ZRBadge::reposition()
{
    QWidget *host = parentWidget();
    if (!m_target || !host)
        return;
    // An anchor of zero width and height stands for the whole target; others are in the target's
    // coordinates.
    const QRect anchor = m_anchor.isNull() ? m_target->rect() : m_anchor;
    const QSize size = sizeHint();
    // The badge's bottom left corner sits at the anchor's centre: a 40 x 40 anchor at the origin
    // puts a 12-high badge at (20, 8).
    const QPoint inTarget(anchor.x() + anchor.width() / 2, anchor.y() + anchor.height() / 2 - size.height());
    // Going through global coordinates works even if the target is not a descendant of the host.
    QPoint p = host->mapFromGlobal(m_target->mapToGlobal(inTarget));
    // The inner max keeps the upper bound from dropping below 0 in a host smaller than the badge,
    // since std::clamp requires ordered bounds.
    p.setX(std::clamp(p.x(), 0, std::max(0, host->width() - size.width())));
    p.setY(std::clamp(p.y(), 0, std::max(0, host->height() - size.height())));
    const QRect next(p, size);
    if (next == geometry())
        return;
    // Covers both the old and the new place, so no trace of the badge remains where it was.
    host->update(geometry().united(next));
    setGeometry(next);
}

bool ZRBadge::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_target) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ParentChange:
            syncToTarget();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ZRBadge::paintEvent(QPaintEvent *)
{
    if (m_text.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(1.0);
    painter.setFont(badgeFont());
    QColor background = m_background.value();
    // Alpha is forced to full so that a translucent theme colour still gives a solid badge.
    background.setAlpha(255);
    QColor textColor = m_textColor.value();
    textColor.setAlpha(255);
    painter.setPen(Qt::NoPen);
    painter.setBrush(background);
    painter.drawRoundedRect(rect(), 6, 6);
    painter.setPen(textColor);
    painter.drawText(rect(), Qt::AlignCenter, m_text);
}

void ZRBadge::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::StyleChange) {
        m_background.setToken(m_background.token());
        m_textColor.setToken(m_textColor.token());
        update();
    }
    QWidget::changeEvent(event);
}
