#pragma once

#include "Keystone/Demo/ZRDemo.h"

class ZRChartFrame;
class ZRMainWindow;

// The session walk's chart steps on the quote page's chart of the security the
// walk opened, each a trader's mouse work on the chart and each reached by
// what the chart shows:
//   "period"   the 5-minute chip of the top bar: 5-minute bars;
//   "older"    the bars dragged right until an older page came in (the bar
//              count grew);
//   "macd"     the indicator chips shown and MACD on (never toggled off: the
//              dark pass runs the steps again): the MACD pane under the bars.
// "restored" runs only when named ("--walk-steps=restored"): the client started
// again over the same data home opens the security with the chart as it was
// left, on 5-minute bars with the MACD pane.
KEYSTONEDEMO_EXPORT QList<ZRDemo::State> zrSessionChartSteps(ZRMainWindow *window, const QString &code);

// The chart shows `code` in K-line mode on 5-minute bars, with bars.
KEYSTONEDEMO_EXPORT bool zrSessionChartOnFiveMinutes(const ZRChartFrame *chart, const QString &code);
// The chart shows a MACD pane at least `minHeight` pixels high.
KEYSTONEDEMO_EXPORT bool zrSessionChartShowsMacd(const ZRChartFrame *chart, int minHeight);
