// ZRChartFrame: the time-share chart, its sections and the automatic choice
// of the section from the quote status.
#include "ZRUIKit/Chart/ZRChartFrame.h"

#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Message/ZRMessageBody.h"
#include "ZRUIKit/Chart/ZRAxis.h"
#include "ZRUIKit/Chart/ZRChartFrameProperties.h"
#include "ZRUIKit/Chart/ZRChartKLineLayer.h"
#include "ZRUIKit/Quote/ZRQuoteBriefHelpers.h"
#include "ZRUIKit/Chart/ZRChartSession.h"
#include "ZRUIKit/Chart/ZRChartTopBar.h"
#include "ZRUIKit/Chart/ZRChartUIController.h"
#include "ZRUIKit/Chart/ZRChartView.h"
#include "ZRUIKit/Chart/ZRCrossLineLayer.h"
#include "ZRUIKit/Chart/ZRMainIndicatorLayer.h"
#include "ZRUIKit/Chart/ZRMinuteDataController.h"
#include "ZRUIKit/Chart/ZRNowPriceLineLayer.h"
#include "ZRUIKit/Chart/ZRSubIndicatorLayer.h"
#include "ZRUIKit/Chart/ZRTimeAxisLayer.h"
#include "ZRUIKit/Chart/ZRTimeShareLayer.h"

#include <QTimer>

#include <algorithm>

namespace {

// The first section check after a subscription, the pause between checks and their number.
constexpr int kFirstRecheckMs = 1200;
constexpr int kRecheckMs = 2000;
// Checks run 1.2 s after the subscription and then every 2 s, the eighth at 15.2 s. One more tick
// at 17.2 s finds the count at zero and only ends the wait.
constexpr int kRecheckCount = 8;

bool isUsSectionCode(const QString &code)
{
    return code.startsWith(QLatin1StringView("us"));
}

} // namespace

// The day count is brought into 1 to 5: 0 gives 1, 3 stays 3, 9 gives 5. Without a code nothing
// changes, not even a pending request.
void ZRChartFrame::enterTimeShare(int days)
{
    ZRLOG_INFO(Quote, "[tshare] enterTimeShare day={} code={}", days, m_code);
    if (m_code.isEmpty())
        return;
    setProperty(zrchartframe::kPendingDaysProperty, 0);
    // Saved only when coming from the K-line chart. Saving again inside time share would replace
    // the kept K-line view with the time-share range.
    if (!m_timeShareMode)
        saveKlineView();
    m_timeShareMode = true;
    m_timeShareDays = days < 2 ? 1 : std::min(days, 5);
    const ZRMinutePeriod section = m_timeShareDays < 5 ? currentSessionPeriod(m_code) : ZRMinutePeriod::Intraday;
    // The mode flag and the layers are switched before the subscription, because onTimeShareData
    // drops minutes that arrive outside time-share mode.
    applyTimeShareLayerVisibility();
    m_minuteController->subscribe(m_code, int(section), m_timeShareDays);
}

void ZRChartFrame::enterTimeShareSection(ZRMinutePeriod section)
{
    ZRLOG_INFO(Quote, "[tshare] enterTimeShareSection ts={} code={}", int(section), m_code);
    if (m_code.isEmpty())
        return;
    applyPriceMarket();
    setProperty(zrchartframe::kPendingDaysProperty, 0);
    const ZRMinutePeriod s = isUsSectionCode(m_code) ? section : ZRMinutePeriod::Intraday;
    // Within time share only the section and the top bar change; the layers are already set up and
    // the K-line view is already saved.
    if (m_timeShareMode) {
        m_timeShareSection = s;
        syncTopBar();
    } else {
        saveKlineView();
        m_timeShareMode = true;
        m_timeShareDays = 1;
        m_timeShareSection = s;
        applyTimeShareLayerVisibility();
    }
    // While the settings are being loaded, a write would put half-loaded values back into the
    // file.
    if (!m_settingsLoading)
        persistChartSettings();
    m_minuteController->subscribe(m_code, int(s), 1);
}

void ZRChartFrame::exitTimeShare()
{
    ZRLOG_INFO(Quote, "[tshare] exitTimeShare code={}", m_code);
    if (!m_timeShareMode)
        return;
    // The flag goes first: applyTimeShareLayerVisibility reads it, and minutes still arriving are
    // dropped by onTimeShareData. The saved view is restored after the layers and the splitter
    // have changed back, and the sub panes are fitted last, to the restored range.
    m_timeShareMode = false;
    m_minuteController->unsubscribe();
    applyTimeShareLayerVisibility();
    restoreKlineView();
    refreshSubYRange();
    syncTopBar();
    if (!m_settingsLoading)
        persistChartSettings();
}

// Brings layers and panes in line with m_timeShareMode, in both directions, so callers set the
// flag first. The main value axis is rescaled after the visibility has changed.
void ZRChartFrame::applyTimeShareLayerVisibility()
{
    const bool ts = m_timeShareMode;
    syncTopBar();
    m_klineLayer->setVisible(!ts);
    m_mainIndicatorLayer->setVisible(!ts);
    m_nowPriceLayer->setVisible(!ts && m_nowPriceLineVisible);
    m_timeShareLayer->setNowPriceTagsEnabled(ts);
    m_crossLayer->setVisible(true);
    m_timeShareLayer->setVisible(ts);
    // Back to K-line behaviour: no slot times, no minutes.
    if (!ts)
        clearTimeShareSeries();
    // The first sub pane serves both modes: volume in time share, the first sub indicator
    // otherwise. The extra panes belong to the K-line chart only.
    m_subView->setVisible(ts ? timeShareVolumeShown() : !m_subIndicators.isEmpty());
    for (const ExtraSubPane &pane : std::as_const(m_extraSubPanes))
        pane.view->setVisible(!ts);
    m_mainView->viewport()->update();
    m_uiController->autoscaleY(m_mainValueAxis);
    relayoutSplitter();
}

void ZRChartFrame::clearTimeShareSeries()
{
    m_timeAxisLayer->setSlotTimes({}, false);
    const ZRTimeShareData none;
    m_crossLayer->setTimeShareData(none);
    m_nowPriceLayer->setTimeShareData(none);
    m_subLayer->setTimeShareData(none);
}

void ZRChartFrame::onTimeShareData(const ZRTimeShareData &data)
{
    if (!m_timeShareMode || !m_timeShareLayer)
        return;
    ZRLOG_INFO(Quote, "[tshare] onTimeShareData mode={} pts={} secs={} slots={} day={} code={}", m_timeShareMode,
               data.points.size(), data.sections.size(), data.slotCount,
               data.sections.isEmpty() ? 0 : data.sections.constFirst().date, data.code);
    const QRectF strip = m_timeAxisView->layerRect();
    ZRLOG_INFO(Quote, "[tshare] timeAxis view rect={}x{}", strip.width(), strip.height());
    m_timeShareLayer->setTimeShareData(data);
    // The volume caliber is settled before the sub layer receives the minutes it applies to.
    syncSubVolumeCaliber();
    m_subLayer->setTimeShareData(data);
    m_crossLayer->setTimeShareData(data);
    // An empty series has already emptied the layers; the horizontal range and the time labels
    // stay as they were, as there is nothing to fit them to.
    if (data.points.isEmpty()) {
        refreshSubYRange();
        return;
    }
    // The horizontal range comes first, since the value axes of the sub panes fit the values
    // visible in it.
    fitTimeShareRange(data);
    refreshSubYRange();
    m_timeAxisLayer->setHourly(data.crossesMidnight);
    if (data.slotCount > 0)
        m_timeAxisLayer->setSlotTimes(data.slotTimes, true);
    else
        m_timeAxisLayer->setSlotTimes(collectTimeShareTs(data), false);
    m_uiController->autoscaleY(m_mainValueAxis);
}

void ZRChartFrame::fitTimeShareRange(const ZRTimeShareData &data)
{
    // Slots span the plot; free points stand at most 8 px apart.
    const int points = int(data.points.size());
    // The window runs from index 0 to the last one: 241 slots give 0 to 240. One point or none
    // would give an empty or reversed window, so the end is then 1.
    const int k = data.slotCount > 0 ? data.slotCount : points;
    const double w = m_timeAxis->rect().width();
    // Before the first layout the width is 0 and no bar width can be derived from it, so the
    // present one is kept.
    m_timeAxis->setWindow(w > 0 ? timeShareBarWidth(w, data.slotCount, points) : m_timeAxis->barWidth(),
                          {0, k < 3 ? 1.0 : double(k - 1)});
}

QList<qint64> ZRChartFrame::collectTimeShareTs(const ZRTimeShareData &data)
{
    QList<qint64> times;
    times.reserve(data.points.size());
    for (const ZRTimeSharePoint &point : data.points)
        times.append(point.time);
    return times;
}

void ZRChartFrame::onTimeShareModeRequested(int mode)
{
    if (m_code.isEmpty())
        return;
    if (mode == ZRChartTopBar::kFiveDays) {
        m_timeShareDays = 5;
        enterTimeShare(5);
        return;
    }
    // Set here because enterTimeShareSection leaves the day count alone when time share is already
    // on; coming from five days it would stay 5.
    m_timeShareDays = 1;
    enterTimeShareSection(currentSessionPeriod(m_code));
}

void ZRChartFrame::onTimeShareSectionRequested(ZRMinutePeriod section)
{
    if (m_code.isEmpty())
        return;
    m_timeShareDays = 1;
    // Records the choice as the user's, after which applyAutoTimeShareSection no longer follows
    // the quote's session.
    chooseManualTimeShareSection(section);
    enterTimeShareSection(section);
}

void ZRChartFrame::applyAutoTimeShareSection()
{
    if (m_timeShareDays > 4 || !isUsSectionCode(m_code))
        return;
    ZRMinutePeriod s = m_timeShareSection;
    if (!manualTimeShareSectionChosen()) {
        // Session 0 means the quote has not told yet; the present section is then kept.
        if (const int session = timeShareSessionOfCode(m_code); session != 0)
            s = timeShareSectionOfSession(session);
    }
    // This also applies to a section the user picked: night falls back to the day session for a
    // code without a night session.
    if (s == ZRMinutePeriod::Night && !nightSessionAvailable(m_code))
        s = ZRMinutePeriod::Intraday;
    if (s == m_timeShareSection)
        return;
    ZRLOG_INFO(Quote, "[tshare] recheck section {} -> {} mode={} code={}", int(m_timeShareSection), int(s),
               m_timeShareMode, m_code);
    // In K-line mode only the stored section and the top bar change; minutes are loaded when time
    // share is entered.
    m_timeShareSection = s;
    m_topBar->setSection(int(s));
    if (m_timeShareMode)
        enterTimeShareSection(s);
}

void ZRChartFrame::startAutoTimeShareSectionRecheck()
{
    setProperty(zrchartframe::kAwaitQuoteProperty, true);
    // A new subscription restarts the count; the timer dies with the frame.
    m_sectionRechecksLeft = kRecheckCount;
    m_sectionRecheckTimer->start(kFirstRecheckMs);
}

void ZRChartFrame::tickAutoTimeShareSectionRecheck()
{
    if (m_sectionRechecksLeft <= 0) {
        setProperty(zrchartframe::kAwaitQuoteProperty, false);
        return;
    }
    --m_sectionRechecksLeft;
    applyAutoTimeShareSection();
    // Tested after the section has been applied, so a session that has just become known is used
    // before the checks stop.
    if (quoteSessionKnown(m_code)) {
        setProperty(zrchartframe::kAwaitQuoteProperty, false);
        return;
    }
    m_sectionRecheckTimer->start(kRecheckMs);
}

void ZRChartFrame::onQuotePushForSection(const std::shared_ptr<ZRMessageBody> &body)
{
    if (!property(zrchartframe::kAwaitQuoteProperty).toBool() || m_code.isEmpty() || !body || !body->has_exdata())
        return;
    const std::string &bytes = body->exdata();
    // Wraps the bytes without copying them, so exdata must not outlive body; it is used only
    // within this call.
    const QByteArray exdata = QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size()));
    if (!pushEventMatches(exdata, m_code, quoteTopicsForCode(m_code)))
        return;
    applyAutoTimeShareSection();
    // The push has answered what the timer was waiting for, so both ways of checking end together.
    if (quoteSessionKnown(m_code)) {
        setProperty(zrchartframe::kAwaitQuoteProperty, false);
        m_sectionRecheckTimer->stop();
    }
}
