#pragma once

#include "ZRBizData/Quote/Indicator/EnZRIndicatorType.h"
#include "ZRBizData/Quote/Indicator/ZRQuoteBar.h"
#include "ZRBizData/Quote/ZRKlineDefines.h"
#include "ZRStdUI/StdUI/Menu/ZRMenuPopup.h"
#include "ZRUIKit/Chart/ExtraSubPane.h"
#include "ZRUIKit/Chart/SavedKlineView.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <map>
#include <memory>

class QSplitter;
class QTimer;
class ZRAxis;
class ZRChartIndicatorPopup;
class ZRChartDataController;
class ZRChartKLineLayer;
class ZRChartTopBar;
class ZRChartUIController;
class ZRChartView;
class ZRCrossLineLayer;
class ZRIndicatorParam;
class ZRMainIndicatorLayer;
class ZRMessageBody;
class ZRMinuteDataController;
class ZRNowPriceLineLayer;
class ZRSubIndicatorLayer;
class ZRTimeAxisLayer;
class ZRTimeShareLayer;
struct ZRTimeShareData;

// The chart of one security as a page embeds it: the top bar over a splitter
// of the main pane, one pane per sub indicator and the time-axis strip, all on
// one horizontal axis. It follows the security's K-line series, shows bars
// that arrive before its first layout once it has a plot, keeps the user's
// place when bars arrive at either end, loads older bars while the view nears
// the oldest one, and keeps its view settings and indicator parameters in the
// chart settings file (written only on a real change). It also shows the
// one- or five-day time-share chart, for US codes one trading section picked
// from the quote status until the user picks one; the cross line follows the
// mouse through every pane; a right click offers trading and the price
// adjustment; the top bar's settings icon opens the indicator panel. The
// embedding page calls only subscribe and unsubscribe and handles
// tradeRequested. Main thread only.
class ZRUIKIT_EXPORT ZRChartFrame : public QWidget
{
    Q_OBJECT
public:
    explicit ZRChartFrame(QWidget *parent = nullptr);
    ~ZRChartFrame() override;

    QSize sizeHint() const override;

    // An empty code and the code already followed change nothing.
    void subscribe(const QString &code);
    void unsubscribe();
    QString currentCode() const { return m_code; }

    // Shows the series at the newest bars; held until the main pane has a plot.
    void setKlineBars(const QList<ZRQuoteBar> &bars);
    void resetView();
    int barCount() const;
    // What the chart pictures: the minutes of its time share, or the candles
    // in view; 0 while it shows nothing, whatever bars it holds.
    int shownBarCount() const;

    void setPeriod(ZRKlineType period);
    ZRKlineType period() const { return m_period; }
    void setAdjustType(ZRAdjustType adjust);
    ZRAdjustType adjustType() const { return m_adjustType; }
    void setHollowCandle(bool hollow);
    bool hollowCandle() const { return m_hollowCandle; }
    void setNowPriceLineVisible(bool visible);
    bool nowPriceLineVisible() const { return m_nowPriceLineVisible; }
    void setTradePointVisible(bool visible);
    bool tradePointVisible() const { return m_tradePointVisible; }
    bool inTimeShareMode() const { return m_timeShareMode; }

    // One day (below 2) to five days (above 5); five days show the day session.
    void enterTimeShare(int days);
    // The one-day chart of a section; codes other than US ones show the day session.
    void enterTimeShareSection(ZRMinutePeriod section);
    // Back to the K-line view as it was left.
    void exitTimeShare();
    int timeShareDays() const { return m_timeShareDays; }
    ZRMinutePeriod timeShareSection() const { return m_timeShareSection; }
    ZRMinuteDataController *minuteController() const { return m_minuteController; }
    ZRTimeShareLayer *timeShareLayer() const { return m_timeShareLayer; }
    ZRTimeAxisLayer *timeAxisLayer() const { return m_timeAxisLayer; }
    ZRChartIndicatorPopup *indicatorPopup() const;
    // The context menu's items for the code and mode now shown; empty: no menu.
    QList<ZRMenuPopup::Item> contextMenuItems() const;

    // MA, EMA, BOLL, SAR only, each once, in order.
    void setMainIndicators(const QList<EnZRIndicatorType> &indicators);
    const QList<EnZRIndicatorType> &mainIndicators() const { return m_mainIndicators; }
    // VOL to CR only, each once, in order: one pane per entry.
    void setSubIndicators(const QList<EnZRIndicatorType> &indicators);
    const QList<EnZRIndicatorType> &subIndicators() const { return m_subIndicators; }

    // The frame's parameters of the indicator; null for a type without any.
    std::shared_ptr<const ZRIndicatorParam> indicatorParam(EnZRIndicatorType type);
    // Equal parameters change nothing; new ones are stored, written and
    // recomputed by the layers showing the indicator.
    void setIndicatorParam(EnZRIndicatorType type, std::shared_ptr<const ZRIndicatorParam> param);

    // The parts, for the embedding page's tests and the demo.
    ZRChartTopBar *topBar() const { return m_topBar; }
    QSplitter *splitter() const { return m_splitter; }
    ZRChartView *mainView() const { return m_mainView; }
    ZRChartView *timeAxisView() const { return m_timeAxisView; }
    ZRAxis *timeAxis() const { return m_timeAxis; }
    ZRChartUIController *uiController() const { return m_uiController; }
    ZRChartKLineLayer *klineLayer() const { return m_klineLayer; }
    ZRMainIndicatorLayer *mainIndicatorLayer() const { return m_mainIndicatorLayer; }
    ZRCrossLineLayer *crossLayer() const { return m_crossLayer; }
    // The sub panes' views and layers in splitter order, the first pane first.
    QList<ZRChartView *> subViews() const;
    QList<ZRSubIndicatorLayer *> subLayers() const;

Q_SIGNALS:
    void tradeRequested(const QString &code);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Assembly and layout.
    void initChartUI();
    void createToolbar();
    void createMainChartLayers();
    void createSubAndAxisChartLayers();
    ZRSubIndicatorLayer *createExtraSubPane(EnZRIndicatorType type);
    void destroyExtraSubPanes();
    void rebuildSubPanes();
    void relayoutSplitter();
    bool isViewLaidOut() const;
    void repaintAllViews();
    void wireZoomDragEvents(ZRChartView *view);
    bool timeShareVolumeShown() const;

    // K-line flow and view state.
    void applyPriceMarket();
    void dispatchBars(const QList<ZRQuoteBar> &bars);
    void onInitialBars(const QList<ZRQuoteBar> &bars, int power);
    void onUpdatedBars(const QList<ZRQuoteBar> &bars, int headShift);
    void onBarsCleared();
    void maybeRequestOlder();
    // The K-line view kept while the time-share chart is shown, and brought back.
    void saveKlineView();
    void restoreKlineView();
    void fitVisibleRangeToPlot();
    void refreshShareCount();
    bool volumeAsAmountSymbol() const;
    void syncSubVolumeCaliber();
    // The sub panes follow a new horizontal range, then their values.
    void followSubPanes();
    // Each sub pane's value axis fits its visible values.
    void refreshSubYRange();

    // Time share and its sections.
    void applyTimeShareLayerVisibility();
    // The layers that follow the minutes drop them: no slot times, no points.
    void clearTimeShareSeries();
    void onTimeShareData(const ZRTimeShareData &data);
    // The series' slots (or points) from the plot's left edge to its right one.
    void fitTimeShareRange(const ZRTimeShareData &data);
    static QList<qint64> collectTimeShareTs(const ZRTimeShareData &data);
    void applyAutoTimeShareSection();
    void startAutoTimeShareSectionRecheck();
    void tickAutoTimeShareSectionRecheck();
    void onTimeShareModeRequested(int mode);
    void onTimeShareSectionRequested(ZRMinutePeriod section);
    void onQuotePushForSection(const std::shared_ptr<ZRMessageBody> &body);

    // Indicators, context menu, cross line and the top bar.
    void toggleIndicator(EnZRIndicatorType type, bool enabled);
    void openIndicatorPopup();
    void showChartContextMenu(const QPoint &globalPos);
    void chooseContextMenuItem(const QString &code, const QVariant &value);
    void connectContextMenuEvents(ZRChartView *view);
    void connectCrossEvents(ZRChartView *view);
    void moveCrossFrom(ZRChartView *view, const QPointF &scenePos);
    void clearCrossAllViews();
    double snapCrossXToBar(double x) const;
    void connectLayerResizeEvents();
    void syncTopBar();
    void refreshTopBarDataRow();

    // Settings file and parameters.
    void loadChartSettingsFromConfig();
    void persistChartSettings() const;
    std::shared_ptr<ZRIndicatorParam> loadOrCreateParam(EnZRIndicatorType type);
    void notifyIndicatorParamChanged(EnZRIndicatorType type);
    void persistIndicatorParam(EnZRIndicatorType type) const;

    QSplitter *m_splitter = nullptr;
    ZRChartTopBar *m_topBar = nullptr;
    ZRChartDataController *m_klineController = nullptr;
    ZRMinuteDataController *m_minuteController = nullptr;
    // Single shot: the section re-checks after a subscription.
    QTimer *m_sectionRecheckTimer = nullptr;
    int m_sectionRechecksLeft = 0;
    QPointer<ZRChartIndicatorPopup> m_indicatorPopup;
    ZRChartView *m_mainView = nullptr;
    ZRChartView *m_timeAxisView = nullptr;
    ZRChartView *m_subView = nullptr;
    QList<ExtraSubPane> m_extraSubPanes;
    ZRChartUIController *m_uiController = nullptr;
    ZRChartKLineLayer *m_klineLayer = nullptr;
    ZRTimeShareLayer *m_timeShareLayer = nullptr;
    ZRMainIndicatorLayer *m_mainIndicatorLayer = nullptr;
    ZRNowPriceLineLayer *m_nowPriceLayer = nullptr;
    ZRCrossLineLayer *m_crossLayer = nullptr;
    ZRSubIndicatorLayer *m_subLayer = nullptr;
    ZRTimeAxisLayer *m_timeAxisLayer = nullptr;
    ZRAxis *m_timeAxis = nullptr;
    ZRAxis *m_mainValueAxis = nullptr;
    ZRAxis *m_stripValueAxis = nullptr;
    ZRAxis *m_subValueAxis = nullptr;
    QString m_code;
    int m_lastBarCount = 0;
    QList<ZRQuoteBar> m_lastBars;
    SavedKlineView m_savedView;
    ZRKlineType m_period = ZRKlineType::Day;
    bool m_timeShareMode = false;
    int m_timeShareDays = 1;
    ZRMinutePeriod m_timeShareSection = ZRMinutePeriod::Intraday;
    QList<ZRQuoteBar> m_pendingBars;
    QList<EnZRIndicatorType> m_mainIndicators;
    QList<EnZRIndicatorType> m_subIndicators;
    std::map<EnZRIndicatorType, std::shared_ptr<ZRIndicatorParam>> m_paramCache;
    bool m_settingsLoading = false;
    bool m_initialLayoutDone = false;
    bool m_tradePointVisible = true;
    bool m_nowPriceLineVisible = true;
    bool m_hollowCandle = false;
    ZRAdjustType m_adjustType = ZRAdjustType::Forward;
};
