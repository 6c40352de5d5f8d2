#pragma once

// The time-share series of one security as the chart draws it: the minute
// points of one to five trading days, cut into runs of one day and one
// trading period, with the x slots of the chart. A plain value, copied whole.
#include <QList>
#include <QString>

struct ZRTimeSharePoint
{
    qint64 time = 0;        // yyyyMMddHHmm on the day the minute happened
    double price = 0.0;     // scaled by the day's power
    double avgPrice = 0.0;  // scaled
    double volume = 0.0;    // not scaled
    double amount = 0.0;    // scaled
    int slot = -1;          // x slot of the chart; -1 when the minute has none
};

// One run of points of one trading day and one period.
struct ZRTimeShareSection
{
    int period = 0;          // ZRMinutePeriod, or the subscribed US section
    qint64 date = 0;         // trading day, yyyyMMdd
    double preClose = 0.0;   // that day's previous close, scaled
    int first = 0;           // index of its first point
    int last = 0;            // index of its last point (inclusive)
    bool valid = false;      // true once built
};

struct ZRTimeShareData
{
    QString code;
    int days = 1;                          // day count of the subscription, 1 to 5
    QList<ZRTimeSharePoint> points;        // the selected days' points, in order
    QList<ZRTimeShareSection> sections;
    double preClose = 0.0;                 // previous close of the newest selected day
    double basePrice = 0.0;                // previous close of the oldest one, else the first price
    int power = 0;                         // price power of the newest selected day
    int slotCount = 0;                     // 0 when the section has no usable template
    QList<qint64> slotTimes;               // yyyyMMddHHmm per slot; the day alone (yyyyMMdd0000) off hours
    bool crossesMidnight = false;          // US night or 24-hour section
};
