/*
 * Switches off both built-in scroll bars and lays a separate vertical bar over the viewport's
 * right edge. The hidden inner bar stays the source for range, steps and visibility, which sync()
 * copies to the overlay; values alone flow both ways, through the two connections.
 */
#include "ZRStdUI/StdUI/ZROverlayScrollView.h"

#include "ZRStdUI/StdUI/ZRScrollBar.h"

#include <QScrollBar>
#include <QSignalBlocker>

ZROverlayScrollView::ZROverlayScrollView(QWidget *parent)
    : ZRScrollArea(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_overlayBar = new ZRScrollBar(Qt::Vertical, this);
    m_overlayBar->setObjectName(QStringLiteral("zrOverlayScrollBar"));
    QScrollBar *inner = verticalScrollBar();
    // Queued, so sync() runs after the code that changed the range has finished and also picks up
    // a page step set right after it.
    connect(inner, &QScrollBar::rangeChanged, this, &ZROverlayScrollView::sync, Qt::QueuedConnection);
    // The comparison ends the round trip: inner 40 sets the overlay to 40, which finds the inner
    // bar already there.
    connect(inner, &QScrollBar::valueChanged, this, [this](int value) {
        if (m_overlayBar->value() != value)
            m_overlayBar->setValue(value);
    });
    connect(m_overlayBar, &QScrollBar::valueChanged, this, [this](int value) {
        if (verticalScrollBar()->value() != value)
            verticalScrollBar()->setValue(value);
    });
    sync();
}

ZRScrollBar *ZROverlayScrollView::overlayBar() const
{
    return m_overlayBar;
}

void ZROverlayScrollView::resizeEvent(QResizeEvent *event)
{
    ZRScrollArea::resizeEvent(event);
    sync();
}

void ZROverlayScrollView::showEvent(QShowEvent *event)
{
    ZRScrollArea::showEvent(event);
    sync();
}

void ZROverlayScrollView::sync()
{
    QScrollBar *inner = verticalScrollBar();
    if (m_syncing || !inner || !m_overlayBar)
        return;
    m_syncing = true;
    {
        // A smaller range can clamp the overlay's value; without the block that change would be
        // sent on and scroll the content.
        const QSignalBlocker block(m_overlayBar);
        if (m_overlayBar->minimum() != inner->minimum() || m_overlayBar->maximum() != inner->maximum())
            m_overlayBar->setRange(inner->minimum(), inner->maximum());
        if (m_overlayBar->pageStep() != inner->pageStep())
            m_overlayBar->setPageStep(inner->pageStep());
        if (m_overlayBar->singleStep() != inner->singleStep())
            m_overlayBar->setSingleStep(inner->singleStep());
        // Comes after the range because a slider clamps its value: 300 set under an old maximum of
        // 200 would become 200.
        if (m_overlayBar->value() != inner->value())
            m_overlayBar->setValue(inner->value());
        m_overlayBar->setVisible(inner->minimum() < inner->maximum());
    }
    // Viewport and overlay share this widget's coordinates. A viewport at x 0, 400 wide, with a
    // hint of 8 puts the bar at x 392.
    const QRect area = viewport()->geometry();
    const int width = inner->sizeHint().width();
    m_overlayBar->setGeometry(area.x() + area.width() - width, area.y(), width, area.height());
    m_overlayBar->raise();
    m_syncing = false;
}
