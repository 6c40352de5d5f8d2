#include "ZRUIKit/Chart/ZRChartView.h"

#include "ZRUIKit/Chart/ZRAxis.h"
#include "ZRUIKit/Chart/ZRChartLayerBase.h"
#include "ZRUIKit/Chart/ZRChartMath.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"

#include <QContextMenuEvent>
#include <QDeadlineTimer>
#include <QGraphicsScene>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr qint64 kWheelLockResetMs = 500;
constexpr double kWheelNotchRatio = 1.12;
constexpr double kTouchpadStepPx = 24.0;
constexpr double kTouchpadMaxRatio = 1.15;
// A repaint goes through its items once per area up to this many areas.
constexpr qsizetype kMaxPaintAreas = 8;
// Rows a copy or fill of the picture takes at once.
constexpr int kRowBand = 64;

qint64 monotonicMs()
{
    return QDeadlineTimer::current().deadline();
}

QPen framePen(const QColor &color)
{
    QPen pen(color, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    return pen;
}

} // namespace

ZRChartView::ZRChartView(int kind, QWidget *parent)
    : QGraphicsView(parent)
    , m_kind(kind)
    , m_scene(new QGraphicsScene(this))
    , m_wheelClock(monotonicMs)
{
    setScene(m_scene);
    setFrameShape(QFrame::NoFrame);
    setFrameShadow(QFrame::Plain);
    applyBackground();
    m_scene->setItemIndexMethod(QGraphicsScene::NoIndex);
    setOptimizationFlags(QGraphicsView::DontSavePainterState | QGraphicsView::DontAdjustForAntialiasing);
    setViewportUpdateMode(QGraphicsView::BoundingRectViewportUpdate);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The cross line follows moves without a button.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    setFocusPolicy(Qt::WheelFocus);
    updateSceneRect();
}

ZRChartView::~ZRChartView() = default;

void ZRChartView::setAxes(QSharedPointer<ZRChartAxes> axes)
{
    m_axes = std::move(axes);
}

void ZRChartView::addLayer(ZRChartLayerBase *layer)
{
    if (!layer)
        return;
    m_scene->addItem(layer);
    m_layers.append(layer);
}

QList<ZRChartLayerBase *> ZRChartView::layers() const
{
    QList<ZRChartLayerBase *> alive;
    for (const QPointer<ZRChartLayerBase> &layer : m_layers) {
        if (layer)
            alive.append(layer.data());
    }
    return alive;
}

void ZRChartView::refreshItem(const QGraphicsItem *item, const QRectF &rect)
{
    if (!item)
        return;
    const QRectF scene = item->mapRectToScene(rect.isNull() ? item->boundingRect() : rect);
    if (item->type() == kOverlayItemType)
        repaintArea(scene);
    else
        refreshPicture(scene);
}

void ZRChartView::refreshPicture(const QRectF &rect)
{
    m_stalePicture += repaintArea(rect);
}

QRect ZRChartView::repaintArea(const QRectF &rect)
{
    // A shape may lie anywhere (a pointer stretched by outside input): clip it
    // in floating point before it becomes whole pixels; one that is not a
    // number covers nothing.
    if (!std::isfinite(rect.x()) || !std::isfinite(rect.y()) || !std::isfinite(rect.width())
        || !std::isfinite(rect.height()))
        return {};
    // Antialiased edges reach a pixel past the shapes.
    const QRectF clipped = rect.adjusted(-2, -2, 2, 2) & QRectF(viewport()->rect());
    const QRect area = clipped.toAlignedRect() & viewport()->rect();
    if (!area.isEmpty())
        viewport()->update(area);
    return area;
}

void ZRChartView::paintEvent(QPaintEvent *event)
{
    const QRect whole = viewport()->rect();
    const QRegion exposed = event->region() & whole;
    QPainter painter(viewport());
    painter.setClipRegion(exposed);
    if (painter.paintEngine()->type() != QPaintEngine::Raster) {
        // A printer, an SVG or a recording device gets the layers themselves, not a raster copy.
        paintLayers(&painter, exposed);
    } else {
        // A whole repaint fills the picture too, at the cost of one copy: the
        // small repaints that follow it (the now-price line a push moves, the
        // cross line) are then copies, not the layers (the price fill) drawn
        // afresh in their band.
        updatePicture(exposed);
        // Only the exposed rectangles: a blit of the whole picture costs the whole picture.
        const qreal ratio = m_picture.devicePixelRatio();
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect &rect : exposed) {
            for (const QRect &rows : rowBands(rect)) {
                const QRectF source(rows.x() * ratio, rows.y() * ratio, rows.width() * ratio, rows.height() * ratio);
                painter.drawImage(QRectF(rows), m_picture, source);
            }
        }
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    painter.setRenderHints(renderHints());
    paintItems(&painter, exposed, true);
    drawForeground(&painter, exposed.boundingRect());
}

void ZRChartView::updatePicture(const QRegion &exposed)
{
    const QRect whole = viewport()->rect();
    const qreal ratio = viewport()->devicePixelRatioF();
    if (m_picture.size() != whole.size() * ratio || m_picture.devicePixelRatio() != ratio) {
        m_picture = QImage(whole.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        m_picture.setDevicePixelRatio(ratio);
        m_stalePicture = whole;
    }
    // Whatever asked for the whole pane gets all of it drawn afresh.
    if ((QRegion(whole) - exposed).isEmpty())
        m_stalePicture = whole;
    const QRegion redo = m_stalePicture & exposed;
    if (redo.isEmpty())
        return;
    QPainter picture(&m_picture);
    picture.setClipRegion(redo);
    paintLayers(&picture, redo);
    m_stalePicture -= redo;
}

void ZRChartView::paintLayers(QPainter *painter, const QRegion &region)
{
    painter->setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect &rect : region) {
        for (const QRect &rows : rowBands(rect))
            painter->fillRect(rows, m_scene->backgroundBrush());
    }
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter->setRenderHints(renderHints());
    paintItems(painter, region, false);
}

void ZRChartView::paintItems(QPainter *painter, const QRegion &region, bool overlays)
{
    for (const QRect &area : paintAreas(region)) {
        painter->save();
        painter->setClipRect(area, Qt::IntersectClip);
        const QRectF bounds(area);
        for (QGraphicsItem *item : m_scene->items(bounds, Qt::IntersectsItemBoundingRect, Qt::AscendingOrder)) {
            if ((item->type() == kOverlayItemType) != overlays)
                continue;
            QStyleOptionGraphicsItem option;
            option.rect = item->boundingRect().toAlignedRect();
            option.exposedRect = item->mapRectFromScene(bounds) & item->boundingRect();
            painter->save();
            painter->setTransform(item->sceneTransform(), true);
            item->paint(painter, &option, viewport());
            painter->restore();
        }
        painter->restore();
    }
}

QList<QRect> ZRChartView::rowBands(const QRect &rect)
{
    // The raster engine hands a copy or fill of many rows to worker threads
    // and waits for them: for a strip of the pane that costs more than the
    // copy itself, and far more on a busy machine. Bands stay below that.
    QList<QRect> bands;
    for (int top = rect.top(); top <= rect.bottom(); top += kRowBand)
        bands.append(QRect(rect.left(), top, rect.width(), std::min(kRowBand, rect.bottom() + 1 - top)));
    return bands;
}

QList<QRect> ZRChartView::paintAreas(const QRegion &region)
{
    // A region keeps its rectangles in bands of rows, cutting a column where
    // a row crosses it: rectangles whose bounds waste little are joined again.
    const auto size = [](const QRect &r) { return qint64(r.width()) * r.height(); };
    QList<QRect> areas(region.begin(), region.end());
    for (bool joined = true; joined;) {
        joined = false;
        for (qsizetype i = 0; i < areas.size() && !joined; ++i) {
            for (qsizetype j = i + 1; j < areas.size() && !joined; ++j) {
                const QRect both = areas.at(i) | areas.at(j);
                if (4 * size(both) <= 5 * (size(areas.at(i)) + size(areas.at(j)))) {
                    areas[i] = both;
                    areas.removeAt(j);
                    joined = true;
                }
            }
        }
    }
    // Many areas cost more to go through than their bounds to draw.
    if (areas.size() > kMaxPaintAreas)
        return {region.boundingRect()};
    return areas;
}

void ZRChartView::setWheelClock(std::function<qint64()> msecs)
{
    m_wheelClock = msecs ? std::move(msecs) : std::function<qint64()>(monotonicMs);
}

bool ZRChartView::event(QEvent *event)
{
    if (event->type() == QEvent::NativeGesture) {
        auto *gesture = static_cast<QNativeGestureEvent *>(event);
        switch (gesture->gestureType()) {
        case Qt::BeginNativeGesture:
        case Qt::EndNativeGesture:
            gesture->accept();
            return true;
        case Qt::ZoomNativeGesture: {
            const double v = gesture->value();
            const double f = 1 + v;
            if (std::abs(v) >= 0.001 && f > 0)
                Q_EMIT notifyZoomChartView(f > 1, gesture->position(), f > 1 ? f : 1 / f);
            gesture->accept();
            return true;
        }
        default:
            break;
        }
    }
    return QGraphicsView::event(event);
}

void ZRChartView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        m_lastDragX = event->position().x();
        viewport()->setCursor(Qt::ClosedHandCursor);
    }
    event->accept();
    Q_EMIT mousePressSignal(event->position());
}

void ZRChartView::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    if (m_dragging && (event->buttons() & Qt::LeftButton)) {
        const double dx = event->position().x() - m_lastDragX;
        if (std::abs(dx) > 1e-12) {
            m_lastDragX = event->position().x();
            Q_EMIT notifyDragChartView(dx);
        }
    }
    Q_EMIT mouseMoveSignal(event->position());
}

void ZRChartView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = false;
        viewport()->unsetCursor();
    }
    event->accept();
    Q_EMIT mouseReleaseSignal(event->position());
}

void ZRChartView::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    Q_EMIT mouseDoubleClickSignal(event->position());
}

void ZRChartView::leaveEvent(QEvent *event)
{
    Q_EMIT mouseLeaveSignal();
    QGraphicsView::leaveEvent(event);
}

void ZRChartView::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    Q_EMIT contextMenuRequested(event->globalPos());
}

void ZRChartView::wheelEvent(QWheelEvent *event)
{
    // Never passed on: the view does not scroll.
    event->accept();
    // Touchpads do not always carry the synthesized-by-system mark here; a
    // scroll phase or a pixel delta tells them from a mouse wheel.
    const bool touchpad = event->source() == Qt::MouseEventSynthesizedBySystem
                          || event->phase() != Qt::NoScrollPhase || !event->pixelDelta().isNull();
    if (touchpad) {
        touchpadScroll(event);
        return;
    }
    const double angle = event->angleDelta().y();
    if (std::abs(angle) > 1e-12)
        Q_EMIT notifyZoomChartView(angle > 0, event->position(), kWheelNotchRatio);
}

void ZRChartView::touchpadScroll(QWheelEvent *event)
{
    switch (event->phase()) {
    case Qt::ScrollEnd:
        m_wheelAxis = kWheelUndecided;
        return;
    case Qt::ScrollBegin:
        m_wheelAxis = kWheelUndecided;
        m_wheelStartMs = m_wheelClock();
        return;
    default:
        break;
    }
    const qint64 now = m_wheelClock();
    // A pause ends a gesture whose end never came.
    if (m_wheelAxis != kWheelUndecided && m_wheelStartMs >= 0 && now - m_wheelStartMs > kWheelLockResetMs)
        m_wheelAxis = kWheelUndecided;
    m_wheelStartMs = now;
    double dx = event->pixelDelta().x();
    const double dy = event->pixelDelta().y();
    if (dx == 0 && dy == 0)
        return;
    if (m_wheelAxis == kWheelUndecided) {
        if (std::abs(dx) >= 2 && std::abs(dx) > std::abs(dy))
            m_wheelAxis = kWheelHorizontal;
        else if (std::abs(dy) >= 2)
            m_wheelAxis = kWheelVertical;
        else
            return;
    }
    if (m_wheelAxis == kWheelHorizontal) {
        if (!event->inverted())
            dx = -dx;
        if (std::abs(dx) > 1e-12)
            Q_EMIT notifyDragChartView(dx);
        return;
    }
    // Momentum after the fingers left never zooms.
    if (event->phase() == Qt::ScrollMomentum)
        return;
    const double ratio = std::max(std::min(std::pow(kWheelNotchRatio, std::abs(dy) / kTouchpadStepPx), kTouchpadMaxRatio), 1.0);
    if (!zrchart::fuzzyEqual(ratio, 1.0))
        Q_EMIT notifyZoomChartView(dy > 0, event->position(), ratio);
}

void ZRChartView::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    updateSceneRect();
    m_layerRect = QRectF(viewport()->rect());
    if (m_axes) {
        const double w = m_layerRect.width();
        const double h = m_layerRect.height();
        const double plotWidth = std::max(1.0, w - 2 * kPlotMargin);
        switch (m_kind) {
        case kMainPane: {
            const QRectF plot(kPlotMargin, 0, plotWidth, std::max(1.0, h));
            if (m_axes->x)
                m_axes->x->setRect(plot, 0);
            if (m_axes->y)
                m_axes->y->setRect(plot, 0.05);
            break;
        }
        case kSubPane:
            if (m_axes->y)
                m_axes->y->setRect(QRectF(kPlotMargin, kSubPaneTitleHeight, plotWidth,
                                          std::max(1.0, h - kSubPaneTitleHeight)), 0.02);
            break;
        default:
            if (m_axes->y)
                m_axes->y->setRect(m_layerRect, 0.05);
            break;
        }
    }
    Q_EMIT layerRectChanged();
}

void ZRChartView::changeEvent(QEvent *event)
{
    QGraphicsView::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        applyBackground();
        viewport()->update();
    }
}

void ZRChartView::drawForeground(QPainter *painter, const QRectF &rect)
{
    QGraphicsView::drawForeground(painter, rect);
    const int w = viewport()->width();
    const int h = viewport()->height();
    const double right = w - kPlotMargin;
    if (right - kPlotMargin < 2)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setClipRect(rect, Qt::IntersectClip);
    const QColor top = zrColorOf(m_kind == kSubPane ? QStringLiteral("ct-line-h3") : QStringLiteral("ct-line-h4"));
    if (top.isValid()) {
        painter->setPen(framePen(top));
        painter->drawLine(QPointF(kPlotMargin, 0.5), QPointF(right, 0.5));
    }
    const QColor side = zrColorOf(QStringLiteral("ct-line-h4"));
    if (m_kind != kTimeAxisPane && side.isValid()) {
        painter->setPen(framePen(side));
        painter->drawLine(QPointF(kPlotMargin + 0.5, 0), QPointF(kPlotMargin + 0.5, h));
        painter->drawLine(QPointF(right - 0.5, 0), QPointF(right - 0.5, h));
    }
    painter->restore();
}

void ZRChartView::applyBackground()
{
    m_scene->setBackgroundBrush(zrColorOf(QStringLiteral("ct-block-primary")));
}

void ZRChartView::updateSceneRect()
{
    const int w = viewport()->width();
    const int h = viewport()->height();
    setSceneRect(0, 0, w > 0 ? w : 1, h > 0 ? h : 1);
}
