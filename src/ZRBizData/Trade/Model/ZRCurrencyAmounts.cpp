#include "ZRBizData/Trade/Model/ZRCurrencyAmounts.h"

#include "ZRBizData/Trade/Model/ZRTradeJsonReader.h"

bool ZRCurrencyAmounts::isEmpty() const
{
    for (const std::string *amount : {&CNH, &HKD, &USD, &EUR, &JPY, &GBP, &CHF, &AUD, &CAD, &SGD, &AED})
        if (!amount->empty())
            return false;
    return true;
}

ZRCurrencyAmounts zrReadCurrencyAmounts(const QJsonObject &object)
{
    ZRCurrencyAmounts a;
    const auto read = [&object](const char *key) { return zrUtf8(zrJsonDecimalText(object, key)); };
    a.CNH = read("CNH");
    a.HKD = read("HKD");
    a.USD = read("USD");
    a.EUR = read("EUR");
    a.JPY = read("JPY");
    a.GBP = read("GBP");
    a.CHF = read("CHF");
    a.AUD = read("AUD");
    a.CAD = read("CAD");
    a.SGD = read("SGD");
    a.AED = read("AED");
    return a;
}
