#pragma once
// Addresses of the market-data API. Every request URL is the API's base URL
// followed by a path and a query; nothing a caller passes may move it to
// another host or smuggle parameters into the query.
#include "ZRBizData/ZRBizDataGlobal.h"
#include <QMap>
#include <QString>
#include <optional>

class ZRBIZDATA_EXPORT ZRQuoteUrl
{
public:
    // "k=v" pieces in ascending key order joined with "&", keys and values
    // percent-encoded (only letters, digits and "-._~" stay as they are).
    static QString joinQuery(const QMap<QString, QString> &query);

    // base + path, then "?" and the query when it has entries. Refused (no
    // value, `error` set) when the path does not start with "/", holds ".."
    // (also percent-encoded), or when the result's scheme, host
    // or port differ from the base's.
    static std::optional<QString> build(const QString &base, const QString &path,
                                        const QMap<QString, QString> &query, QString *error = nullptr);
};
