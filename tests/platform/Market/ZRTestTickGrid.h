#pragma once
// The prices each market trades at, in thousandths (power 3): Hong Kong's
// spread-table bands, one cent in New York (a tenth of a cent below one
// dollar) and on the mainland. Trades, quotes and order-book levels of the
// platform all lie on this grid.
#include <QList>
#include <QString>

class ZRTestTickGrid
{
public:
    struct Band
    {
        qint64 from;
        qint64 to;
        qint64 step;
    };
    // Hong Kong's bands (spread code 1), as "/market/v1/quote/spread" answers them.
    static const QList<Band> &hongKongBands();

    // A market's grid ("hk", "us", anything else the mainland's), for the hot paths.
    enum class Kind {
        HongKong,
        UnitedStates,
        Mainland,
    };
    static Kind kindOf(const QString &market);
    static qint64 snap(Kind kind, double price);

    // The grid price nearest to a price in currency units; never below the smallest step.
    static qint64 snap(const QString &market, double price);
    // From a grid price to the next one up, and to the next one down.
    static qint64 stepAbove(const QString &market, qint64 price);
    static qint64 stepBelow(const QString &market, qint64 price);
};
