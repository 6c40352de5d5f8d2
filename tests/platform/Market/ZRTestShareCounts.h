#pragma once
// The shares outstanding of the securities a trader knows (the named ones
// of ZRTestPriceWalk's reference levels), near their real counts: of the
// listing the quote is of where a company lists more than one class or
// market (hk02318 its H shares, sh601318 its A shares, usGOOGL its class A,
// an ADR in its depositary shares); a fund's units. So their market values
// stand near the ones a trader knows.
#include <QString>

#include <optional>

class ZRTestShareCounts
{
public:
    // None for a code without a count of its own (a generated one, an index).
    static std::optional<qint64> of(const QString &code);
};
