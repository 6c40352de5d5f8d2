#pragma once

#include "ZRBizData/Quote/Indicator/EnZRIndicatorType.h"
#include "ZRBizData/Quote/Indicator/ZRQuoteBar.h"
#include "ZRUIKit/Chart/ZRTimeShareData.h"

#include <QList>
#include <QPointF>
#include <QWidget>

class QCheckBox;
class ZRAxis;
class ZRChartKLineLayer;
class ZRChartUIController;
class ZRChartView;
class ZRComboBox;
class ZRCrossLineLayer;
class ZRMainIndicatorLayer;
class ZRNowPriceLineLayer;
class ZRSubIndicatorLayer;
class ZRTimeAxisLayer;
class ZRTimeShareLayer;

// The pane stack the chart widget will own, around a demo page's main pane:
// overlays, latest-price line, time-share line and cross line on the main
// pane; three indicator panes and the time-axis strip on the same horizontal
// axis; a strip painting the cross line's data row. controls() holds the
// overlay check boxes, each pane's indicator chooser, the language chooser
// and the time-share switch. Moving the mouse over any pane draws the cross
// through all of them. Main thread only.
class ZRChartDemoStack : public QWidget
{
public:
    ZRChartDemoStack(ZRChartView *mainView, ZRAxis *x, ZRAxis *mainY, ZRChartUIController *controller,
                     ZRChartKLineLayer *candles, QWidget *parent);

    QWidget *controls() const { return m_controls; }

    void setBars(const QList<ZRQuoteBar> &bars);
    void setTimeShareData(const ZRTimeShareData &data);
    bool timeShareMode() const { return m_timeShareMode; }
    void setTimeShareMode(bool on);
    // The minutes shown in time-share mode; empty without.
    const ZRTimeShareData &timeShareData() const { return m_timeShare; }

    void setOverlays(const QList<EnZRIndicatorType> &overlays);
    void setSubTypes(const QList<EnZRIndicatorType> &types);
    // Places the cross as the mouse in the main pane at the fractions of its plot would.
    void showCrossAtFraction(double fx, double fy);
    void clearCross();
    bool crossShown() const;
    // Through the language chooser, as a user would.
    void setLanguage(int language);

private:
    struct SubPane
    {
        ZRChartView *view = nullptr;
        ZRAxis *y = nullptr;
        ZRSubIndicatorLayer *layer = nullptr;
        ZRComboBox *chooser = nullptr;
    };

    void buildControls();
    void applyOverlayChecks();
    void rescaleSubs();
    void applyTimeShareRange();
    void onMouseMove(ZRChartView *source, const QPointF &pos);
    double snapToBar(double x) const;
    void repaintAll();

    ZRChartView *m_mainView;
    ZRAxis *m_x;
    ZRAxis *m_mainY;
    ZRChartUIController *m_controller;
    ZRChartKLineLayer *m_candles;
    ZRMainIndicatorLayer *m_overlays;
    ZRNowPriceLineLayer *m_nowPrice;
    ZRTimeShareLayer *m_timeShareLayer;
    ZRCrossLineLayer *m_cross;
    QList<SubPane> m_subs;
    ZRChartView *m_strip;
    ZRTimeAxisLayer *m_timeAxis;
    QWidget *m_dataRow;
    QWidget *m_controls = nullptr;
    QList<QCheckBox *> m_overlayChecks;
    QCheckBox *m_timeShareSwitch = nullptr;
    ZRComboBox *m_language = nullptr;
    ZRTimeShareData m_timeShare;
    bool m_timeShareMode = false;
};
