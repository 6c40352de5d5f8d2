/*
 * Switches a vertical scroll bar between two looks by changing its object name. Slider actions and
 * filtered hover and wheel events lead to reveal, which clears the name and restarts a single
 * timer; its timeout puts the idle name back.
 */
#include "ZRUIKit/Quote/ZRAutoHideScrollBar.h"

#include "ZRStdUI/Theme/ZRRepolish.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QScrollBar>
#include <QWheelEvent>

ZRAutoHideScrollBar::ZRAutoHideScrollBar(QAbstractScrollArea *area)
    : QObject(area)
    , m_area(area)
    , m_idleTimer(this)
{
    QScrollBar *bar = area ? area->verticalScrollBar() : nullptr;
    if (!bar)
        return;
    m_bar = bar;
    setIdle(true);
    m_idleTimer.setSingleShot(true);
    m_idleTimer.setInterval(kIdleDelayMs);
    connect(&m_idleTimer, &QTimer::timeout, this, [this] { setIdle(true); });
    // actionTriggered reports slider actions such as drags and page steps; a plain setValue from
    // code does not emit it, so scrolling by program leaves the bar idle.
    connect(bar, &QAbstractSlider::actionTriggered, this, &ZRAutoHideScrollBar::reveal);
    bar->installEventFilter(this);
    if (QWidget *viewport = area->viewport())
        viewport->installEventFilter(this);
    area->installEventFilter(this);
}

ZRAutoHideScrollBar::~ZRAutoHideScrollBar() = default;

void ZRAutoHideScrollBar::setIdle(bool idle)
{
    QScrollBar *bar = m_area ? m_area->verticalScrollBar() : nullptr;
    if (!bar)
        return;
    const QString name = idle ? QString::fromLatin1(kIdleName) : QString();
    // Repeated wheel turns on an awake bar stop here and skip the repolish.
    if (bar->objectName() == name)
        return;
    bar->setObjectName(name);
    // Name-based style rules apply only on a fresh polish.
    zrRepolish(bar);
    bar->update();
}

void ZRAutoHideScrollBar::reveal()
{
    setIdle(false);
    // Starting a running timer begins the full delay anew: touches at 0 and 500 ms let the bar go
    // idle at 1300 ms.
    m_idleTimer.start();
}

bool ZRAutoHideScrollBar::eventFilter(QObject *watched, QEvent *event)
{
    // Compared as plain objects: the watched widgets send events while they
    // are being destroyed, when they are no longer scroll areas or bars.
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::HoverEnter:
        if (watched == m_bar.data())
            reveal();
        break;
    case QEvent::Wheel: {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        // A purely horizontal turn has both y values at 0 and leaves the bar as it is.
        if (wheel->angleDelta().y() != 0 || wheel->pixelDelta().y() != 0)
            reveal();
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
