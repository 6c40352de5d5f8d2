#pragma once

// The identity of one K-line series: security code, period and adjustment.
// Ordered by code (UTF-16 code units), then period, then adjustment.
#include "ZRBizData/Quote/ZRKlineDefines.h"

#include <QHash>
#include <QString>

#include <tuple>

struct ZRKlineKey
{
    QString code;
    ZRKlineType ktype = ZRKlineType::Day;
    ZRAdjustType adjust = ZRAdjustType::None;

    friend bool operator==(const ZRKlineKey &a, const ZRKlineKey &b)
    {
        return a.code == b.code && a.ktype == b.ktype && a.adjust == b.adjust;
    }
    friend bool operator!=(const ZRKlineKey &a, const ZRKlineKey &b) { return !(a == b); }
    friend bool operator<(const ZRKlineKey &a, const ZRKlineKey &b)
    {
        return std::tuple(a.code, qint32(a.ktype), qint32(a.adjust))
            < std::tuple(b.code, qint32(b.ktype), qint32(b.adjust));
    }
};

inline size_t qHash(const ZRKlineKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.code, qint32(key.ktype), qint32(key.adjust));
}
