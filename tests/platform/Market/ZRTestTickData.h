#pragma once

// Generated trade ticks and trade statistics of the test platform: pages by
// session ("ts": intraday, pre, post, nt), the pushed tick of a round, and
// the volume traded at each price. Pure functions of their arguments.
#include <QJsonObject>
#include <QString>

namespace ZRTestTickData {

// 0 intraday, 1 pre, 2 post, 3 nt; "" and anything else read as intraday.
int periodOfTs(const QString &ts);
// Ticks a code has in a session: a few thousand, fewer than one page for sz000001.
int tickCount(const QString &code, int period);
// The HHMMSSmmm time of the tick with this id, inside its session.
qint64 tickTime(const QString &code, int period, qint64 id);
// Ticks older than `beforeId` (-1: the newest), newest first, at most `count`.
QJsonObject page(const QString &code, const QString &ts, qint64 beforeId, int count, qint64 basePrice, int power);
// The tick pushed in round `step`: its id above every page id, its time later.
QJsonObject pushedTick(const QString &code, int period, qint64 step, qint64 price);
// "items" with "power", "pClose" and a "list" of prices with buy, sell,
// neutral, vol and rate (hundredths of a percent), highest price first; a
// few hundred prices for hk00700, two rows at one price and a row of zeros.
QJsonObject tradestats(const QString &code, qint64 basePrice, int power);

} // namespace ZRTestTickData
