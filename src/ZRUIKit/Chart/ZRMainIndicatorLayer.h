#pragma once

#include "ZRBizData/Quote/Indicator/EnZRIndicatorType.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorParam.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorSeries.h"
#include "ZRBizData/Quote/Indicator/ZRQuoteBar.h"
#include "ZRUIKit/Chart/ZRChartLayerBase.h"
#include "ZRUIKit/Chart/ZRTextWidthCache.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class ZRChartOverlayItem;
class ZRIndicatorRun;

// Gives the current parameters of an indicator; null leaves the defaults.
using ZRIndicatorParamProvider = std::function<std::shared_ptr<const ZRIndicatorParam>(EnZRIndicatorType)>;

// The overlay indicators of the main pane: MA, EMA and BOLL as lines, SAR as
// dots, with a legend in the plot's top left corner of each indicator's
// values at the bar under the cross line, else at the newest bar; an entry
// that does not fit the plot whole is left out. Price labels and the
// latest-price line keep clear of the legend's block. The series are computed whenever indicators, provider or
// parameters change, and over the newest bars only when a push changes
// those; painting walks the visible bars only. The layer never widens the pane's autoscale. Main thread only.
class ZRUIKIT_EXPORT ZRMainIndicatorLayer : public ZRChartLayerBase
{
    Q_OBJECT
public:
    explicit ZRMainIndicatorLayer(ZRChartView *view, QGraphicsObject *parentItem = nullptr);
    ~ZRMainIndicatorLayer() override;

    void setBars(const QList<ZRQuoteBar> &bars);
    // Keeps MA, EMA, BOLL and SAR, each once, in the given order; an unchanged
    // list recomputes nothing.
    void setIndicators(const QList<EnZRIndicatorType> &indicators);
    const QList<EnZRIndicatorType> &indicators() const { return m_indicators; }
    void setParamProvider(ZRIndicatorParamProvider provider);
    // The series of the indicators that had parameters, in indicator order.
    const QList<ZRIndicatorSeries> &series() const { return m_series; }
    // How many times the series were computed; tests read it.
    int recomputeCount() const { return m_recomputeCount; }
    void recompute();

    // The legend reads the bar under the cross line at x until clearCross.
    void setCrossX(double x);
    void clearCross();
    bool crossVisible() const { return m_crossVisible; }

    void onXRangeChanged() override;
    void onYRangeChanged() override;
    void onDataChanged() override;
    void setLayerRect(const QRectF &rect) override;
    // The legend's block: the rectangle its rows cover together.
    QList<QRectF> clearAreas() const override;

    QRectF boundingRect() const override { return m_layerRect; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget = nullptr) override;

private:
    struct LegendItem
    {
        QString text;
        QColor colour;
        double width = 0; // advance + 10

        bool operator==(const LegendItem &other) const = default;
    };
    // One indicator's row: its name and the value of each line at the legend's bar.
    struct LegendRow
    {
        QString title;
        double titleWidth = 0;
        QList<LegendItem> items;
        double baseline = 0;
        QRectF background;
    };

    QList<LegendRow> legendRows(const QRectF &plot) const;
    // The rectangle the rows cover together; null without rows.
    static QRectF legendBlock(const QList<LegendRow> &rows);
    // The bar the legend describes; -1 without bars or axes.
    int legendIndex(const QRectF &plot) const;
    // The rows as the plot shows them now; none without bars or axes.
    QList<LegendRow> shownLegendRows() const;
    // What a change of the legend repaints: its rows and the pane's labels
    // that keep clear of them, as they stand now.
    struct Shown
    {
        QList<LegendRow> legend;
        // Per layer of the pane, in the view's order.
        QList<QList<QRectF>> keptClear;
    };
    Shown shown() const;
    // Repaints what new series or another legend bar changed since before:
    // the bars from the first changed one (-1: none) on, the legend rows and
    // the labels that moved with them; everything when moved.
    void refreshChanges(int from, bool moved, const Shown &before);
    // The parameters the provider gives for t, else the defaults; null for no indicator.
    std::unique_ptr<ZRIndicatorParam> paramOf(EnZRIndicatorType t) const;
    // The series as the runs hold them, with their settings' text.
    void collectSeries();
    // Over the pane's picture: new values repaint only the legend.
    void paintLegend(QPainter *painter) const;

    ZRChartOverlayItem *m_legend;
    QList<ZRQuoteBar> m_bars;
    QList<EnZRIndicatorType> m_indicators;
    QList<ZRIndicatorSeries> m_series;
    // One per indicator with parameters, in indicator order.
    std::vector<std::unique_ptr<ZRIndicatorRun>> m_runs;
    ZRIndicatorParamProvider m_paramProvider;
    QRectF m_layerRect;
    bool m_crossVisible = false;
    double m_crossX = 0.0;
    int m_recomputeCount = 0;
    // The legend is laid out at every push and paint; its texts repeat.
    mutable ZRTextWidthCache m_textWidths;
};
