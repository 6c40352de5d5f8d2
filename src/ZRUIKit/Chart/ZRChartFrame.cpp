/*
 * Builds a candlestick chart from a main pane, sub panes and a time strip, stacked in a splitter
 * and sharing one time axis. Bars from the data controller pass through dispatchBars to the
 * layers; then the visible range is set, and its change signal rescales the sub panes, updates the
 * main pane and asks for older bars. Bars that come before the first layout wait in m_pendingBars.
 * m_timeShareMode decides which bars, ranges and mouse events are acted on, while K-line bars are
 * still stored for the return. Settings are loaded through the public setters, with saving held
 * off until all are applied.
 */
#include "ZRUIKit/Chart/ZRChartFrame.h"

#include "ZRBizData/Order/CZRTradeCapability.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorParam.h"
#include "ZRBizData/Quote/Service/IZRQuoteDataService.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Log/ZRLogRateLimit.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Message/ZRMessageIds.h"
#include "ZRUIKit/Chart/ZRAxis.h"
#include "ZRUIKit/Chart/ZRChartDataController.h"
#include "ZRUIKit/Chart/ZRChartFrameProperties.h"
#include "ZRUIKit/Chart/ZRChartIndicatorPopup.h"
#include "ZRUIKit/Chart/ZRChartKLineLayer.h"
#include "ZRUIKit/Chart/ZRChartSession.h"
#include "ZRUIKit/Chart/ZRChartSettings.h"
#include "ZRUIKit/Chart/ZRChartSplitterSizes.h"
#include "ZRUIKit/Chart/ZRChartTopBar.h"
#include "ZRUIKit/Chart/ZRChartUIController.h"
#include "ZRUIKit/Chart/ZRChartView.h"
#include "ZRUIKit/Chart/ZRCrossLineLayer.h"
#include "ZRUIKit/Chart/ZRMainIndicatorLayer.h"
#include "ZRUIKit/Chart/ZRMarketPrefix.h"
#include "ZRUIKit/Chart/ZRMinuteDataController.h"
#include "ZRUIKit/Chart/ZRNowPriceLineLayer.h"
#include "ZRUIKit/Chart/ZRSubIndicatorLayer.h"
#include "ZRUIKit/Chart/ZRTimeAxisLayer.h"
#include "ZRUIKit/Chart/ZRTimeShareLayer.h"

#include <QEvent>
#include <QJsonObject>
#include <QResizeEvent>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using namespace zrchartframe;

namespace {

// The strip has exactly this height, and zrChartSplitterSizes takes the same amount off before it
// shares out the rest, so both uses must keep one value.
constexpr int kFrameStripHeight = 24;
// Minimum heights hold against the splitter: a pane is not pressed below them even when the
// computed sizes are smaller.
constexpr int kFirstSubMinHeight = 80;
constexpr int kExtraSubMinHeight = 40;
// The first resize taller than this sizes the panes; a splitter this high latches them.
constexpr int kInitialLayoutFrom = 120;
constexpr int kInitialLayoutLatch = 200;
// Older bars are asked for while the view starts within this many bars of the oldest.
constexpr double kOlderRequestMargin = 100.0;
// A resized plot narrower than its bars at this width shows fewer bars at this width.
constexpr double kNarrowestFitBar = 2.0;
// Below this splitter height only stretch factors are set; a sub pane is at least this high.
constexpr int kSplitterSizedFrom = 150;
constexpr int kMinSubUnit = 16;

// The order is kept, so the top bar lists the indicators in the order in which the panes show
// them.
QList<int> indicatorInts(const QList<EnZRIndicatorType> &types)
{
    QList<int> ints;
    ints.reserve(types.size());
    for (const EnZRIndicatorType type : types)
        ints.append(int(type));
    return ints;
}

} // namespace

ZRChartFrame::ZRChartFrame(QWidget *parent)
    : QWidget(parent)
{
    // Must exist before initChartUI, which registers layers and views with it.
    m_uiController = new ZRChartUIController(this);
    initChartUI();
    // Runs before the data controllers exist. That works because m_code is still empty, and
    // setPeriod and setAdjustType reach m_klineController only when there is a code.
    loadChartSettingsFromConfig();

    m_klineController = new ZRChartDataController(this);
    connect(m_klineController, &ZRChartDataController::initialBars, this, &ZRChartFrame::onInitialBars);
    connect(m_klineController, &ZRChartDataController::updatedBars, this, &ZRChartFrame::onUpdatedBars);
    connect(m_klineController, &ZRChartDataController::barsCleared, this, &ZRChartFrame::onBarsCleared);
    m_minuteController = new ZRMinuteDataController(this);
    connect(m_minuteController, &ZRMinuteDataController::timeShareDataChanged, this, &ZRChartFrame::onTimeShareData);
    m_sectionRecheckTimer = new QTimer(this);
    m_sectionRecheckTimer->setObjectName(QStringLiteral("zrSectionRecheck"));
    // Single shot: a further check needs a new start, and unsubscribe stops one that is still
    // waiting.
    m_sectionRecheckTimer->setSingleShot(true);
    connect(m_sectionRecheckTimer, &QTimer::timeout, this, &ZRChartFrame::tickAutoTimeShareSectionRecheck);
    IZRMessageDispatch::bind(
        kZRMsg_QuotePush, [this](ZRMsgId, std::shared_ptr<ZRMessageBody> body) { onQuotePushForSection(body); },
        this);

    // Captions and trend colours of the data row follow the language and the scheme.
    const auto refreshTexts = [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) {
        // The data row holds finished text, so a repaint alone would leave the old words in it;
        // the row is fetched again from the crosshair layer first.
        refreshTopBarDataRow();
        repaintAllViews();
    };
    IZRMessageDispatch::bind(kZRMsg_LanguageChanged, refreshTexts, this);
    IZRMessageDispatch::bind(kZRMsg_TrendColorChanged, refreshTexts, this);
}

ZRChartFrame::~ZRChartFrame()
{
    // The panel has no parent: it closes with the frame it edits.
    delete m_indicatorPopup.data();
}

QSize ZRChartFrame::sizeHint() const
{
    return {640, 420};
}

// ---- assembly and layout ----

void ZRChartFrame::initChartUI()
{
    // The top bar comes first because createMainChartLayers connects the crosshair's data row to
    // it.
    createToolbar();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_topBar, 0);
    m_splitter = new QSplitter(Qt::Vertical, this);
    layout->addWidget(m_splitter, 1);

    m_mainView = new ZRChartView(ZRChartView::kMainPane, this);
    m_subView = new ZRChartView(ZRChartView::kSubPane, this);
    m_subView->setMinimumHeight(kFirstSubMinHeight);
    m_timeAxisView = new ZRChartView(ZRChartView::kTimeAxisPane, this);
    m_timeAxisView->setFixedHeight(kFrameStripHeight);

    // One time axis serves all panes, so a single range change moves them together. Each pane has
    // its own value axis, because prices and indicator values need separate scales.
    m_timeAxis = new ZRAxis(0, this);
    m_timeAxis->setRange({0, 1});
    m_mainValueAxis = new ZRAxis(1, this);
    m_stripValueAxis = new ZRAxis(1, this);
    m_subValueAxis = new ZRAxis(1, this);
    m_subValueAxis->setRange({0, 1});
    // The pair holds the shared time axis and this pane's own value axis; the two calls below
    // differ only in the second member.
    m_mainView->setAxes(QSharedPointer<ZRChartAxes>::create(ZRChartAxes{m_timeAxis, m_mainValueAxis}));
    m_timeAxisView->setAxes(QSharedPointer<ZRChartAxes>::create(ZRChartAxes{m_timeAxis, m_stripValueAxis}));
    m_subView->setAxes(QSharedPointer<ZRChartAxes>::create(ZRChartAxes{m_timeAxis, m_subValueAxis}));

    m_splitter->addWidget(m_mainView);
    m_splitter->addWidget(m_subView);
    m_splitter->addWidget(m_timeAxisView);
    m_mainView->show();
    m_subView->show();
    m_timeAxisView->show();
    m_splitter->setChildrenCollapsible(false);
    // With a zero-width handle no gap is drawn between the panes, yet Qt still keeps a few pixels
    // there to grab, so the panes can be dragged.
    m_splitter->setHandleWidth(0);
    // The strip keeps its place under the panes: its handle does not drag.
    QSplitterHandle *stripHandle = m_splitter->handle(m_splitter->indexOf(m_timeAxisView));
    stripHandle->setEnabled(false);
    stripHandle->setCursor(Qt::ArrowCursor);

    // A splitter that has not been laid out yet is below kSplitterSizedFrom, so this call sets
    // stretch factors only; resizeEvent gives the real sizes later.
    relayoutSplitter();
    createMainChartLayers();
    createSubAndAxisChartLayers();
    wireZoomDragEvents(m_mainView);
    wireZoomDragEvents(m_timeAxisView);
    wireZoomDragEvents(m_subView);
    for (ZRChartView *view : {m_mainView, m_subView, m_timeAxisView}) {
        connectCrossEvents(view);
        connectContextMenuEvents(view);
    }
    // Comes after the layers are made, since the layers themselves are the receivers of some of
    // these connections.
    connectLayerResizeEvents();
}

void ZRChartFrame::createToolbar()
{
    m_topBar = new ZRChartTopBar(this);
    // The bar is given the current state before its signals are connected, so these first calls
    // cannot come back as user requests.
    m_topBar->setAdjustType(int(m_adjustType));
    m_topBar->setInterval(int(m_period));
    m_topBar->setIndicators(indicatorInts(m_mainIndicators), indicatorInts(m_subIndicators));
    connect(m_topBar, &ZRChartTopBar::indicatorToggleRequested, this, &ZRChartFrame::toggleIndicator);
    connect(m_topBar, &ZRChartTopBar::indicatorExpandedChanged, this, &ZRChartFrame::persistChartSettings);
    connect(m_topBar, &ZRChartTopBar::adjustRequested, this, &ZRChartFrame::setAdjustType);
    connect(m_topBar, &ZRChartTopBar::intervalRequested, this, &ZRChartFrame::setPeriod);
    connect(m_topBar, &ZRChartTopBar::settingsRequested, this, &ZRChartFrame::openIndicatorPopup);
    connect(m_topBar, &ZRChartTopBar::timeShareRequested, this,
            [this](ZRChartTopBar::EnMode mode) { onTimeShareModeRequested(int(mode)); });
    connect(m_topBar, &ZRChartTopBar::timeShareSectionRequested, this, &ZRChartFrame::onTimeShareSectionRequested);
    // Asked each time the menu opens, because the answer depends on the security shown at that
    // moment.
    connect(m_topBar, &ZRChartTopBar::timeShareSectionMenuOpening, this,
            [this] { m_topBar->setNightSectionAvailable(nightSessionAvailable(m_code)); });
}

void ZRChartFrame::createMainChartLayers()
{
    // A lookup instead of a fixed value: each call goes to the parameter cache, so a layer gets
    // the replaced object after setIndicatorParam without a new provider.
    const ZRIndicatorParamProvider provider = [this](EnZRIndicatorType type) { return indicatorParam(type); };
    m_klineLayer = new ZRChartKLineLayer(m_mainView);
    m_mainIndicatorLayer = new ZRMainIndicatorLayer(m_mainView);
    m_mainIndicatorLayer->setParamProvider(provider);
    m_nowPriceLayer = new ZRNowPriceLineLayer(m_mainView);
    m_timeShareLayer = new ZRTimeShareLayer(m_mainView);
    m_crossLayer = new ZRCrossLineLayer(m_mainView);
    for (ZRChartLayerBase *layer : {static_cast<ZRChartLayerBase *>(m_klineLayer),
                                    static_cast<ZRChartLayerBase *>(m_mainIndicatorLayer),
                                    static_cast<ZRChartLayerBase *>(m_nowPriceLayer),
                                    static_cast<ZRChartLayerBase *>(m_timeShareLayer),
                                    static_cast<ZRChartLayerBase *>(m_crossLayer)}) {
        // Each layer is registered twice: with the view that holds it and with the controller that
        // tells it about range changes.
        m_mainView->addLayer(layer);
        m_uiController->addLayer(layer);
    }
    m_timeShareLayer->hide();
    if (m_topBar) {
        connect(m_crossLayer, &ZRCrossLineLayer::dataRowChanged, m_topBar, &ZRChartTopBar::setDataRow);
        // The signal reports later changes only, so the first row is handed over here.
        m_topBar->setDataRow(m_crossLayer->dataRow());
    }
}

void ZRChartFrame::createSubAndAxisChartLayers()
{
    // The sub layer is not registered with m_uiController as a layer. It follows the time axis
    // through followSubPanes, as do the layers of the extra panes.
    m_subLayer = new ZRSubIndicatorLayer(m_subView);
    m_subView->addLayer(m_subLayer);
    m_subLayer->setParamProvider([this](EnZRIndicatorType type) { return indicatorParam(type); });
    // Every change of the visible bars: sub panes, then the main pane, then older bars.
    connect(m_timeAxis, &ZRAxis::rangeChanged, this, &ZRChartFrame::followSubPanes);
    connect(m_subValueAxis, &ZRAxis::rangeChanged, m_subLayer, &ZRSubIndicatorLayer::onYRangeChanged);
    m_timeAxisLayer = new ZRTimeAxisLayer(m_timeAxisView);
    m_timeAxisView->addLayer(m_timeAxisLayer);
    m_uiController->addLayer(m_timeAxisLayer);
    // Qt calls direct connections in the order in which they were made, so the sequence of these
    // connect calls is what fixes the order of the updates. Moving one of them changes it.
    connect(m_timeAxis, &ZRAxis::rangeChanged, m_uiController,
            [this] { m_uiController->handleXRangeChanged(m_mainValueAxis); });
    connect(m_mainValueAxis, &ZRAxis::rangeChanged, m_uiController, &ZRChartUIController::handleYRangeChanged);
    connect(m_timeAxis, &ZRAxis::rangeChanged, this, &ZRChartFrame::maybeRequestOlder);
    // A starting rectangle that may still be empty before the first layout;
    // connectLayerResizeEvents replaces it whenever a view changes size.
    const QRectF mainRect = m_mainView->layerRect();
    for (ZRChartLayerBase *layer : {static_cast<ZRChartLayerBase *>(m_klineLayer),
                                    static_cast<ZRChartLayerBase *>(m_mainIndicatorLayer),
                                    static_cast<ZRChartLayerBase *>(m_nowPriceLayer),
                                    static_cast<ZRChartLayerBase *>(m_crossLayer),
                                    static_cast<ZRChartLayerBase *>(m_timeShareLayer)})
        layer->setLayerRect(mainRect);
    m_subLayer->setLayerRect(m_subView->layerRect());
    m_uiController->addView(m_mainView);
    m_uiController->addView(m_subView);
    m_uiController->addView(m_timeAxisView);
}

// Makes one more sub pane for an indicator after the first. It shares the time axis but has a
// value axis of its own, and gets here all the wiring that the fixed panes get in initChartUI. The
// result is null if the basic widgets are not there yet.
ZRSubIndicatorLayer *ZRChartFrame::createExtraSubPane(EnZRIndicatorType type)
{
    if (!m_splitter || !m_timeAxis || !m_uiController || !m_timeAxisView)
        return nullptr;
    auto *view = new ZRChartView(ZRChartView::kSubPane, this);
    view->setMinimumHeight(kExtraSubMinHeight);
    // The view is the axis's parent, so deleting the view in destroyExtraSubPanes takes the axis
    // with it.
    auto *axis = new ZRAxis(1, view);
    view->setAxes(QSharedPointer<ZRChartAxes>::create(ZRChartAxes{m_timeAxis, axis}));
    auto *layer = new ZRSubIndicatorLayer(view);
    view->addLayer(layer);
    layer->setParamProvider([this](EnZRIndicatorType t) { return indicatorParam(t); });
    layer->setIndicatorType(type);
    layer->setVolumeAsAmount(volumeAsAmountSymbol());
    if (!m_klineLayer->bars().isEmpty())
        layer->setBars(m_klineLayer->bars());
    // Inserting at the strip's index puts the pane directly above the strip. Panes made one after
    // another therefore stand in the order of m_subIndicators.
    m_splitter->insertWidget(m_splitter->indexOf(m_timeAxisView), view);
    view->show();
    m_uiController->addView(view);
    connect(axis, &ZRAxis::rangeChanged, layer, &ZRSubIndicatorLayer::onYRangeChanged);
    wireZoomDragEvents(view);
    connectCrossEvents(view);
    connectContextMenuEvents(view);
    // The layer is the receiver, so Qt drops the connection when the layer is destroyed and the
    // captured pointers are not used after that.
    connect(view, &ZRChartView::layerRectChanged, layer, [view, layer] { layer->setLayerRect(view->layerRect()); });
    layer->setLayerRect(view->layerRect());
    m_extraSubPanes.append({view, axis, layer});
    return layer;
}

void ZRChartFrame::destroyExtraSubPanes()
{
    for (const ExtraSubPane &pane : std::as_const(m_extraSubPanes)) {
        if (!pane.view)
            continue;
        // The controller must let go of the view before it is deleted, or it would be left with a
        // dangling pointer.
        m_uiController->removeView(pane.view);
        delete pane.view;
    }
    m_extraSubPanes.clear();
}

void ZRChartFrame::rebuildSubPanes()
{
    // Starts from nothing each time. The first indicator uses the permanent m_subView and every
    // further one gets an extra pane, so three indicators give two extra panes.
    destroyExtraSubPanes();
    if (m_subIndicators.isEmpty()) {
        // The permanent pane is hidden, not deleted, since m_subView and m_subLayer are used
        // without a null check elsewhere.
        m_subView->hide();
        relayoutSplitter();
        m_mainView->viewport()->update();
        return;
    }
    // isHidden tells whether the pane itself was hidden. isVisible would also be false while the
    // whole frame is not on screen yet.
    if (m_subView->isHidden())
        m_subView->show();
    m_subLayer->setIndicatorType(m_subIndicators.constFirst());
    for (qsizetype i = 1; i < m_subIndicators.size(); ++i)
        createExtraSubPane(m_subIndicators[i]);
    // The new value axes have no scale of their own until the layers report the range of their
    // values.
    refreshSubYRange();
    relayoutSplitter();
    // Once more after the layout has settled.
    QTimer::singleShot(0, this, &ZRChartFrame::relayoutSplitter);
    m_subView->viewport()->update();
    for (const ExtraSubPane &pane : std::as_const(m_extraSubPanes))
        pane.view->viewport()->update();
}

bool ZRChartFrame::timeShareVolumeShown() const
{
    // An unset property gives an invalid QVariant and counts as shown, so only a stored true hides
    // the volume pane.
    const QVariant hidden = property(kVolumeHiddenProperty);
    return !(hidden.isValid() && hidden.toBool());
}

void ZRChartFrame::relayoutSplitter()
{
    if (!m_splitter)
        return;
    // In time share the first sub pane shows minute volume, so its visibility follows the volume
    // switch and not the indicator list.
    const bool showSub = m_timeShareMode ? timeShareVolumeShown() : !m_subIndicators.isEmpty();
    m_splitter->setStretchFactor(m_splitter->indexOf(m_mainView), 4);
    m_splitter->setStretchFactor(m_splitter->indexOf(m_subView), showSub ? 1 : 0);
    QList<bool> extraVisible;
    for (const ExtraSubPane &pane : std::as_const(m_extraSubPanes)) {
        extraVisible.append(!pane.view->isHidden());
        m_splitter->setStretchFactor(m_splitter->indexOf(pane.view), extraVisible.constLast() ? 1 : 0);
    }
    m_splitter->setStretchFactor(m_splitter->indexOf(m_timeAxisView), 0);
    // The stretch factors steer how later resizes are shared out; these sizes place the panes now.
    // The list needs one entry per splitter widget in splitter order: main, sub, extras, strip.
    const QList<int> sizes = zrChartSplitterSizes(m_splitter->height(), showSub, extraVisible);
    if (!sizes.isEmpty())
        m_splitter->setSizes(sizes);
}

void ZRChartFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Small heights seen during start-up must not fix the proportions, so sizing is repeated until
    // the splitter is 200 high. After that the sizes are left to the stretch factors and to the
    // user's dragging.
    if (!m_initialLayoutDone && m_splitter && height() > kInitialLayoutFrom) {
        relayoutSplitter();
        if (m_splitter->height() >= kInitialLayoutLatch)
            m_initialLayoutDone = true;
    }
    const QRectF mainRect = m_mainView->layerRect();
    for (ZRChartLayerBase *layer : {static_cast<ZRChartLayerBase *>(m_klineLayer),
                                    static_cast<ZRChartLayerBase *>(m_mainIndicatorLayer),
                                    static_cast<ZRChartLayerBase *>(m_nowPriceLayer),
                                    static_cast<ZRChartLayerBase *>(m_crossLayer)})
        layer->setLayerRect(mainRect);
    m_subLayer->setLayerRect(m_subView->layerRect());
    for (const ExtraSubPane &pane : std::as_const(m_extraSubPanes))
        pane.layer->setLayerRect(pane.view->layerRect());
    m_timeAxisLayer->setLayerRect(m_timeAxisView->layerRect());
    ZRLOG_INFO(Quote, "[frame] resize frameW={} mainViewW={} viewportW={} layerRectW={}", width(), m_mainView->width(),
               m_mainView->viewport()->width(), mainRect.width());
    // Until the user has zoomed or dragged, a resize shows the newest bars again. The call at the
    // end covers the other two cases: time share, and a view the user has chosen.
    if (!m_uiController->userInteracted() && !m_timeShareMode && !m_klineLayer->bars().isEmpty() && width() > 0)
        m_uiController->scrollToLatest();
    fitVisibleRangeToPlot();
}

void ZRChartFrame::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        repaintAllViews();
}

bool ZRChartFrame::isViewLaidOut() const
{
    if (!m_mainView)
        return false;
    // The rectangle is empty until the first layout. A visible range worked out against it would
    // be meaningless, which is why setKlineBars and onUpdatedBars hold their bars back.
    const QRectF rect = m_mainView->layerRect();
    return rect.width() > 0 && rect.height() > 0;
}

void ZRChartFrame::repaintAllViews()
{
    m_mainView->viewport()->update();
    m_subView->viewport()->update();
    for (const ExtraSubPane &pane : std::as_const(m_extraSubPanes))
        pane.view->viewport()->update();
    m_timeAxisView->viewport()->update();
}

void ZRChartFrame::wireZoomDragEvents(ZRChartView *view)
{
    if (!view)
        return;
    // The mode is tested when the event arrives, not when it is connected, so the wiring stays
    // valid across mode switches. Time share fits its own range and ignores zoom and drag.
    connect(view, &ZRChartView::notifyZoomChartView, this, [this, view](bool zoomIn, QPointF pos, double ratio) {
        if (!m_timeShareMode)
            m_uiController->zoom(view, zoomIn, pos, ratio);
    });
    connect(view, &ZRChartView::notifyDragChartView, this, [this, view](double dx) {
        if (!m_timeShareMode)
            m_uiController->drag(view, dx);
    });
}

QList<ZRChartView *> ZRChartFrame::subViews() const
{
    QList<ZRChartView *> views{m_subView};
    for (const ExtraSubPane &pane : m_extraSubPanes)
        views.append(pane.view);
    return views;
}

QList<ZRSubIndicatorLayer *> ZRChartFrame::subLayers() const
{
    // The permanent layer is in the list even while its pane is hidden, so changes made through
    // this list reach it too.
    QList<ZRSubIndicatorLayer *> layers{m_subLayer};
    for (const ExtraSubPane &pane : m_extraSubPanes)
        layers.append(pane.layer);
    return layers;
}

// ---- K-line flow and view state ----

void ZRChartFrame::subscribe(const QString &code)
{
    // Subscribing again to the same code does nothing. After unsubscribe it works, because that
    // clears m_code.
    if (code.isEmpty() || code == m_code)
        return;
    ZRLOG_INFO(Quote, "[chart] subscribe code={} w={} h={}", code, width(), height());
    // Set before the calls below, since the top bar, the share count and the price market all read
    // m_code.
    m_code = code;
    m_timeShareSection = currentSessionPeriod(code);
    ZRLOG_INFO(Quote, "[tshare] subscribe code={} -> ts={}", code, int(m_timeShareSection));
    m_topBar->setUsMarket(code.startsWith(QLatin1String("us")));
    syncTopBar();
    refreshShareCount();
    applyPriceMarket();
    m_klineController->subscribe(code, m_period, m_adjustType);
    // The choice of days carries over to the new security: a five-day chart stays five-day, and
    // anything shorter opens in the section that is current for the new code.
    if (m_timeShareMode) {
        // The old security's minutes go now; the new ones come with their reply.
        m_timeShareLayer->setTimeShareData({});
        clearTimeShareSeries();
        if (m_timeShareDays >= 5)
            enterTimeShare(5);
        else
            enterTimeShareSection(m_timeShareSection);
    }
    startAutoTimeShareSectionRecheck();
}

void ZRChartFrame::unsubscribe()
{
    // With an empty code, later calls of setPeriod and setAdjustType only store their value, and
    // the share count falls back to zero.
    m_code.clear();
    m_topBar->setUsMarket(false);
    m_klineController->unsubscribe();
    m_minuteController->unsubscribe();
    m_sectionRecheckTimer->stop();
    setProperty(kAwaitQuoteProperty, false);
}

void ZRChartFrame::resetView()
{
    m_uiController->scrollToLatest();
}

int ZRChartFrame::barCount() const
{
    return m_uiController->barCount();
}

int ZRChartFrame::shownBarCount() const
{
    // Counts what is drawn: minute points in time share, otherwise the candles in view. barCount
    // reports the controller's total instead.
    if (m_timeShareMode)
        return int(m_timeShareLayer->timeShareData().points.size());
    return int(m_klineLayer->visibleItems().size());
}

void ZRChartFrame::applyPriceMarket()
{
    const ZRMarketPrefix market = marketOfCode(m_code);
    m_klineLayer->setPriceMarket(market);
    m_crossLayer->setPriceMarket(market);
    m_nowPriceLayer->setPriceMarket(market);
    m_timeShareLayer->setPriceMarket(market);
}

void ZRChartFrame::dispatchBars(const QList<ZRQuoteBar> &bars)
{
    // Repeated at each dispatch, so the layers hold the market of the current code before they get
    // its bars.
    applyPriceMarket();
    // At every push that moves the newest bar: once a second, then with the count.
    ZRLOG_INFO_LIMITED(Quote, "", "[chart] dispatch count={} layerRectW={}", bars.size(),
                       m_mainView->layerRect().width());
    m_klineLayer->setBars(bars);
    m_mainIndicatorLayer->setBars(bars);
    m_nowPriceLayer->setBars(bars);
    m_crossLayer->setBars(bars);
    // Comes before the sub layers get their bars, so that they already know whether volume is to
    // be shown as amount.
    syncSubVolumeCaliber();
    // In time share the first sub pane and the strip belong to the minute chart, so K-line bars
    // must not overwrite them. They are kept in m_lastBars, from which restoreKlineView gives them
    // out later.
    if (!m_timeShareMode)
        m_subLayer->setBars(bars);
    for (const ExtraSubPane &pane : std::as_const(m_extraSubPanes))
        pane.layer->setBars(bars);
    if (!m_timeShareMode)
        m_timeAxisLayer->setBars(bars);
    m_uiController->setBarCount(int(bars.size()));
    // onUpdatedBars compares the next list with this count to see how many bars were added, so it
    // may change only after that comparison.
    m_lastBarCount = int(bars.size());
    m_lastBars = bars;
}

void ZRChartFrame::setKlineBars(const QList<ZRQuoteBar> &bars)
{
    // Only the latest list is kept: a newer one replaces bars that are still waiting for the first
    // layout.
    if (!isViewLaidOut()) {
        m_pendingBars = bars;
        return;
    }
    dispatchBars(bars);
    if (m_timeShareMode)
        return;
    // The order matters: scrolling decides which bars are visible, and both value scales are then
    // worked out from those bars.
    m_uiController->scrollToLatest();
    m_uiController->autoscaleY(m_mainValueAxis);
    refreshSubYRange();
}

void ZRChartFrame::onInitialBars(const QList<ZRQuoteBar> &bars, int)
{
    // The bars are stored for the return to K-line mode, but range and scales are left to the
    // time-share chart.
    if (m_timeShareMode) {
        dispatchBars(bars);
        return;
    }
    setKlineBars(bars);
    refreshShareCount();
    // An unset property reads as 0. So 0 goes to the automatic section choice, 5 or more opens
    // five days, and 1 to 4 open one day.
    const int pending = property(kPendingDaysProperty).toInt();
    if (pending <= 0) {
        applyAutoTimeShareSection();
    } else if (pending >= 5) {
        m_timeShareDays = 5;
        enterTimeShare(5);
    } else {
        m_timeShareDays = 1;
        enterTimeShareSection(currentSessionPeriod(m_code));
    }
}

void ZRChartFrame::onUpdatedBars(const QList<ZRQuoteBar> &bars, int headShift)
{
    // The range is left alone here, because the shared time axis counts minute points in this
    // mode, not candles.
    if (m_timeShareMode) {
        dispatchBars(bars);
        return;
    }
    if (!isViewLaidOut()) {
        m_pendingBars = bars;
        return;
    }
    const double min = m_timeAxis->min();
    const double max = m_timeAxis->max();
    // Bars are addressed by index, so new ones in front shift every old index. With 200 added, a
    // view of 50 to 110 becomes 250 to 310.
    if (headShift > 0) {
        // Older bars went in front: the same candles stay in sight.
        if (max > min)
            m_timeAxis->setRange({min + headShift, max + headShift});
    } else {
        // A view that reaches the newest bar moves along with it, while one further back stays.
        // With 300 bars before and 301 now, a view of 240 to 300 passes the test, as 300 is at
        // least 299.5, and becomes 241 to 301.
        const int grow = int(bars.size()) - m_lastBarCount;
        if (grow > 0 && max > min && max >= m_lastBarCount - 0.5)
            m_timeAxis->setRange({min + grow, max + grow});
        else if (max > min)
            m_timeAxis->setRange({min, max});
    }
    // Must come after the growth is worked out, because it overwrites m_lastBarCount.
    dispatchBars(bars);
    // The range may no longer match the new list. If 500 bars are replaced by 100, a view that
    // starts at 400 has nothing to show, so the chart jumps to the newest bars.
    const double first = m_timeAxis->min();
    if (m_timeAxis->max() <= first || first < 0 || (!bars.isEmpty() && first >= bars.size()))
        m_uiController->scrollToLatest();
    m_uiController->autoscaleY(m_mainValueAxis);
    refreshSubYRange();
}

void ZRChartFrame::onBarsCleared()
{
    // Bars still waiting belong to the cleared list and would otherwise appear at the first
    // layout.
    m_pendingBars.clear();
    setKlineBars({});
}

void ZRChartFrame::maybeRequestOlder()
{
    if (m_timeShareMode || m_klineLayer->bars().isEmpty())
        return;
    // Runs at every change of the time range. A view starting at bar 80 asks for more and one
    // starting at 150 does not; an empty range is not a real view and is skipped.
    const double min = m_timeAxis->min();
    if (min < m_timeAxis->max() && min <= kOlderRequestMargin)
        m_klineController->requestOlder();
}

void ZRChartFrame::saveKlineView()
{
    // The bar count is saved with the range, because only the two together tell later whether the
    // view ended at the newest bar. An empty range or a zero bar width marks the view invalid, and
    // restoring then scrolls to the newest bars.
    const double min = m_timeAxis->min();
    const double max = m_timeAxis->max();
    if (min < max && m_timeAxis->barWidth() > 0) {
        m_savedView = {true, m_timeAxis->barWidth(), min, max, m_uiController->barCount()};
        return;
    }
    m_savedView.valid = false;
}

void ZRChartFrame::restoreKlineView()
{
    // Gives the K-line bars back to the first sub pane and the strip, which dispatchBars left out
    // during time share. This works only if m_timeShareMode is already off.
    if (!m_lastBars.isEmpty())
        dispatchBars(m_lastBars);
    if (!m_savedView.valid) {
        m_uiController->scrollToLatest();
    } else {
        const int n = std::max(m_uiController->barCount(), 0);
        const double w = m_timeAxis->rect().width();
        // The plot may have a new width, so the number of bars is worked out again from the saved
        // bar width. It is at least one, also when there is no width yet.
        const double visible = w > 0 ? std::max(w / m_savedView.barWidth, 1.0) : 1.0;
        double first = m_savedView.first;
        double last = m_savedView.last;
        // A view that ended at the newest bar ends at the newest bar again.
        if (m_savedView.last + 0.5 >= m_savedView.barCount - 1) {
            // Example: 240 to 300 was saved with 300 bars at 5 pixels each. With 310 bars now and
            // a plot 300 wide, 60 bars fit, so the view becomes 251 to 311.
            first = std::max(n - visible + 1, 0.0);
            last = first + visible;
        }
        // The list may have become shorter, so the start is held between 0 and the last index, and
        // it is 0 for an empty list.
        first = std::max(std::min(first, double(std::max(n - 1, 0))), 0.0);
        m_timeAxis->setWindow(m_savedView.barWidth, {first, std::max(last, first + 1)});
    }
    m_uiController->autoscaleY(m_mainValueAxis);
    refreshSubYRange();
}

void ZRChartFrame::fitVisibleRangeToPlot()
{
    if (m_timeShareMode) {
        fitTimeShareRange(m_timeShareLayer->timeShareData());
        return;
    }
    // K-line mode keeps the user's bars after a zoom or drag; before that
    // resizes scroll to the newest.
    if (!m_uiController->userInteracted())
        return;
    const double w = m_timeAxis->rect().width();
    const double min = m_timeAxis->min();
    const double max = m_timeAxis->max();
    if (!(w > 0) || !(min < max))
        return;
    // Pixels per bar if the same bars stay in view. 200 bars on 600 pixels give 3, which is wide
    // enough, so only the width changes and the range stays.
    const double c = w / (max - min);
    if (c >= kNarrowestFitBar) {
        m_timeAxis->setBarWidth(c);
        return;
    }
    // The bars that fit at the narrowest width, drawn at that width.
    const double k = w / kNarrowestFitBar;
    const int n = std::max(m_uiController->barCount(), 0);
    // With 200 bars on 300 pixels the width would be 1.5, so only 150 bars fit. If the view
    // reached the newest bar, the right end is kept and 50 to 200 is shown; otherwise the left end
    // stays where it was.
    const double first = n > 0 && max >= n - 0.5 ? std::max(n - k, 0.0) : min;
    m_timeAxis->setWindow(kNarrowestFitBar, {first, first + k});
}

void ZRChartFrame::refreshShareCount()
{
    // Stays zero without a service, a code or a quote. Floating shares are preferred, and the
    // total is used when they are not positive.
    double shares = 0;
    if (IZRQuoteDataService *service = IZRQuoteDataService::instance(); service && !m_code.isEmpty()) {
        if (const std::optional<ZRQuoteTick> quote = service->getQuote(m_code))
            shares = double(quote->floatShares > 0 ? quote->floatShares : quote->totalShares);
    }
    m_crossLayer->setShareCount(shares);
}

bool ZRChartFrame::volumeAsAmountSymbol() const
{
    IZRQuoteDataService *service = IZRQuoteDataService::instance();
    if (m_code.isEmpty() || !service)
        return false;
    // Without a quote the answer is false, so it can change once one arrives. That is why
    // dispatchBars compares it again each time through syncSubVolumeCaliber.
    const std::optional<ZRQuoteTick> quote = service->getQuote(m_code);
    return quote && CZRTradeCapability::isHongKongIndex(m_code.toStdString(), quote->third, quote->first);
}

void ZRChartFrame::syncSubVolumeCaliber()
{
    const bool amount = volumeAsAmountSymbol();
    // The value axes are rescaled once after the loop, and only if some layer really switched
    // between volume and amount.
    bool changed = false;
    for (ZRSubIndicatorLayer *layer : subLayers()) {
        if (layer->volumeAsAmount() != amount) {
            layer->setVolumeAsAmount(amount);
            changed = true;
        }
    }
    if (changed)
        refreshSubYRange();
}

void ZRChartFrame::followSubPanes()
{
    // All layers take the new visible range first; the value ranges read afterwards depend on it.
    for (ZRSubIndicatorLayer *layer : subLayers())
        layer->onXRangeChanged();
    refreshSubYRange();
}

void ZRChartFrame::refreshSubYRange()
{
    const auto rescale = [](ZRSubIndicatorLayer *layer, ZRAxis *axis) {
        double range[2] = {0, 0};
        // A layer without a value range leaves its axis as it was. Only value axes are set here,
        // so the time axis does not signal again and there is no loop back into followSubPanes.
        if (layer->valueRange(range))
            axis->setRange({range[0], range[1]});
    };
    rescale(m_subLayer, m_subValueAxis);
    for (const ExtraSubPane &pane : std::as_const(m_extraSubPanes))
        rescale(pane.layer, pane.valueAxis);
}

void ZRChartFrame::setPeriod(ZRKlineType period)
{
    // A period choice always leaves a pending or shown time-share chart.
    setProperty(kPendingDaysProperty, 0);
    exitTimeShare();
    // Compared only after leaving time share, so choosing the period already set still brings the
    // K-line chart back.
    if (period == m_period) {
        syncTopBar();
        return;
    }
    m_period = period;
    m_topBar->setInterval(int(period));
    syncTopBar();
    if (!m_settingsLoading)
        persistChartSettings();
    // Without a code the period is only remembered; subscribe hands m_period and m_adjustType to
    // the controller.
    if (!m_code.isEmpty())
        m_klineController->setPeriod(period);
}

void ZRChartFrame::setAdjustType(ZRAdjustType adjust)
{
    if (adjust == m_adjustType)
        return;
    m_adjustType = adjust;
    m_topBar->setAdjustType(int(adjust));
    if (!m_code.isEmpty())
        m_klineController->setAdjust(adjust);
    if (!m_settingsLoading)
        persistChartSettings();
}

void ZRChartFrame::setHollowCandle(bool hollow)
{
    if (hollow == m_hollowCandle)
        return;
    m_hollowCandle = hollow;
    m_klineLayer->setHollowCandle(hollow);
    if (!m_settingsLoading)
        persistChartSettings();
}

void ZRChartFrame::setNowPriceLineVisible(bool visible)
{
    if (visible == m_nowPriceLineVisible)
        return;
    m_nowPriceLineVisible = visible;
    // The choice is stored in both modes, but this K-line layer stays hidden during time share.
    m_nowPriceLayer->setVisible(visible && !m_timeShareMode);
    m_timeShareLayer->setNowPriceTagsEnabled(m_timeShareMode);
    if (!m_settingsLoading)
        persistChartSettings();
}

void ZRChartFrame::setTradePointVisible(bool visible)
{
    if (visible == m_tradePointVisible)
        return;
    m_tradePointVisible = visible;
    if (!m_settingsLoading)
        persistChartSettings();
}

// ---- indicators and the top bar ----

void ZRChartFrame::setMainIndicators(const QList<EnZRIndicatorType> &indicators)
{
    // The list is compared after zrMainIndicatorList has processed it, so an input that comes out
    // the same causes no redraw and no save.
    const QList<EnZRIndicatorType> kept = zrMainIndicatorList(indicators);
    if (kept == m_mainIndicators)
        return;
    m_mainIndicators = kept;
    m_mainIndicatorLayer->setIndicators(kept);
    syncTopBar();
    if (!m_settingsLoading)
        persistChartSettings();
}

void ZRChartFrame::setSubIndicators(const QList<EnZRIndicatorType> &indicators)
{
    const QList<EnZRIndicatorType> kept = zrSubIndicatorList(indicators);
    if (kept == m_subIndicators)
        return;
    m_subIndicators = kept;
    // Destroys and rebuilds all extra panes, which is why an unchanged list returns before this
    // point.
    rebuildSubPanes();
    syncTopBar();
    if (!m_settingsLoading)
        persistChartSettings();
}

void ZRChartFrame::toggleIndicator(EnZRIndicatorType type, bool enabled)
{
    if (type == EnZRIndicatorType::None)
        return;
    if (m_timeShareMode && type == EnZRIndicatorType::VOL) {
        // Only the minute-volume pane; the K-line list keeps VOL.
        setProperty(kVolumeHiddenProperty, !enabled);
        applyTimeShareLayerVisibility();
        syncTopBar();
        if (!m_settingsLoading)
            persistChartSettings();
        return;
    }
    // Relies on the enum order: everything from MA to SAR belongs on the main pane and the rest
    // goes to sub panes. A new main indicator must be placed inside that span, or it would open a
    // sub pane.
    const bool main = int(type) >= int(EnZRIndicatorType::MA) && int(type) <= int(EnZRIndicatorType::SAR);
    QList<EnZRIndicatorType> list = main ? m_mainIndicators : m_subIndicators;
    // Works on a copy, so the setter below still sees the old list and can tell that something
    // changed. New types go to the end, which puts a new sub pane at the bottom, and a type
    // already present is not added twice.
    if (enabled && !list.contains(type))
        list.append(type);
    else if (!enabled)
        list.removeAll(type);
    if (main)
        setMainIndicators(list);
    else
        setSubIndicators(list);
}

void ZRChartFrame::connectLayerResizeEvents()
{
    // The layers get the new rectangle first, then the range is fitted, and only then are waiting
    // bars shown. std::exchange empties m_pendingBars before setKlineBars runs, since that method
    // may fill it again.
    connect(m_mainView, &ZRChartView::layerRectChanged, this, [this] {
        const QRectF rect = m_mainView->layerRect();
        for (ZRChartLayerBase *layer : {static_cast<ZRChartLayerBase *>(m_klineLayer),
                                        static_cast<ZRChartLayerBase *>(m_mainIndicatorLayer),
                                        static_cast<ZRChartLayerBase *>(m_nowPriceLayer),
                                        static_cast<ZRChartLayerBase *>(m_crossLayer),
                                        static_cast<ZRChartLayerBase *>(m_timeShareLayer)})
            layer->setLayerRect(rect);
        fitVisibleRangeToPlot();
        // Bars that came before the first layout are shown at the first plot.
        if (rect.width() > 0 && rect.height() > 0 && !m_pendingBars.isEmpty())
            setKlineBars(std::exchange(m_pendingBars, {}));
    });
    // The layer serves as receiver, so the connection ends when the layer is destroyed.
    connect(m_subView, &ZRChartView::layerRectChanged, m_subLayer,
            [this] { m_subLayer->setLayerRect(m_subView->layerRect()); });
    connect(m_timeAxisView, &ZRChartView::layerRectChanged, m_timeAxisLayer,
            [this] { m_timeAxisLayer->setLayerRect(m_timeAxisView->layerRect()); });
}

void ZRChartFrame::syncTopBar()
{
    m_topBar->setAdjustType(int(m_adjustType));
    m_topBar->setInterval(int(m_period));
    // A pending time-share choice wins over the current mode, so the bar already shows it while
    // the first bars are on their way. Pending 1 gives one day and 5 gives five days; 0 falls back
    // to the mode really shown.
    const int pending = property(kPendingDaysProperty).toInt();
    int mode = ZRChartTopBar::kKline;
    if (pending > 0)
        mode = pending < 5 ? ZRChartTopBar::kOneDay : ZRChartTopBar::kFiveDays;
    else if (m_timeShareMode)
        mode = m_timeShareDays < 5 ? ZRChartTopBar::kOneDay : ZRChartTopBar::kFiveDays;
    m_topBar->setMode(mode);
    m_topBar->setSection(int(m_timeShareSection));
    m_topBar->setNightSectionAvailable(nightSessionAvailable(m_code));
    m_topBar->setTimeShareVolumeShown(timeShareVolumeShown());
    m_topBar->setIndicators(indicatorInts(m_mainIndicators), indicatorInts(m_subIndicators));
}

void ZRChartFrame::refreshTopBarDataRow()
{
    m_topBar->setDataRow(m_crossLayer->dataRow());
}

// ---- settings file and parameters ----

void ZRChartFrame::loadChartSettingsFromConfig()
{
    const ZRChartViewSettings stored = zrReadChartViewSettings(zrChartSettings());
    if (stored.empty) {
        // No settings yet: no indicators, and the first security opens in one-day time share.
        m_mainIndicators.clear();
        m_subIndicators.clear();
        m_mainIndicatorLayer->setIndicators(m_mainIndicators);
        rebuildSubPanes();
        // Nothing is opened yet: onInitialBars reads this value when the first security's bars
        // arrive.
        setProperty(kPendingDaysProperty, 1);
        syncTopBar();
        return;
    }
    // Each setter saves the whole state. Without this flag the first one would write the settings
    // back while the others still hold their starting values.
    m_settingsLoading = true;
    if (stored.indicatorExpanded)
        m_topBar->setIndicatorsExpanded(*stored.indicatorExpanded);
    if (stored.mainIndicators != m_mainIndicators)
        setMainIndicators(stored.mainIndicators);
    if (stored.subIndicators != m_subIndicators)
        setSubIndicators(stored.subIndicators);
    // setSubIndicators returns early when the list was empty already, so the first sub pane, shown
    // by initChartUI, is hidden through this call.
    if (stored.subIndicators.isEmpty())
        rebuildSubPanes();
    // A setting that is absent from the stored data leaves the member at its starting value; this
    // holds for the optional settings below as well.
    if (stored.hollow)
        setHollowCandle(*stored.hollow);
    if (stored.nowPrice)
        setNowPriceLineVisible(*stored.nowPrice);
    if (stored.tradePoint)
        setTradePointVisible(*stored.tradePoint);
    if (stored.adjust)
        setAdjustType(*stored.adjust);
    // The period resets the pending days, so it comes before them.
    if (stored.klineType)
        setPeriod(*stored.klineType);
    if (stored.timeShareVolume)
        setProperty(kVolumeHiddenProperty, !*stored.timeShareVolume);
    if (stored.timeShareDays > 0) {
        setProperty(kPendingDaysProperty, stored.timeShareDays);
        syncTopBar();
    }
    // Has to be cleared again, or no later change by the user would be saved.
    m_settingsLoading = false;
}

void ZRChartFrame::persistChartSettings() const
{
    // Collects the complete state each time, so it does not matter which setter called. The method
    // is const for the frame, but it does change the shared settings object.
    ZRChartViewSettings state;
    state.mainIndicators = m_mainIndicators;
    state.subIndicators = m_subIndicators;
    state.hollow = m_hollowCandle;
    state.nowPrice = m_nowPriceLineVisible;
    state.tradePoint = m_tradePointVisible;
    state.adjust = m_adjustType;
    state.klineType = m_period;
    state.timeShareVolume = timeShareVolumeShown();
    // A choice still waiting for its first bars counts as time share, so a save in between does
    // not lose it. The shown mode is stored as 1 or 5 days.
    const int pending = property(kPendingDaysProperty).toInt();
    if (pending > 0)
        state.timeShareDays = pending;
    else if (m_timeShareMode)
        state.timeShareDays = m_timeShareDays >= 5 ? 5 : 1;
    state.indicatorExpanded = m_topBar->indicatorsExpanded();
    const QJsonObject chart = zrChartViewSettingsJson(state);
    // Re-entering the same time-share section or mode stores nothing new.
    if (zrChartSettings().value(QStringLiteral("chart")).toObject() == chart)
        return;
    zrChartSettings().insert(QStringLiteral("chart"), chart);
    zrSaveChartSettings();
}

std::shared_ptr<ZRIndicatorParam> ZRChartFrame::loadOrCreateParam(EnZRIndicatorType type)
{
    // The settings are read once per type and then served from the cache. A null result is not
    // cached, so the next call tries again.
    if (const auto found = m_paramCache.find(type); found != m_paramCache.end())
        return found->second;
    bool replaced = false;
    std::shared_ptr<ZRIndicatorParam> param = zrReadIndicatorParam(zrChartSettings(), type, &replaced);
    if (!param)
        return nullptr;
    // Must come before the save, because persistIndicatorParam takes the parameters from the
    // cache.
    m_paramCache[type] = param;
    if (replaced)
        persistIndicatorParam(type);
    return param;
}

std::shared_ptr<const ZRIndicatorParam> ZRChartFrame::indicatorParam(EnZRIndicatorType type)
{
    // Handed out as const, so layers can read the cached object while changes go through
    // setIndicatorParam, which also saves and notifies.
    return loadOrCreateParam(type);
}

void ZRChartFrame::setIndicatorParam(EnZRIndicatorType type, std::shared_ptr<const ZRIndicatorParam> param)
{
    // Parameters of another indicator would be stored under the wrong key.
    if (!param || param->type() != type)
        return;
    // Compared by content through the JSON form, so confirming unchanged values neither writes the
    // settings nor recalculates anything.
    if (const auto found = m_paramCache.find(type);
        found != m_paramCache.end() && found->second->toJson() == param->toJson())
        return;
    // The cache holds its own copy, so later changes to the caller's object do not reach it. It is
    // replaced before the notification, because the layers fetch their parameters through the
    // provider.
    m_paramCache[type] = std::shared_ptr<ZRIndicatorParam>(param->clone());
    persistIndicatorParam(type);
    notifyIndicatorParamChanged(type);
}

void ZRChartFrame::persistIndicatorParam(EnZRIndicatorType type) const
{
    const auto found = m_paramCache.find(type);
    // Nothing cached means nothing to store; the settings are left as they are.
    if (found == m_paramCache.end())
        return;
    zrStoreIndicatorParam(zrChartSettings(), *found->second);
    zrSaveChartSettings();
}

void ZRChartFrame::notifyIndicatorParamChanged(EnZRIndicatorType type)
{
    // Only layers that show this indicator are told; others read the new values from the cache
    // when they need them.
    if (m_mainIndicators.contains(type))
        m_mainIndicatorLayer->onDataChanged();
    for (ZRSubIndicatorLayer *layer : subLayers()) {
        if (layer->indicatorType() == type)
            layer->onIndicatorParamChanged();
    }
}

QList<int> zrChartSplitterSizes(int splitterHeight, bool showSub, const QList<bool> &extraVisible)
{
    // The empty list tells relayoutSplitter to leave the sizes alone and rely on stretch factors.
    if (splitterHeight < kSplitterSizedFrom)
        return {};
    const int h = std::max(splitterHeight - kFrameStripHeight, 40);
    QList<int> sizes;
    if (showSub) {
        const int shown = int(std::count(extraVisible.begin(), extraVisible.end(), true));
        // The main pane takes four shares, the first sub pane one, and each visible extra pane
        // one. Height 624 with one visible and one hidden extra gives 600 / 6 = 100, so the sizes
        // are 400, 100, 100, 0, 24.
        const int unit = std::max(h / (shown + 5), kMinSubUnit);
        sizes << 4 * unit << unit;
        for (const bool visible : extraVisible)
            sizes << (visible ? unit : 0);
    } else {
        // Hidden panes still get an entry of 0, so each size stays matched to its widget and the
        // strip's height remains the last one.
        sizes << h << 0;
        for (qsizetype i = 0; i < extraVisible.size(); ++i)
            sizes << 0;
    }
    sizes << kFrameStripHeight;
    return sizes;
}
