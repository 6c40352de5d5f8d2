/*
 * Inserts the newer members into a copy of the older object: {a:1, b:2} under {b:3} gives {a:1,
 * b:3}.
 */
#include "ZRBizData/Quote/Model/ZRMergeQuoteFields.h"

QJsonObject zrMergeQuoteFields(const QJsonObject &older, const QJsonObject &newer)
{
    if (older.isEmpty())
        return newer;
    if (newer.isEmpty())
        return older;
    QJsonObject merged = older;
    for (auto it = newer.constBegin(); it != newer.constEnd(); ++it)
        merged.insert(it.key(), it.value());
    return merged;
}
