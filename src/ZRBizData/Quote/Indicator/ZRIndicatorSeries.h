#pragma once

#include "ZRBizData/Quote/Indicator/EnZRIndicatorType.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <QList>
#include <QString>

// Result of one indicator calculation: named lines with one value per input
// bar, a quiet NaN where the indicator has no value.
struct ZRBIZDATA_EXPORT ZRIndicatorSeries
{
    EnZRIndicatorType type = EnZRIndicatorType::None;
    QString name;
    QString paramText;               // filled by ZRIndicatorCalculator::calculate only
    QList<QString> lineNames;        // one per entry of lines
    QList<QList<double>> lines;
    QList<double> histogram;         // MACD bars or VOL volumes; empty otherwise
    bool valid = false;              // computed over a non-empty bar list
};
