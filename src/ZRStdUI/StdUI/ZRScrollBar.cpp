/*
 * Auto-hides a scroll bar by skipping its painting, so the widget stays in place and still
 * receives the mouse. One idle flag decides whether anything is drawn, and a single-shot timer
 * sets it again after activity. Hover and press hold the timer back; leaving or releasing starts
 * it. Keys and wheel turns reach the bar through an event filter on the scroll area around it.
 */
#include "ZRStdUI/StdUI/ZRScrollBar.h"

#include <QAbstractScrollArea>
#include <QKeyEvent>
#include <QTimer>
#include <QWheelEvent>

ZRScrollBar::ZRScrollBar(Qt::Orientation orientation, QWidget *parent)
    : QScrollBar(orientation, parent)
    , m_idleTimer(new QTimer(this))
{
    m_idleTimer->setSingleShot(true);
    m_idleTimer->setInterval(kIdleTimeoutMs);
    connect(m_idleTimer, &QTimer::timeout, this, [this] { setIdle(true); });
    connect(this, &QAbstractSlider::actionTriggered, this, [this] { reveal(); });
    connect(this, &QAbstractSlider::sliderPressed, this, [this] {
        m_sliderPressed = true;
        if (m_autoHide && hasRange())
            setIdle(false);
    });
    // If the mouse is still over the bar after the release, the countdown waits for leaveEvent.
    connect(this, &QAbstractSlider::sliderReleased, this, [this] {
        m_sliderPressed = false;
        if (!m_hovered)
            m_idleTimer->start();
    });
    attachOwner();
}

ZRScrollBar::~ZRScrollBar() = default;

bool ZRScrollBar::hasRange() const
{
    return minimum() < maximum();
}

bool ZRScrollBar::isIdle() const
{
    return m_idle;
}

void ZRScrollBar::setIdle(bool idle)
{
    if (idle == m_idle)
        return;
    m_idle = idle;
    update();
}

// Restarting a running timer pushes the timeout back, so continuous scrolling keeps the bar
// visible.
void ZRScrollBar::reveal()
{
    if (!m_autoHide || !hasRange())
        return;
    setIdle(false);
    if (!m_sliderPressed && !m_hovered)
        m_idleTimer->start();
}

void ZRScrollBar::setAutoHide(bool autoHide)
{
    if (autoHide == m_autoHide)
        return;
    m_autoHide = autoHide;
    m_idleTimer->stop();
    // Turning auto-hide on blanks the bar at once; turning it off makes it paint permanently, with
    // the timer stopped.
    setIdle(autoHide);
}

bool ZRScrollBar::autoHide() const
{
    return m_autoHide;
}

void ZRScrollBar::setBanVisible(bool ban)
{
    m_banVisible = ban;
    if (ban)
        hide();
}

bool ZRScrollBar::isBanVisible() const
{
    return m_banVisible;
}

void ZRScrollBar::itemviewChangeSingleStep(int step)
{
    setSingleStep(std::abs(step));
}

// Finds the nearest scroll area among the ancestors. The constructor may run before the bar sits
// in one, so showEvent tries again; the early return keeps a found owner. The viewport is filtered
// too, because wheel events arrive there.
void ZRScrollBar::attachOwner()
{
    if (m_owner)
        return;
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        if (auto *area = qobject_cast<QAbstractScrollArea *>(w)) {
            m_owner = area;
            area->installEventFilter(this);
            area->viewport()->installEventFilter(this);
            return;
        }
    }
}

// Shift turns a vertical wheel sideways if the area can scroll horizontally. With Shift, a delta
// of (0, 120) and a horizontal maximum of 300, the vertical bar answers false and the horizontal
// one true; without Shift the answers swap.
bool ZRScrollBar::wheelDrivesThisAxis(const QWheelEvent *event) const
{
    const bool x = event->angleDelta().x() != 0 || event->pixelDelta().x() != 0;
    const bool y = event->angleDelta().y() != 0 || event->pixelDelta().y() != 0;
    if (!x && !y)
        return false;
    const bool shiftRouting = (event->modifiers() & Qt::ShiftModifier) && m_owner && m_owner->horizontalScrollBar()
                              && m_owner->horizontalScrollBar()->maximum() > 0;
    if (orientation() == Qt::Vertical)
        return y && (x || !shiftRouting);
    return x || (shiftRouting && y);
}

bool ZRScrollBar::eventFilter(QObject *watched, QEvent *event)
{
    if (m_autoHide) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            const bool along = orientation() == Qt::Horizontal
                                   ? (key == Qt::Key_Left || key == Qt::Key_Right)
                                   : (key == Qt::Key_Home || key == Qt::Key_End || key == Qt::Key_Up
                                      || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown);
            if (along)
                reveal();
        } else if (event->type() == QEvent::Wheel) {
            if (wheelDrivesThisAxis(static_cast<QWheelEvent *>(event)))
                reveal();
        }
    }
    // The filter just observes: keys and wheel turns go on to the area, which does the scrolling.
    return QScrollBar::eventFilter(watched, event);
}

void ZRScrollBar::enterEvent(QEnterEvent *event)
{
    QScrollBar::enterEvent(event);
    m_hovered = true;
    m_idleTimer->stop();
    if (m_autoHide && hasRange())
        setIdle(false);
}

void ZRScrollBar::leaveEvent(QEvent *event)
{
    QScrollBar::leaveEvent(event);
    m_hovered = false;
    if (!m_sliderPressed)
        m_idleTimer->start();
}

void ZRScrollBar::paintEvent(QPaintEvent *event)
{
    if (m_autoHide && (m_idle || !hasRange()))
        return;
    // The base paints every part (groove, handle) with its hover and press state.
    QScrollBar::paintEvent(event);
}

void ZRScrollBar::showEvent(QShowEvent *event)
{
    QScrollBar::showEvent(event);
    if (m_autoHide) {
        // Each show starts blank, even if the bar was revealed when it was hidden.
        m_idleTimer->stop();
        setIdle(true);
    }
    attachOwner();
}
