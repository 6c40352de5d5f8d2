#pragma once

#include "ZRBizData/Quote/Indicator/EnZRIndicatorType.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorSeries.h"
#include "ZRBizData/Quote/Indicator/ZRQuoteBar.h"
#include "ZRUIKit/Chart/ZRChartLayerBase.h"
#include "ZRUIKit/Chart/ZRTextWidthCache.h"
#include "ZRUIKit/Chart/ZRMainIndicatorLayer.h"
#include "ZRUIKit/Chart/ZRTimeShareData.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSharedPointer>

#include <functional>
#include <memory>
#include <optional>

class ZRAxis;
struct ZRChartAxes;
class ZRChartOverlayItem;
class ZRIndicatorRun;

// The layer of one indicator pane under the chart: the volume (bars by
// trend, their moving averages, labels in one compact unit) or one of MACD,
// KDJ, RSI, WR, DMA, ARBR, EMV and CR (lines, MACD's histogram and zero
// line, fixed-notation labels), with the value grid, the time grid, a legend
// in the strip above the plot (the values of the bar under the cross line,
// else the newest; an entry that does not fit whole is left out) and the
// cross line with value tags. Given a time-share
// series it shows the minutes' volumes instead. The series is computed once
// per change, painting walks the visible bars only. Main thread only.
class ZRUIKIT_EXPORT ZRSubIndicatorLayer : public ZRChartLayerBase
{
    Q_OBJECT
public:
    explicit ZRSubIndicatorLayer(ZRChartView *view, QGraphicsObject *parentItem = nullptr);
    ~ZRSubIndicatorLayer() override;

    // Leaves time-share mode.
    void setBars(const QList<ZRQuoteBar> &bars);
    // A series with points enters time-share mode and drops the bars.
    void setTimeShareData(const ZRTimeShareData &data);
    void setParamProvider(ZRIndicatorParamProvider provider);
    // Overlay types (MA, EMA, BOLL, SAR) and types without parameters are ignored.
    void setIndicatorType(EnZRIndicatorType type);
    EnZRIndicatorType indicatorType() const { return m_type; }
    // Volume bars and their averages show the turnover instead of the volume.
    void setVolumeAsAmount(bool amount);
    bool volumeAsAmount() const { return m_volumeAsAmount; }
    // The parameters of the shown indicator changed.
    void onIndicatorParamChanged();
    const ZRIndicatorSeries &series() const { return m_series; }

    // Both cross lines and the value tags (the pointer is in this pane).
    void setCrossPoint(const QPointF &p);
    // The vertical cross line alone.
    void setCrossX(double x);
    void clearCross();
    bool crossVisible() const { return m_crossVisible; }
    bool crossHorizontalVisible() const { return m_crossVisible && m_crossHorizontalVisible; }
    double crossX() const { return m_crossX; }

    // The bars (in time-share mode the points) first..last the horizontal axis shows.
    bool visibleIndexRange(int &first, int &last) const;
    // The text the value grid gives v under the current vertical range and
    // the room of the side margins.
    QString valueLabel(double v) const;

    bool valueRange(double out[2]) override;
    void onXRangeChanged() override;
    void onYRangeChanged() override;
    void onDataChanged() override;
    void setLayerRect(const QRectF &rect) override;

    QRectF boundingRect() const override { return m_layerRect; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget = nullptr) override;

private:
    using ValueFormatter = std::function<QString(double)>;

    bool volumeMode() const;
    // Computes the series again, parameters and all.
    void recomputeSeries();
    // Brings the series up to the bars, of which the first `unchanged` are
    // those of the last update; the first bar whose values changed (-1: none).
    qsizetype updateSeries(qsizetype unchanged);
    // Repaints the bars from `from` on (none for -1) and the legend.
    void refreshBarsFrom(int from);
    void refreshAll();
    // The strip above the plot that holds the legend.
    QRectF legendStrip() const;
    // The cross lines and the row of the tags; none while hidden.
    QList<QRectF> crossFootprint() const;
    // Repaints the cross where it was and is, and the legend.
    void refreshOverlay(const QList<QRectF> &crossBefore);
    double barVolume(int i) const;
    double pointVolume(int i) const;
    double pointSlot(int i) const;
    // Up for a rise from the previous point (the first from the previous close).
    bool pointRising(int i) const;
    double maxVolume() const;
    ValueFormatter formatter(const QRectF &plot, const QRectF &full, double min, double max, int *unit,
                             int *decimals) const;
    void paintVerticalGrid(QPainter *painter, const ZRAxis &x, const QRectF &plot);
    void paintHorizontalGrid(QPainter *painter, const ZRAxis &y, const QRectF &plot, const QRectF &full,
                             const ValueFormatter &format) const;
    void paintHistogram(QPainter *painter, const ZRAxis &x, const ZRAxis &y, const QRectF &plot, int first,
                        int last, bool visible) const;
    void paintSeriesLines(QPainter *painter, const ZRAxis &x, const ZRAxis &y, int first, int last, bool visible,
                          const QRectF &exposed) const;
    // The bars' or, in time-share mode, the minutes' volumes; the averages with bars.
    void paintVolumeBars(QPainter *painter, const ZRAxis &x, const ZRAxis &y, const QRectF &plot,
                         const QRectF &exposed) const;
    void paintVolumeColumns(QPainter *painter, const ZRAxis &x, const ZRAxis &y, const QRectF &plot, int first,
                            int last, const QRectF &exposed) const;
    // The legend and the cross line with its tags, over the pane's picture.
    void paintOverlay(QPainter *painter);
    // The axes and rectangles a paint draws in; nothing when there is no data
    // or no usable value range.
    struct PaintArea
    {
        QSharedPointer<ZRChartAxes> axes;
        QRectF full;
        QRectF plot;
    };
    std::optional<PaintArea> paintArea() const;
    // The bar or minute the legend describes: the one under the cross line, else
    // the newest (in time-share mode the newest with a volume); -1 without any.
    int legendIndex(const ZRAxis &x, const QRectF &plot) const;
    void paintIndicatorLegend(QPainter *painter, const QRectF &plot, int index) const;
    void paintVolumeLegend(QPainter *painter, const QRectF &plot, int index, int unit, int decimals) const;
    void paintTimeShareVolumeLegend(QPainter *painter, const QRectF &plot, int index, int unit, int decimals) const;
    void paintCrossTag(QPainter *painter, const ZRAxis &y, const QRectF &plot, const QRectF &full) const;

    ZRChartOverlayItem *m_overlay;
    QList<ZRQuoteBar> m_bars;
    ZRTimeShareData m_timeShare;
    bool m_timeShareMode = false;
    EnZRIndicatorType m_type = EnZRIndicatorType::VOL;
    ZRIndicatorSeries m_series;
    std::unique_ptr<ZRIndicatorRun> m_run;
    ZRIndicatorParamProvider m_paramProvider;
    bool m_volumeAsAmount = false;
    QRectF m_layerRect;
    bool m_crossVisible = false;
    bool m_crossHorizontalVisible = false;
    double m_crossX = 0.0;
    double m_crossY = 0.0;
    // The legend's texts repeat from paint to paint.
    mutable ZRTextWidthCache m_textWidths;
};
