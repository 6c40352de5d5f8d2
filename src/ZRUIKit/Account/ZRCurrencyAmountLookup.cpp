/*
 * Finds the member of ZRCurrencyAmounts that belongs to a currency code by scanning a fixed table
 * of member pointers.
 */
#include "ZRUIKit/Account/ZRCurrencyAmountLookup.h"

const std::string &amountForCurrency(const ZRCurrencyAmounts &amounts, const std::string &currency)
{
    // Static because the result is a reference, which a local string would leave dangling. A match
    // refers into amounts itself, so the caller's object must outlive it.
    static const std::string kNoAmount;
    struct Entry
    {
        const char *code;
        const std::string ZRCurrencyAmounts::*amount;
    };
    static constexpr Entry kEntries[] = {
        {"CNH", &ZRCurrencyAmounts::CNH}, {"HKD", &ZRCurrencyAmounts::HKD}, {"USD", &ZRCurrencyAmounts::USD},
        {"EUR", &ZRCurrencyAmounts::EUR}, {"JPY", &ZRCurrencyAmounts::JPY}, {"GBP", &ZRCurrencyAmounts::GBP},
        {"CHF", &ZRCurrencyAmounts::CHF}, {"AUD", &ZRCurrencyAmounts::AUD}, {"CAD", &ZRCurrencyAmounts::CAD},
        {"SGD", &ZRCurrencyAmounts::SGD}, {"AED", &ZRCurrencyAmounts::AED},
    };
    for (const Entry &entry : kEntries) {
        if (currency == entry.code)
            return amounts.*(entry.amount);
    }
    return kNoAmount;
}
