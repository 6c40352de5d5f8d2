/*
 * Finds a market prefix at the start of a code, and either returns it or cuts it off. Both
 * functions trim first, then try the two-letter prefixes before the single "a".
 */
#include "ZRUIKit/Quote/ZRMarketPrefixText.h"

#include <array>

namespace {

// In the order they are tried; no two share a start.
constexpr std::array<QLatin1StringView, 6> kTwoLetterMarketPrefixes = {
    QLatin1StringView("hk"), QLatin1StringView("us"), QLatin1StringView("sh"),
    QLatin1StringView("sz"), QLatin1StringView("bj"), QLatin1StringView("cn")};

// "a600000": the one-letter prefix counts only before a digit.
bool startsWithAsharePrefix(const QString &text)
{
    // The digit test keeps a ticker such as "AAPL" from losing its first letter.
    return text.size() >= 2 && text.at(0).toLower() == QLatin1Char('a') && text.at(1).isDigit();
}

} // namespace

QString zrCodeMarket(const QString &code)
{
    // A bare "HK" still yields "hk" here, though zrStripMarketPrefix leaves it whole.
    const QString text = code.trimmed().toLower();
    for (const QLatin1StringView prefix : kTwoLetterMarketPrefixes) {
        if (text.startsWith(prefix))
            return prefix.toString();
    }
    if (startsWithAsharePrefix(text))
        return QStringLiteral("a");
    return {};
}

QString zrStripMarketPrefix(const QString &code)
{
    const QString text = code.trimmed();
    if (text.size() <= 2)
        return text;
    // Lower-casing a copy of the head keeps the rest as written: "USBrk" becomes "Brk".
    const QString head = text.left(2).toLower();
    for (const QLatin1StringView prefix : kTwoLetterMarketPrefixes) {
        if (head == prefix)
            return text.mid(2);
    }
    if (startsWithAsharePrefix(text))
        return text.mid(1);
    return text;
}
