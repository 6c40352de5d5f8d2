#pragma once

#include "ZRUIKit/Chart/ZRChartAxes.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QGraphicsItem>
#include <QGraphicsView>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QRegion>
#include <QSharedPointer>

#include <functional>

class ZRChartLayerBase;

// One pane of a chart: a graphics view whose scene holds the pane's layers,
// its scene rectangle always equal to the viewport (so viewport, view and
// scene coordinates are the same numbers). It turns mouse, wheel, touchpad
// and pinch input into the signals below, gives its axes their plot
// rectangles when resized and paints the pane frame; it decides nothing about
// data or ranges. Scene items never receive mouse events.
//
// The view paints its items itself: the layers into a picture it keeps, the
// overlays (items of kOverlayItemType: the cross line, its tags) over that
// picture. Items ask for repaints through refreshItem, never through
// QGraphicsItem::update: a changed layer has its part of the picture drawn
// again, a moving overlay only itself. A repaint of the whole pane draws the
// whole picture again. Main thread only.
class ZRUIKIT_EXPORT ZRChartView : public QGraphicsView
{
    Q_OBJECT
public:
    enum Kind : int {
        kMainPane = 0,
        kTimeAxisPane = 1,
        kSubPane = 2,
    };
    // Price labels stand in this margin left and right of every plot.
    static constexpr int kPlotMargin = 72;
    // Free space above a sub pane's plot, for its indicator's title row.
    static constexpr int kSubPaneTitleHeight = 26;
    // The type of the items drawn over the picture of the others.
    static constexpr int kOverlayItemType = QGraphicsItem::UserType + 704;

    explicit ZRChartView(int kind, QWidget *parent = nullptr);
    ~ZRChartView() override;

    int kind() const { return m_kind; }
    void setAxes(QSharedPointer<ZRChartAxes> axes);
    QSharedPointer<ZRChartAxes> axes() const { return m_axes; }
    // The viewport rectangle as of the last resize.
    QRectF layerRect() const { return m_layerRect; }
    // The scene takes the layer; null is ignored.
    void addLayer(ZRChartLayerBase *layer);
    // The layers added and not deleted since, in order.
    QList<ZRChartLayerBase *> layers() const;
    // The item looks different in rect (item coordinates; all of it when
    // null) from the next paint on.
    void refreshItem(const QGraphicsItem *item, const QRectF &rect = QRectF());
    // The picture of the layers under the overlays is out of date in rect
    // (scene coordinates): drawn again at the next paint.
    void refreshPicture(const QRectF &rect);
    // The monotonic milliseconds the touchpad's gesture lock times its pauses
    // with; null restores the steady clock. Tests step it.
    void setWheelClock(std::function<qint64()> msecs);

Q_SIGNALS:
    void mousePressSignal(QPointF scenePos);
    void mouseMoveSignal(QPointF scenePos);
    void mouseReleaseSignal(QPointF scenePos);
    void mouseLeaveSignal();
    void mouseDoubleClickSignal(QPointF scenePos);
    // ratio >= 1; zoomIn tells the direction.
    void notifyZoomChartView(bool zoomIn, QPointF pos, double ratio);
    // Positive values move the content to the right (older bars into view).
    void notifyDragChartView(double dxPixels);
    void contextMenuRequested(QPoint globalPos);
    // After every resize, once the axes have their rectangles.
    void layerRectChanged();

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void changeEvent(QEvent *event) override;
    void drawForeground(QPainter *painter, const QRectF &rect) override;

private:
    enum WheelAxis : int {
        kWheelUndecided = 0,
        kWheelHorizontal = 1,
        kWheelVertical = 2,
    };

    void applyBackground();
    void updateSceneRect();
    void touchpadScroll(QWheelEvent *event);
    // Asks for a repaint of rect and a pixel around it; the area asked for.
    QRect repaintArea(const QRectF &rect);
    // Draws the stale part of exposed into the picture again.
    void updatePicture(const QRegion &exposed);
    // The background and every item but the overlays.
    void paintLayers(QPainter *painter, const QRegion &region);
    // The items of region, overlays or the others, each with its own painter
    // state, one area of the region after the other.
    void paintItems(QPainter *painter, const QRegion &region, bool overlays);
    static QList<QRect> paintAreas(const QRegion &region);
    static QList<QRect> rowBands(const QRect &rect);

    int m_kind;
    QGraphicsScene *m_scene;
    QList<QPointer<ZRChartLayerBase>> m_layers;
    // Every item but the overlays, and the part of it that is out of date.
    QImage m_picture;
    QRegion m_stalePicture;
    QSharedPointer<ZRChartAxes> m_axes;
    QRectF m_layerRect;
    bool m_dragging = false;
    double m_lastDragX = 0.0;
    int m_wheelAxis = kWheelUndecided;
    // When the last touchpad scroll event came; -1 before the first.
    qint64 m_wheelStartMs = -1;
    std::function<qint64()> m_wheelClock;
};
