/*
 * Finds the price step of a market and derives rounding, neighbouring prices, order steps and grid
 * checks from it. All of them go through tickGridStepAt, so a change to the bands reaches every
 * one.
 */
#include "platform/Market/ZRTestTickGrid.h"

#include "platform/Market/ZRTestListedSecurities.h"
#include "platform/Market/ZRTestMarketClock.h"

#include <cmath>

namespace {

// The step of the band holding a price (thousandths).
qint64 tickGridStepAt(ZRTestTickGrid::Kind kind, qint64 price)
{
    if (kind == ZRTestTickGrid::Kind::UnitedStates)
        return price >= 1000 ? 10 : 1;
    if (kind == ZRTestTickGrid::Kind::Mainland)
        return 10;
    // A band's upper end belongs to the next band: 500 steps by 10, not 5. Prices below the first
    // band use its step, those past the last band the last step.
    const QList<ZRTestTickGrid::Band> &bands = ZRTestTickGrid::hongKongBands();
    for (const ZRTestTickGrid::Band &band : bands) {
        if (price < band.to)
            return band.step;
    }
    return bands.last().step;
}

} // namespace

const QList<ZRTestTickGrid::Band> &ZRTestTickGrid::hongKongBands()
{
    // Must stay in ascending order, as the lookup takes the first band whose end lies above the
    // price.
    static const QList<Band> bands{{10, 250, 1},           {250, 500, 5},           {500, 10000, 10},
                                   {10000, 20000, 10},     {20000, 50000, 20},      {50000, 100000, 50},
                                   {100000, 200000, 100},  {200000, 500000, 200},   {500000, 1000000, 500},
                                   {1000000, 2000000, 1000}, {2000000, 5000000, 2000}, {5000000, 9995000, 5000}};
    return bands;
}

ZRTestTickGrid::Kind ZRTestTickGrid::kindOf(const QString &market)
{
    if (market == QLatin1String("hk"))
        return Kind::HongKong;
    return market == QLatin1String("us") ? Kind::UnitedStates : Kind::Mainland;
}

// Hong Kong 20.013 is 20013, step 20, 1000.65 steps, so 20020. Zero and negative prices give one
// smallest step.
qint64 ZRTestTickGrid::snap(Kind kind, double price)
{
    const double thousandths = std::max(1.0, price * 1000);
    const qint64 step = tickGridStepAt(kind, qint64(thousandths));
    // Band edges are multiples of every step above them, so rounding stays on the grid.
    return std::max(step, std::llround(thousandths / double(step)) * step);
}

qint64 ZRTestTickGrid::snap(const QString &market, double price)
{
    return snap(kindOf(market), price);
}

qint64 ZRTestTickGrid::stepAbove(const QString &market, qint64 price)
{
    return tickGridStepAt(kindOf(market), price);
}

// Looks just under the price, so a band edge uses the lower band's step: from 20000 in Hong Kong
// down by 10 to 19990, not by 20.
qint64 ZRTestTickGrid::stepBelow(const QString &market, qint64 price)
{
    return tickGridStepAt(kindOf(market), price - 1);
}

qint64 ZRTestTickGrid::orderStep(const QString &market, qint64 tenThousandths)
{
    const Kind kind = kindOf(market);
    if (kind == Kind::UnitedStates && tenThousandths < 10000)
        return 1;
    // The division drops the fourth decimal, which only picks the band: 123400 in New York gives
    // 10 × 10 = 100.
    return tickGridStepAt(kind, tenThousandths / 10) * 10;
}

bool ZRTestTickGrid::isOnGrid(const QString &code, qint64 price)
{
    // Zero would pass the remainder test, hence the explicit check.
    return price > 0 && price % tickGridStepAt(kindOf(ZRTestMarketClock::marketOf(code)), price) == 0;
}

int ZRTestTickGrid::lotSize(const QString &code)
{
    if (const ZRTestListedSecurity *listed = ZRTestListedSecurities::find(code))
        return listed->lot;
    return code.startsWith(QLatin1String("us")) ? 1 : 100;
}
