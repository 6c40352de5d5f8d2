#pragma once

#include "ZRUIKit/TickPanel/ZRQuoteTickRowList.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QMap>
#include <QString>

#include <functional>

// The widest price and the widest volume of a tick grid's rows, kept as the
// rows change: each width is counted as often as a row shows it, so fitting
// the rows of a push measures the rows it adds and drops against the rows
// fitted last, not every row held, and the widest leaving lets the next one
// be the widest.
class ZRUIKIT_EXPORT ZRQuoteTickWidestTexts
{
public:
    using Measure = std::function<int(const QString &)>;

    // The rows now, their texts measured with `measure`: the same function
    // at every fit until reset.
    void fit(const ZRQuoteTickRowList &rows, const Measure &measure);
    // Widths in another font: the next fit measures every row.
    void reset();

    // 0 without rows.
    int price() const;
    int volume() const;

private:
    ZRQuoteTickRowList m_rows; // as fitted last
    QMap<int, qsizetype> m_prices; // width, rows showing a price that wide
    QMap<int, qsizetype> m_volumes;
};
