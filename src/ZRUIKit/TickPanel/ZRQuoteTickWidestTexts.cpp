/*
 * Finds the widest price and volume by counting rows per measured width in two ordered maps, where
 * fit applies just the rows that differ from the last fit and the largest key left is the answer.
 */
#include "ZRUIKit/TickPanel/ZRQuoteTickWidestTexts.h"

namespace {

void countWidth(QMap<int, qsizetype> &widths, int width, qsizetype rows)
{
    auto it = widths.find(width);
    if (it == widths.end())
        it = widths.insert(width, 0);
    *it += rows;
    // A width no row shows any more must leave the map, or lastKey() would still report it.
    if (*it <= 0)
        widths.erase(it);
}

int widestOf(const QMap<int, qsizetype> &widths)
{
    return widths.isEmpty() ? 0 : widths.lastKey();
}

} // namespace

void ZRQuoteTickWidestTexts::fit(const ZRQuoteTickRowList &rows, const Measure &measure)
{
    const auto counter = [&](qsizetype by) {
        return [&, by](const ZRQuoteTickRow &row) {
            countWidth(m_prices, measure(row.priceText), by);
            countWidth(m_volumes, measure(row.volumeText), by);
        };
    };
    rows.compareWith(m_rows, counter(1), counter(-1));
    m_rows = rows;
}

void ZRQuoteTickWidestTexts::reset()
{
    m_rows.clear();
    m_prices.clear();
    m_volumes.clear();
}

int ZRQuoteTickWidestTexts::price() const
{
    return widestOf(m_prices);
}

int ZRQuoteTickWidestTexts::volume() const
{
    return widestOf(m_volumes);
}
