#pragma once

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>

#include <string>

// One amount per account currency, as decimal texts ("" when not sent).
struct ZRBIZDATA_EXPORT ZRCurrencyAmounts
{
    std::string CNH;
    std::string HKD;
    std::string USD;
    std::string EUR;
    std::string JPY;
    std::string GBP;
    std::string CHF;
    std::string AUD;
    std::string CAD;
    std::string SGD;
    std::string AED;

    // True while no currency has a text (a "0" counts as one).
    bool isEmpty() const;
};

// Each currency from the key of the same name. Amounts are money: read with
// the decimal rule, so 1234567.5 stays "1234567.5".
ZRBIZDATA_EXPORT ZRCurrencyAmounts zrReadCurrencyAmounts(const QJsonObject &object);
// The same for the object under `key` (all empty when there is none).
inline ZRCurrencyAmounts zrReadCurrencyAmounts(const QJsonObject &object, const char *key)
{
    return zrReadCurrencyAmounts(object.value(QLatin1StringView(key)).toObject());
}
