#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QString>
#include <QtGlobal>

#include <string>

// The number and date texts every trade list shares. Amounts, prices and
// quantities arrive as decimal texts and are worked on their digits: cut,
// never rounded, grouped by thousands, whatever the process locale. A text
// that does not read as a decimal gives "--" (toDouble: 0 with ok false).
// Stateless; any thread.
namespace ZRTradeListSupport {

// Blanks, tabs, line breaks and commas are dropped wherever they stand; then
// one optional sign, digits, at most one point, digits, at least one digit in
// all. The integer digits keep their leading zeros ("0" when there are none).
ZRUIKIT_EXPORT bool parseDecimal(const std::string &value, bool &negative, std::string &integerDigits,
                                 std::string &fractionDigits);

// `decimals` digits after the point, cut, never rounded; "-" only before a
// value that is not zero once cut, "+" before a positive one with showPlus.
// Below 0 decimals: ZRBizUtils::formatAmount with "--" as fallback.
ZRUIKIT_EXPORT std::string formatNumber(const std::string &value, bool showPlus, int decimals);
// Up to 5 decimals, trailing zeros dropped, never a "+".
ZRUIKIT_EXPORT std::string formatQuantity(const std::string &value);
// A value that already is a percentage, signed unless it shows as zero, with
// kPercentDecimals decimals (cut), followed by "%": every percent figure of a
// column reads to the same place, whatever places the gateway sent.
inline constexpr int kPercentDecimals = 2;
ZRUIKIT_EXPORT std::string formatSignedNumber(const std::string &value);
// "yyyy-MM-dd HH:mm:ss" from such a text (blanks around it allowed), else
// from a positive fallback instant, else "--". The fallback is shown in the
// market zone of the gateway's zone code (ZRTradeTime), so that it reads
// like the texts of that market; without one, in local time.
ZRUIKIT_EXPORT std::string formatDateTime(const std::string &text, qint64 fallbackMs,
                                          const std::string &zoneCode = {});
// Only what parseDecimal accepts, converted in the C locale; an exponent, a
// doubled sign or a value out of double range gives 0 with ok false.
ZRUIKIT_EXPORT double toDouble(const std::string &raw, bool *ok = nullptr);

// "1234567" -> "1,234,567".
ZRUIKIT_EXPORT std::string groupThousands(const std::string &integerDigits);
// At most maxDigits digits, then trailing zeros dropped.
ZRUIKIT_EXPORT std::string trimFraction(const std::string &fractionDigits, int maxDigits);
ZRUIKIT_EXPORT std::string textOrDash(const std::string &text);

// -1, 0 or 1. Unreadable numbers count as 0.
ZRUIKIT_EXPORT int compareNumbers(const std::string &a, const std::string &b);
ZRUIKIT_EXPORT int compareText(const QString &a, const QString &b);
// Case-insensitive; an empty keyword is contained in every text.
ZRUIKIT_EXPORT bool textContains(const QString &text, const QString &keyword);

} // namespace ZRTradeListSupport
