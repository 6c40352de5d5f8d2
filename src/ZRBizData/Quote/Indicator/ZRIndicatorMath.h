#pragma once

// Series primitives shared by the indicator calculations (library-internal).
// Every series has one entry per input value and holds a quiet NaN where it
// has no value. A period below 1 gives an all-NaN series; a period longer
// than the input simply never fills a window, so no period, however large,
// costs more memory than the input itself.

#include "ZRBizData/Quote/Indicator/ZRIndicatorSeries.h"
#include "ZRBizData/Quote/Indicator/ZRQuoteBar.h"

#include <QList>

class ZRIndicatorParam;

QList<double> zrNaNList(qsizetype count);

// The given field of every bar, in order.
QList<double> zrBarValues(const QList<ZRQuoteBar> &bars, double ZRQuoteBar::*field);
QList<double> zrCloses(const QList<ZRQuoteBar> &bars);

// Simple average of the last n values; NaN unless all n are numbers.
QList<double> zrSma(const QList<double> &values, int n);
// Exponential average with alpha 2 / (n + 1), seeded by the first number;
// a NaN input leaves NaN at its place and the average unchanged.
QList<double> zrEma(const QList<double> &values, int n);
// Highest / lowest number of the last n values from index n - 1 on, NaN
// ignored; a window of NaN only gives -inf / +inf.
QList<double> zrHighest(const QList<double> &values, int n);
QList<double> zrLowest(const QList<double> &values, int n);
// Population standard deviation (divisor n) of the last n values from index
// n - 1 on; a window holding a NaN or an infinity gives NaN.
QList<double> zrStdDev(const QList<double> &values, int n);

// Appends one line per period, named prefix followed by the period, holding
// average(values, period).
void zrAppendAverageLines(ZRIndicatorSeries &series, const QList<double> &values,
                          const QList<int> &periods, const char *prefix,
                          QList<double> (*average)(const QList<double> &, int));

// An empty series carrying the parameter's type and name.
ZRIndicatorSeries zrSeriesFor(const ZRIndicatorParam &param);
