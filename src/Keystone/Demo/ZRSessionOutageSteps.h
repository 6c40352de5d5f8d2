#pragma once

#include "Keystone/Demo/ZRDemo.h"

class QAbstractItemModel;
class ZRMainWindow;

// The session walk's last step, "outage": the platform goes away and comes
// back while the client runs. The walk cannot stop the platform itself: on
// entering it writes the line kZRSessionOutageRequest to stderr, and whoever
// started the platform (tst_EndToEnd, tools/velmora) kills it, waits and starts
// it again on the same ports and state file. Reached when the quote push
// channel has connected again after the request, the quote page's watch list
// shows changed figures since then (prices flow without a restart) and its
// chart paints more than one candle (the history came back with the channel).
// "restart" runs only when named ("--walk-steps=restart"): the client started
// again over the same data home after the platform was started anew without
// its state, so that the stored session is one the platform does not know.
// Reached when the quote page shows quotes: a watch list with rows, a chart
// with bars and the brief card's price.
KEYSTONEDEMO_EXPORT QList<ZRDemo::State> zrSessionOutageSteps(ZRMainWindow *window);

inline constexpr char kZRSessionOutageRequest[] = "walk: platform outage wanted";

// The display texts of the model's first `rows` rows, row by row: what a
// change of the watch list's figures is compared on.
KEYSTONEDEMO_EXPORT QStringList zrSessionModelTexts(const QAbstractItemModel *model, int rows);
