#pragma once

#include "ZRBizData/Quote/Indicator/ZRIndicatorParam.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorSeries.h"
#include "ZRBizData/Quote/Indicator/ZRQuoteBar.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <QList>

#include <memory>

class ZRIndicatorStepper;

// One indicator's series kept in step with a list of bars that mostly changes
// at its end (a push replacing the newest bar or adding one): the state after
// all bars but the newest is kept, so such a change computes the newest bars
// only, with the same operations, and so the same values, as a computation
// over the whole list. Any other change computes the whole list again.
class ZRBIZDATA_EXPORT ZRIndicatorRun
{
public:
    explicit ZRIndicatorRun(const ZRIndicatorParam &param);
    ~ZRIndicatorRun();
    ZRIndicatorRun(const ZRIndicatorRun &) = delete;
    ZRIndicatorRun &operator=(const ZRIndicatorRun &) = delete;

    // The series over bars, of which the first `unchanged` equal those of the
    // last update (samePrefix tells how many).
    void update(const QList<ZRQuoteBar> &bars, qsizetype unchanged);
    // Without paramText; empty and not valid for a parameter without indicator.
    const ZRIndicatorSeries &series() const { return m_series; }
    // The first bar the last update computed; none before it changed.
    qsizetype firstComputed() const { return m_firstComputed; }
    // The first bar whose values (a NaN equal to a NaN) the last update
    // changed, a new bar counting as changed; 0 when the lines changed in
    // number, -1 when nothing changed.
    qsizetype firstChanged() const { return m_firstChanged; }
    const ZRIndicatorParam &param() const { return *m_param; }
    // Whether param is of the same indicator with the same settings as the run's.
    bool computes(const ZRIndicatorParam &param) const;

    // How many leading bars of a and b are the same, bit for bit.
    static qsizetype samePrefix(const QList<ZRQuoteBar> &a, const QList<ZRQuoteBar> &b);

private:
    void restart(qsizetype count);
    // The first change against the values the series held from bar `from` on.
    qsizetype firstChangeFrom(const ZRIndicatorSeries &before, qsizetype from) const;

    std::unique_ptr<ZRIndicatorParam> m_param;
    // The state after the first m_stableCount bars.
    std::unique_ptr<ZRIndicatorStepper> m_stable;
    qsizetype m_stableCount = 0;
    qsizetype m_count = -1;
    qsizetype m_firstComputed = 0;
    qsizetype m_firstChanged = -1;
    ZRIndicatorSeries m_series;
};
