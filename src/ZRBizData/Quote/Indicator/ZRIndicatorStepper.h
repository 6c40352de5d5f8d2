#pragma once

// One indicator computed bar after bar (library-internal). step(i) reads bars
// 0..i and the values the series holds before i, and writes bar i's values;
// a copy of a stepper is its state after the same bars, so that the newest
// bar can be computed again from the state before it. A stepper that needs
// values of its own from earlier bars keeps them where its copies share them:
// a copy only ever writes at bars its original has not reached.

#include "ZRBizData/Quote/Indicator/ZRIndicatorSeries.h"
#include "ZRBizData/Quote/Indicator/ZRQuoteBar.h"

#include <QList>

#include <memory>

class ZRIndicatorParam;

class ZRIndicatorStepper
{
public:
    virtual ~ZRIndicatorStepper() = default;

    virtual std::unique_ptr<ZRIndicatorStepper> clone() const = 0;
    // The names and (empty) lines of the series over count bars.
    virtual void begin(ZRIndicatorSeries &series, qsizetype count) const = 0;
    // Bar i's values, written at i of the lines (sized for the bars, NaN
    // where not written): every value that bar i's data can decide, NaN too,
    // as the bar may have been stepped before with other data.
    virtual void step(const QList<ZRQuoteBar> &bars, qsizetype i, ZRIndicatorSeries &series) = 0;
    // Whether the series over count bars is valid.
    virtual bool valid(qsizetype count) const { return count > 0; }
    // Whether the series has a histogram.
    virtual bool hasHistogram() const { return false; }
};

template<typename T>
class ZRIndicatorStepperOf : public ZRIndicatorStepper
{
public:
    std::unique_ptr<ZRIndicatorStepper> clone() const override
    {
        return std::make_unique<T>(static_cast<const T &>(*this));
    }
};

// The stepper of the indicator that param's type names; null for none.
std::unique_ptr<ZRIndicatorStepper> zrStepperFor(const ZRIndicatorParam &param);
// The series of param's indicator over bars, without paramText.
ZRIndicatorSeries zrSeriesOver(const QList<ZRQuoteBar> &bars, const ZRIndicatorParam &param);
