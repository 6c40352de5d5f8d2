#pragma once
// The prices each market trades at, in thousandths (power 3): Hong Kong's
// spread-table bands (10-20 by 0.01, 20-50 by 0.02, ...), one cent in New
// York and on the mainland, and the board lot each security trades in.
// Below one dollar New York steps by a hundredth of a cent: an order's
// price may carry four decimals there (orderStep); the generated trades,
// quotes and book levels, held in thousandths, step by the tenth of a cent
// they can hold, which lies on that grid. Trades, quotes, order-book
// levels, fills and orders of the platform all lie on this grid.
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

    // The step a limit price in ten-thousandths keeps at that price, in
    // ten-thousandths: a hundredth of a cent for New York below one dollar,
    // else the grid's step.
    static qint64 orderStep(const QString &market, qint64 tenThousandths);

    // Whether a positive price (thousandths) lies on the grid of a code's market ("hk00700").
    static bool isOnGrid(const QString &code, qint64 price);
    // The shares of one board lot of a code: its listing's lot (0 for an
    // index, which does not trade), else its market's usual one (Hong Kong
    // and the mainland 100, New York 1).
    static int lotSize(const QString &code);
};
