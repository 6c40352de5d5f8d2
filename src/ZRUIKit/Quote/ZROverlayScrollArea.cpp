/*
 * Lets the content reach under the vertical bar by giving the viewport a negative right margin.
 * The margin follows the bar's range and size hint, and is recomputed after range changes,
 * resizes, shows, layout requests and style changes.
 */
#include "ZRUIKit/Quote/ZROverlayScrollArea.h"

#include "ZRUIKit/Quote/ZRAutoHideScrollBar.h"

#include <QEvent>
#include <QScrollBar>

ZROverlayScrollArea::ZROverlayScrollArea(QWidget *parent)
    : QScrollArea(parent)
{
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_autoHide = new ZRAutoHideScrollBar(this);
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &ZROverlayScrollArea::syncOverlayMargin);
}

ZROverlayScrollArea::~ZROverlayScrollArea() = default;

void ZROverlayScrollArea::revealScrollBar()
{
    m_autoHide->reveal();
}

bool ZROverlayScrollArea::event(QEvent *event)
{
    // The base class goes first, so the margin is computed from the state it leaves behind.
    const bool handled = QScrollArea::event(event);
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::LayoutRequest:
    case QEvent::StyleChange:
        syncOverlayMargin();
        break;
    default:
        break;
    }
    return handled;
}

void ZROverlayScrollArea::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    syncOverlayMargin();
}

void ZROverlayScrollArea::syncOverlayMargin()
{
    const QScrollBar *bar = verticalScrollBar();
    const int barWidth = bar->sizeHint().width();
    // A bar 8 px wide with a range of 0 to 300 gives -8; a range of 0 to 0 gives 0.
    const int right = bar->minimum() < bar->maximum() && barWidth > 0 ? -barWidth : 0;
    // Setting margins resizes the viewport and can lead back here, so an unchanged value must end
    // the round.
    if (viewportMargins().right() != right)
        setViewportMargins(0, 0, right, 0);
}
