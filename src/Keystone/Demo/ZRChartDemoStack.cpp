/*
 * Builds a stack of chart panes that share one horizontal axis and switches them between K-line
 * bars and time-share minutes. The constructor puts layers on the caller's main view, creates
 * three indicator panes, a time strip and a data row, then builds the row of controls. Data comes
 * in through setBars and setTimeShareData, and m_timeShareMode decides which of the two reaches
 * the layers that both charts share. Each range change of the shared axis runs rescaleSubs, which
 * refits the indicator panes. Mouse moves from every pane meet in onMouseMove, which places the
 * cross in the other panes too.
 */
#include "Keystone/Demo/ZRChartDemoStack.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorCalculator.h"
#include "ZRStdUI/StdUI/ZRCheckBox.h"
#include "ZRStdUI/StdUI/ZRComboBox.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"
#include "ZRUIKit/Chart/ZRAxis.h"
#include "ZRUIKit/Chart/ZRChartFont.h"
#include "ZRUIKit/Chart/ZRChartKLineLayer.h"
#include "ZRUIKit/Chart/ZRChartUIController.h"
#include "ZRUIKit/Chart/ZRChartView.h"
#include "ZRUIKit/Chart/ZRCrossLineLayer.h"
#include "ZRUIKit/Chart/ZRMainIndicatorLayer.h"
#include "ZRUIKit/Chart/ZRNowPriceLineLayer.h"
#include "ZRUIKit/Chart/ZRSubIndicatorLayer.h"
#include "ZRUIKit/Chart/ZRTimeAxisLayer.h"
#include "ZRUIKit/Chart/ZRTimeShareLayer.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr unsigned int kTextTimeShareSwitch = 97422;
constexpr unsigned int kTextLanguage = 97423;
// Simplified Chinese, traditional Chinese, English, in EnZRLanguage order.
constexpr unsigned int kTextLanguageFirst = 97424;
constexpr int kStackStripHeight = 24;
constexpr int kDataRowHeight = 26;
// Upper limit of a bar's width in pixels: it stops a short series from being stretched across the
// plot, and it is the width asked for when the K-line chart returns.
constexpr double kDemoMaxBarWidth = 8.0;

// The position counts: m_overlayChecks[i] stands for entry i here, so setOverlays and
// applyOverlayChecks rely on the check boxes being created in this order.
const EnZRIndicatorType kStackOverlayTypes[] = {EnZRIndicatorType::MA, EnZRIndicatorType::EMA,
                                                EnZRIndicatorType::BOLL, EnZRIndicatorType::SAR};
// The first three entries are also the starting indicators of the three panes, and chooser i
// starts at index i. Reordering the list changes both together.
const EnZRIndicatorType kStackSubTypes[] = {EnZRIndicatorType::VOL, EnZRIndicatorType::MACD, EnZRIndicatorType::KDJ,
                                            EnZRIndicatorType::RSI, EnZRIndicatorType::WR,   EnZRIndicatorType::DMA,
                                            EnZRIndicatorType::ARBR, EnZRIndicatorType::EMV, EnZRIndicatorType::CR};

// The chart's data row as the top bar will show it: caption and value pairs
// left to right, each value in its own colour token.
class ZRChartDemoDataRowStrip : public QWidget
{
public:
    explicit ZRChartDemoDataRowStrip(QWidget *parent)
        : QWidget(parent)
    {
        setFixedHeight(kDataRowHeight);
    }

    // Keeps a copy of the row, so a later change in the cross line shows only after it is handed
    // over again. An empty row leaves just the background.
    void setRow(const ZRChartDataRow &row)
    {
        m_row = row;
        update();
    }

protected:
    // Colours are looked up at each paint instead of being stored, so the next repaint picks up
    // whatever the tokens stand for by then.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), zrColorOf(QStringLiteral("ct-block-primary")));
        const QFont font = zrChartFont(12);
        painter.setFont(font);
        const QFontMetricsF metrics(font);
        const QColor caption = zrColorOf(QStringLiteral("ct-text-h2"));
        double x = ZRChartView::kPlotMargin;
        // Centres the text on its ascent and descent. With a height of 26, an ascent of 11 and a
        // descent of 3 the baseline is (26 + 11 - 3) / 2 = 17, so the text spans 6 to 20 with
        // equal space above and below.
        const double baseline = (height() + metrics.ascent() - metrics.descent()) / 2.0;
        for (const ZRChartDataSeg &seg : std::as_const(m_row)) {
            painter.setPen(caption);
            painter.drawText(QPointF(x, baseline), seg.label);
            // A caption is followed by a gap of 4 and a value by one of 14, so each pair reads as
            // a unit. Nothing wraps or is shortened: pairs beyond the right edge are cut off.
            x += metrics.horizontalAdvance(seg.label) + 4;
            painter.setPen(zrColorOf(seg.colorToken));
            painter.drawText(QPointF(x, baseline), seg.value);
            x += metrics.horizontalAdvance(seg.value) + 14;
        }
    }

private:
    ZRChartDataRow m_row;
};

// The indicator's tag, the name its default parameters carry.
QString stackIndicatorName(EnZRIndicatorType type)
{
    const std::unique_ptr<ZRIndicatorParam> param = ZRIndicatorCalculator::defaultParam(type);
    return param ? param->name() : QString();
}

// The minimum height keeps the layout from squeezing a pane to nothing when the window gets low.
void showPane(ZRChartView *view)
{
    view->setMinimumHeight(40);
    view->show();
}

} // namespace

ZRChartDemoStack::ZRChartDemoStack(ZRChartView *mainView, ZRAxis *x, ZRAxis *mainY, ZRChartUIController *controller,
                                   ZRChartKLineLayer *candles, QWidget *parent)
    : QWidget(parent)
    , m_mainView(mainView)
    , m_x(x)
    , m_mainY(mainY)
    , m_controller(controller)
    , m_candles(candles)
    , m_overlays(new ZRMainIndicatorLayer(mainView))
    , m_nowPrice(new ZRNowPriceLineLayer(mainView))
    , m_timeShareLayer(new ZRTimeShareLayer(mainView))
    , m_cross(new ZRCrossLineLayer(mainView))
    , m_strip(new ZRChartView(ZRChartView::kTimeAxisPane, this))
    , m_timeAxis(new ZRTimeAxisLayer(m_strip))
    , m_dataRow(new ZRChartDemoDataRowStrip(this))
{
    // The layout takes the indicator panes, the strip and the data row only. The main view stays
    // wherever the caller has placed it.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Main pane, in the frame's order: overlays, latest price, time share, cross.
    for (ZRChartLayerBase *layer : {static_cast<ZRChartLayerBase *>(m_overlays),
                                    static_cast<ZRChartLayerBase *>(m_nowPrice),
                                    static_cast<ZRChartLayerBase *>(m_timeShareLayer),
                                    static_cast<ZRChartLayerBase *>(m_cross)}) {
        mainView->addLayer(layer);
        controller->addLayer(layer);
        // The signal connected below reports later changes only, so each layer is given the view's
        // present rectangle here.
        layer->setLayerRect(mainView->layerRect());
    }
    m_timeShareLayer->setVisible(false);
    connect(mainView, &ZRChartView::layerRectChanged, this, [this] {
        for (ZRChartLayerBase *layer : {static_cast<ZRChartLayerBase *>(m_overlays),
                                        static_cast<ZRChartLayerBase *>(m_nowPrice),
                                        static_cast<ZRChartLayerBase *>(m_timeShareLayer),
                                        static_cast<ZRChartLayerBase *>(m_cross)})
            layer->setLayerRect(m_mainView->layerRect());
        // In time-share mode the bar width is derived from the plot width, so a resize has to work
        // it out again for the session to keep filling the plot.
        if (m_timeShareMode)
            applyTimeShareRange();
    });

    for (int i = 0; i < 3; ++i) {
        SubPane sub;
        sub.view = new ZRChartView(ZRChartView::kSubPane, this);
        sub.y = new ZRAxis(1, sub.view);
        // A placeholder range, kept until rescaleSubs gets a value range from the pane's layer.
        sub.y->setRange({0, 1});
        // The panes share the horizontal axis x, which keeps their bars aligned, while each has
        // its own vertical axis because indicator values differ in scale.
        sub.view->setAxes(QSharedPointer<ZRChartAxes>::create(ZRChartAxes{x, sub.y}));
        sub.layer = new ZRSubIndicatorLayer(sub.view);
        sub.view->addLayer(sub.layer);
        sub.layer->setIndicatorType(kStackSubTypes[i]);
        controller->addView(sub.view);
        // The lambdas below outlive this pass of the loop, so they capture copies of the pointers
        // and not the local sub.
        ZRChartView *view = sub.view;
        ZRSubIndicatorLayer *layer = sub.layer;
        connect(sub.y, &ZRAxis::rangeChanged, layer, &ZRSubIndicatorLayer::onYRangeChanged);
        connect(view, &ZRChartView::layerRectChanged, layer, [view, layer] { layer->setLayerRect(view->layerRect()); });
        connect(view, &ZRChartView::notifyZoomChartView, controller,
                [controller, view](bool zoomIn, QPointF pos, double ratio) { controller->zoom(view, zoomIn, pos, ratio); });
        connect(view, &ZRChartView::notifyDragChartView, controller, [controller, view](double dx) { controller->drag(view, dx); });
        layout->addWidget(view, 1);
        showPane(view);
        // The chooser is still null in this copy; buildControls fills it in, so it must run after
        // this loop.
        m_subs.append(sub);
    }

    m_strip->setAxes(QSharedPointer<ZRChartAxes>::create(ZRChartAxes{x, new ZRAxis(1, m_strip)}));
    m_strip->addLayer(m_timeAxis);
    m_strip->setFixedHeight(kStackStripHeight);
    controller->addView(m_strip);
    connect(m_strip, &ZRChartView::layerRectChanged, m_timeAxis, [this] { m_timeAxis->setLayerRect(m_strip->layerRect()); });
    layout->addWidget(m_strip);
    layout->addWidget(m_dataRow);

    // Sub panes follow every change of the visible bars before the main pane does.
    connect(x, &ZRAxis::rangeChanged, this, &ZRChartDemoStack::rescaleSubs);

    auto *dataRow = static_cast<ZRChartDemoDataRowStrip *>(m_dataRow);
    connect(m_cross, &ZRCrossLineLayer::dataRowChanged, dataRow, &ZRChartDemoDataRowStrip::setRow);
    // The signal tells of changes only, so the strip gets its first row directly.
    dataRow->setRow(m_cross->dataRow());

    QList<ZRChartView *> panes{mainView, m_strip};
    for (const SubPane &sub : std::as_const(m_subs))
        panes.append(sub.view);
    // Each connection captures its own pane, which is how onMouseMove knows where the mouse is.
    // Leaving any pane clears the cross in all of them.
    for (ZRChartView *pane : std::as_const(panes)) {
        connect(pane, &ZRChartView::mouseMoveSignal, this, [this, pane](QPointF pos) { onMouseMove(pane, pos); });
        connect(pane, &ZRChartView::mouseLeaveSignal, this, &ZRChartDemoStack::clearCross);
    }
    buildControls();
}

void ZRChartDemoStack::buildControls()
{
    // Made a child of this widget's parent, not of the stack, so the caller can place the controls
    // outside the stack's own layout.
    m_controls = new QWidget(parentWidget());
    auto *row = new QHBoxLayout(m_controls);
    row->setContentsMargins(12, 0, 12, 8);
    for (const EnZRIndicatorType type : kStackOverlayTypes) {
        auto *check = new ZRCheckBox(stackIndicatorName(type), m_controls);
        // Checked before the signal is connected, so building the row does not call
        // applyOverlayChecks; the first toggle or a call of setOverlays does.
        check->setChecked(true);
        connect(check, &QAbstractButton::toggled, this, &ZRChartDemoStack::applyOverlayChecks);
        row->addWidget(check);
        m_overlayChecks.append(check);
    }
    for (int i = 0; i < m_subs.size(); ++i) {
        auto *chooser = new ZRComboBox(m_controls);
        for (const EnZRIndicatorType type : kStackSubTypes)
            chooser->addItem(stackIndicatorName(type), int(type));
        // Matches the type the constructor gave pane i. It is set before the connection below, so
        // it does not set the indicator a second time.
        chooser->setCurrentIndex(i);
        ZRSubIndicatorLayer *layer = m_subs[i].layer;
        connect(chooser, &QComboBox::currentIndexChanged, this, [this, chooser, layer] {
            layer->setIndicatorType(EnZRIndicatorType(chooser->currentData().toInt()));
            // Another indicator has another scale, and the horizontal axis has not moved, so the
            // refit must be asked for here.
            rescaleSubs();
        });
        row->addSpacing(i == 0 ? 12 : 4);
        row->addWidget(chooser);
        m_subs[i].chooser = chooser;
    }
    row->addStretch(1);
    m_timeShareSwitch = new ZRCheckBox(IZRLang::tr(kTextTimeShareSwitch), m_controls);
    connect(m_timeShareSwitch, &QAbstractButton::toggled, this, &ZRChartDemoStack::setTimeShareMode);
    row->addWidget(m_timeShareSwitch);
    row->addSpacing(12);
    auto *caption = new ZRLabel(m_controls);
    caption->setText(IZRLang::tr(kTextLanguage));
    row->addWidget(caption);
    m_language = new ZRComboBox(m_controls);
    for (const EnZRLanguage language : {kZRLangZhCn, kZRLangZhTc, kZRLangEn})
        m_language->addItem(IZRLang::tr(kTextLanguageFirst + language), int(language));
    // Selected before the connection, so showing the current language does not trigger a switch.
    m_language->setCurrentIndex(m_language->findData(int(IZRLang::currentLanguage())));
    connect(m_language, &QComboBox::currentIndexChanged, this, [this] {
        IZRLang::switchLanguage(EnZRLanguage(m_language->currentData().toInt()));
        // The strip paints its own copy of the row; a repaint alone would draw the old copy again.
        static_cast<ZRChartDemoDataRowStrip *>(m_dataRow)->setRow(m_cross->dataRow());
        repaintAll();
    });
    row->addWidget(m_language);
}

// Overlays and the latest price take the bars in both modes. The other layers show minutes in
// time-share mode, so they are left alone then and refilled from m_candles when the mode ends. The
// candle layer is not fed here: the caller must give it the same bars.
void ZRChartDemoStack::setBars(const QList<ZRQuoteBar> &bars)
{
    m_overlays->setBars(bars);
    m_nowPrice->setBars(bars);
    if (m_timeShareMode)
        return;
    m_cross->setBars(bars);
    m_timeAxis->setBars(bars);
    for (const SubPane &sub : std::as_const(m_subs))
        sub.layer->setBars(bars);
    rescaleSubs();
}

void ZRChartDemoStack::setTimeShareData(const ZRTimeShareData &data)
{
    // Stored in either mode, so data that arrives early appears once the mode is switched on.
    // setTimeShareMode passes m_timeShare itself, so this can be a self-assignment.
    m_timeShare = data;
    if (!m_timeShareMode)
        return;
    m_timeShareLayer->setTimeShareData(data);
    // The first pane alone gets the minutes, since the others are hidden in this mode.
    m_subs[0].layer->setTimeShareData(data);
    m_cross->setTimeShareData(data);
    m_nowPrice->setTimeShareData(data);
    if (data.points.isEmpty()) {
        rescaleSubs();
        return;
    }
    if (data.slotCount > 0) {
        m_timeAxis->setSlotTimes(data.slotTimes, true);
    } else {
        QList<qint64> times;
        times.reserve(data.points.size());
        for (const ZRTimeSharePoint &point : data.points)
            times.append(point.time);
        m_timeAxis->setSlotTimes(times, false);
    }
    applyTimeShareRange();
}

// The whole session spans the plot: slots when the series has a template, else its points.
void ZRChartDemoStack::applyTimeShareRange()
{
    const int slots = m_timeShare.slotCount;
    const int points = int(m_timeShare.points.size());
    // At least 2, so that the range set below spans a whole step even with one point or none.
    const int n = std::max(slots > 0 ? slots : points, 2);
    const double w = m_x->rect().width();
    double width = kDemoMaxBarWidth;
    if (w > 0) {
        // n slots have n - 1 gaps: 331 slots on a plot 660 wide give 660 / 330 = 2 per slot.
        // Without slots the width is capped: 5 points on 600 would give 150 and get 8. Below 3
        // entries the division is skipped.
        if (slots > 0)
            width = slots < 3 ? w : w / (slots - 1);
        else
            width = std::min(points < 3 ? w : w / (points - 1), kDemoMaxBarWidth);
    }
    m_controller->setBarCount(n);
    m_x->setBarWidth(width);
    m_x->setRange({0, std::max(n - 1, 1)});
    // Called directly because new minutes can come with the same range as before, and the panes
    // must still be refitted.
    rescaleSubs();
    m_controller->autoscaleY(m_mainY);
}

void ZRChartDemoStack::setTimeShareMode(bool on)
{
    // A call from code goes through the check box first, so the box and the mode cannot disagree.
    if (m_timeShareSwitch && m_timeShareSwitch->isChecked() != on) {
        m_timeShareSwitch->setChecked(on); // comes back here through toggled
        return;
    }
    if (on == m_timeShareMode)
        return;
    // Set before the data is passed on, because setTimeShareData returns early while the flag is
    // off.
    m_timeShareMode = on;
    // A position on the old chart would point at another moment on the new one.
    clearCross();
    m_candles->setVisible(!on);
    m_overlays->setVisible(!on);
    m_timeShareLayer->setVisible(on);
    m_timeShareLayer->setNowPriceTagsEnabled(on);
    // The time-share chart draws its own latest price; its only sub pane is the volume.
    m_nowPrice->setVisible(!on);
    for (int i = 1; i < m_subs.size(); ++i)
        m_subs[i].view->setVisible(!on);
    // Overlays and indicators belong to the K-line chart.
    for (QCheckBox *check : std::as_const(m_overlayChecks))
        check->setEnabled(!on);
    for (const SubPane &sub : std::as_const(m_subs))
        sub.chooser->setEnabled(!on);
    if (on) {
        setTimeShareData(m_timeShare);
    } else {
        // Empties the layers but not m_timeShare, so switching the mode on again shows the same
        // minutes without a new request.
        const ZRTimeShareData none;
        m_timeShareLayer->setTimeShareData(none);
        m_cross->setTimeShareData(none);
        m_nowPrice->setTimeShareData(none);
        m_timeAxis->setSlotTimes({}, false);
        const QList<ZRQuoteBar> bars = m_candles->bars();
        m_cross->setBars(bars);
        m_timeAxis->setBars(bars);
        for (const SubPane &sub : std::as_const(m_subs))
            sub.layer->setBars(bars);
        // The axis still holds the range of the minutes. The controller gets the number of bars
        // first, then the range is applied with the K-line bar width and moved to the newest bar,
        // and the vertical fit comes last because it depends on the visible bars.
        m_controller->setBarCount(int(bars.size()));
        m_controller->applyRange(m_x, kDemoMaxBarWidth, m_x->min(), m_x->max());
        m_controller->scrollToLatest();
        m_controller->autoscaleY(m_mainY);
    }
    rescaleSubs();
    repaintAll();
}

void ZRChartDemoStack::setOverlays(const QList<EnZRIndicatorType> &overlays)
{
    for (int i = 0; i < m_overlayChecks.size(); ++i) {
        // Signals are held back so that the layer is updated once at the end, not once per box
        // that changes.
        const QSignalBlocker block(m_overlayChecks[i]);
        m_overlayChecks[i]->setChecked(overlays.contains(kStackOverlayTypes[i]));
    }
    applyOverlayChecks();
}

void ZRChartDemoStack::setSubTypes(const QList<EnZRIndicatorType> &types)
{
    // Missing types leave the remaining panes as they are, and surplus ones are ignored. The
    // change runs through the chooser's signal, which sets the layer and refits the panes.
    for (int i = 0; i < m_subs.size() && i < types.size(); ++i)
        m_subs[i].chooser->setCurrentIndex(m_subs[i].chooser->findData(int(types[i])));
}

void ZRChartDemoStack::applyOverlayChecks()
{
    // The indicators are collected in the order of kStackOverlayTypes, whatever order the boxes
    // were clicked in.
    QList<EnZRIndicatorType> chosen;
    for (int i = 0; i < m_overlayChecks.size(); ++i) {
        if (m_overlayChecks[i]->isChecked())
            chosen.append(kStackOverlayTypes[i]);
    }
    m_overlays->setIndicators(chosen);
    m_mainView->viewport()->update();
}

void ZRChartDemoStack::rescaleSubs()
{
    for (const SubPane &sub : std::as_const(m_subs)) {
        double range[2] = {0, 0};
        // A layer with no range to offer leaves its axis as it was. The layer is told of the
        // horizontal change either way, since bars can move while the vertical range stays the
        // same.
        if (sub.layer->valueRange(range))
            sub.y->setRange({range[0], range[1]});
        sub.layer->onXRangeChanged();
    }
    m_timeAxis->onXRangeChanged();
}

// The vertical line jumps to a candle's centre over the candle and follows the mouse elsewhere.
double ZRChartDemoStack::snapToBar(double x) const
{
    const int count = int(m_candles->bars().size());
    if (m_timeShareMode || count == 0)
        return x;
    const double v = m_x->valueAt(x);
    // Converting an infinite or undefined value to int has no defined result, so the position is
    // returned unchanged.
    if (!std::isfinite(v))
        return x;
    // Rounds to the nearest bar and clamps to the ends. With a bar 8 wide centred at 100, x = 103
    // is 3 away, within half the width of 4, and becomes 100; x = 106 lies outside and stays 106.
    const int i = std::clamp(int(std::round(v)), 0, count - 1);
    const double p = m_x->pixelOf(i);
    return std::abs(x - p) <= m_x->barWidth() / 2 ? p : x;
}

void ZRChartDemoStack::onMouseMove(ZRChartView *source, const QPointF &pos)
{
    // Snapped once, so that every pane draws its vertical line at the same x.
    const double x = snapToBar(pos.x());
    if (source == m_mainView)
        m_cross->showCrossAt(QPointF(x, pos.y()));
    else
        m_cross->showVerticalAt(x);
    for (const SubPane &sub : std::as_const(m_subs)) {
        if (sub.view == source)
            sub.layer->setCrossPoint(QPointF(x, pos.y()));
        else
            sub.layer->setCrossX(x);
    }
    if (source != m_strip)
        m_timeAxis->setCrossX(x);
}

void ZRChartDemoStack::showCrossAtFraction(double fx, double fy)
{
    const QRectF plot = m_x->rect();
    const QRectF mainPlot = m_mainY->rect();
    // Half way across a plot that starts at 10 and is 600 wide is x = 310; onMouseMove may still
    // shift it to a candle's centre.
    onMouseMove(m_mainView, QPointF(plot.left() + plot.width() * fx, mainPlot.top() + mainPlot.height() * fy));
}

void ZRChartDemoStack::clearCross()
{
    m_cross->hideCross();
    for (const SubPane &sub : std::as_const(m_subs))
        sub.layer->clearCross();
    m_timeAxis->clearCross();
}

bool ZRChartDemoStack::crossShown() const
{
    return m_cross->crossVisible();
}

void ZRChartDemoStack::setLanguage(int language)
{
    // Choosing the language already selected emits no signal, so nothing is switched or repainted.
    m_language->setCurrentIndex(m_language->findData(language));
}

void ZRChartDemoStack::repaintAll()
{
    // The panes paint on their viewports, so those are updated and not the views themselves.
    m_mainView->viewport()->update();
    for (const SubPane &sub : std::as_const(m_subs))
        sub.view->viewport()->update();
    m_strip->viewport()->update();
    m_dataRow->update();
}
