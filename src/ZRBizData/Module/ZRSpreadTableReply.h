#pragma once

#include "ZRBizData/Order/ZRSpreadRange.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonValue>

#include <cstdint>
#include <string>
#include <vector>

// The server's tick-size tables ("/market/v1/quote/spread"): the reply's
// "result" is {"data": {"<code>": [{"from", "to", "value"}, ...]}, "version"},
// numbers in thousandths of a price unit. Reading keeps codes of 1 and up
// with at least one range, in the order of the object; it checks nothing
// else (ZRPriceSpread validates a table when it is installed).
struct ZRBIZDATA_EXPORT ZRSpreadTableReply
{
    struct Table
    {
        int32_t code = 0;
        std::vector<ZRSpreadRange> ranges; // decimal texts, in the order sent
    };

    std::vector<Table> tables;
    int64_t version = -1; // -1 when missing
    bool empty = true;    // "data" missing or without members

    static ZRSpreadTableReply read(const QJsonValue &result);

    // Installs every table, logs what was taken, refused and how each differs
    // from the built-in table. `path` names the request in the log lines.
    struct Totals
    {
        int codes = 0;
        int ranges = 0;
    };
    Totals inject(const std::string &path) const;
};
