#include "ZRUIKit/List/ZRTradeListSupport.h"

#include "ZRBaseBiz/Utils/ZRBizUtils.h"
#include "ZRBizData/Trade/Model/ZRTradeTime.h"
#include "ZRCore/Log/ZRLogMacros.h"

#include <QDate>
#include <QDateTime>
#include <QStringView>
#include <QTime>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <string_view>

namespace {

constexpr char kTradeListDash[] = "--";

bool tradeListSkipped(char c)
{
    return c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == ',';
}

bool tradeListHasNonZeroDigit(std::string_view digits)
{
    return std::any_of(digits.begin(), digits.end(), [](char c) { return c != '0'; });
}

// The integer digits without their leading zeros; "0" for zero.
std::string_view tradeListSignificant(const std::string &integerDigits)
{
    // Empty and all-zero digits both end in "0". Otherwise the view points into integerDigits,
    // which has to outlive it.
    const size_t first = integerDigits.find_first_not_of('0');
    if (first == std::string::npos)
        return "0";
    return std::string_view(integerDigits).substr(first);
}

void tradeListAppendGrouped(std::string &out, std::string_view digits)
{
    // A comma goes before a digit when the count of digits from it to the end is a multiple of 3:
    // "1234567" gets them at i = 1 (6 left) and i = 4 (3 left). The test i > 0 keeps "123456" from
    // starting with one.
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out.push_back(',');
        out.push_back(digits[i]);
    }
}

// Digits where the pattern has '9', the pattern's own character elsewhere:
// Qt's date parser alone also takes signed and short years.
bool tradeListHasShape(QStringView text, QStringView pattern)
{
    if (text.size() != pattern.size())
        return false;
    // Only ASCII digits count, and the equal sizes let one index serve both texts.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9');
        if (pattern[i] == QLatin1Char('9') ? !digit : text[i] != pattern[i])
            return false;
    }
    return true;
}

// The process locale may use a decimal comma (the application object sets it
// from the environment); server texts always use a point.
locale_t tradeListCLocale()
{
    // Created once, on first use, and kept for the life of the process; the static's
    // initialisation is thread-safe.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return locale;
}

} // namespace

namespace ZRTradeListSupport {

bool parseDecimal(const std::string &value, bool &negative, std::string &integerDigits, std::string &fractionDigits)
{
    negative = false;
    integerDigits.clear();
    fractionDigits.clear();
    bool started = false;
    bool point = false;
    for (const char c : value) {
        if (tradeListSkipped(c))
            continue;
        // Only the first character that is not skipped may be a sign. A later one falls through to
        // the rejecting branch, so "- 5" reads as -5 while "--5" and "5-" fail.
        if (!started) {
            started = true;
            if (c == '+' || c == '-') {
                negative = c == '-';
                continue;
            }
        }
        if (c >= '0' && c <= '9') {
            (point ? fractionDigits : integerDigits).push_back(c);
        } else if (c == '.' && !point) {
            point = true;
        } else {
            // Clears what was read so far, so that a failed parse leaves no half-read number in
            // the caller's strings.
            negative = false;
            integerDigits.clear();
            fractionDigits.clear();
            return false;
        }
    }
    // Catches the empty text, "-" and "."; digits on one side of the point are enough, so "5." and
    // ".5" both read.
    if (integerDigits.empty() && fractionDigits.empty()) {
        negative = false;
        return false;
    }
    if (integerDigits.empty())
        integerDigits = "0";
    return true;
}

} // namespace ZRTradeListSupport

namespace {

// Up to five decimals, trailing zeros dropped.
void tradeListFiveDecimals(std::string &fraction)
{
    fraction = ZRTradeListSupport::trimFraction(fraction, 5);
}

// The value's digits with its fraction shaped by `shape`: a sign only before
// what shows as non-zero ("+" with showPlus), the integer part grouped
// without leading zeros, the point only before a fraction. "--" when the
// text does not read.
template<typename Shape>
std::string tradeListFormat(const std::string &value, bool showPlus, Shape shape)
{
    bool negative = false;
    std::string integerDigits;
    std::string fraction;
    if (!ZRTradeListSupport::parseDecimal(value, negative, integerDigits, fraction))
        return kTradeListDash;
    // The shape runs before the sign is chosen: "-0.004" cut to two decimals leaves "00", nothing
    // non-zero remains, and the text becomes "0.00" without a minus.
    shape(fraction);
    const std::string_view whole = tradeListSignificant(integerDigits);
    const bool nonZero = whole != "0" || tradeListHasNonZeroDigit(fraction);
    std::string out;
    // Room for the digits, at most a third as many commas, the sign and the point.
    out.reserve(whole.size() + whole.size() / 3 + fraction.size() + 3);
    if (nonZero && negative)
        out.push_back('-');
    else if (nonZero && showPlus)
        out.push_back('+');
    tradeListAppendGrouped(out, whole);
    if (!fraction.empty()) {
        out.push_back('.');
        out += fraction;
    }
    return out;
}

} // namespace

namespace ZRTradeListSupport {

std::string formatNumber(const std::string &value, bool showPlus, int decimals)
{
    if (decimals < 0)
        return ZRBizUtils::formatAmount(value, showPlus, kTradeListDash);
    return tradeListFormat(value, showPlus, [decimals](std::string &fraction) {
        // Cuts a longer fraction and pads a shorter one: with 2 decimals "129" becomes "12" and
        // "5" becomes "50". With 0 the fraction is empty and the point goes too.
        fraction.resize(size_t(decimals), '0');
    });
}

std::string formatQuantity(const std::string &value)
{
    // "1200.1234567" gives "1,200.12345" and "3.000" gives "3".
    return tradeListFormat(value, false, tradeListFiveDecimals);
}

std::string formatSignedNumber(const std::string &value)
{
    std::string out = formatNumber(value, true, kPercentDecimals);
    // The dash stays bare; "1.239" gives "+1.23%".
    if (out != kTradeListDash)
        out.push_back('%');
    return out;
}

std::string formatDateTime(const std::string &text, qint64 fallbackMs, const std::string &zoneCode)
{
    const QString trimmed = QString::fromUtf8(text.data(), qsizetype(text.size())).trimmed();
    // Splits at the first blank. A second blank would stay at the front of the time part, whose
    // shape check then fails.
    const qsizetype space = trimmed.indexOf(QLatin1Char(' '));
    if (space >= 0) {
        const QString datePart = trimmed.left(space);
        const QString timePart = trimmed.mid(space + 1);
        const QDate date = QDate::fromString(datePart, QStringLiteral("yyyy-MM-dd"));
        const QTime time = QTime::fromString(timePart, QStringLiteral("HH:mm:ss"));
        if (date.isValid() && time.isValid() && tradeListHasShape(datePart, u"9999-99-99")
            && tradeListHasShape(timePart, u"99:99:99")) {
            // Written apart: a wall-clock time in a daylight-saving gap stays as sent.
            QString out = date.toString(QStringLiteral("yyyy-MM-dd"));
            out += QLatin1Char(' ');
            out += time.toString(QStringLiteral("HH:mm:ss"));
            return out.toStdString();
        }
    }
    // Reached when the text is empty, incomplete or not a real date and time, not just when it is
    // missing.
    if (fallbackMs > 0) {
        const QTimeZone &zone = zrTradeTimeZone(zoneCode);
        const QDateTime at = zone.isValid() ? QDateTime::fromMSecsSinceEpoch(fallbackMs, zone)
                                            : QDateTime::fromMSecsSinceEpoch(fallbackMs);
        // The year bounds keep the result to four-digit years; an instant outside them shows as
        // the dash.
        if (at.isValid() && at.date().year() >= 1 && at.date().year() <= 9999)
            return at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
    }
    return kTradeListDash;
}

double toDouble(const std::string &raw, bool *ok)
{
    if (ok)
        *ok = false;
    bool negative = false;
    std::string text;
    std::string fraction;
    if (!parseDecimal(raw, negative, text, fraction))
        return 0;
    // The text now holds digits, a point and digits, with the sign kept apart: "-1,234" becomes
    // "1234.0". strtod_l therefore never meets a sign, an exponent or a word such as "inf".
    text.push_back('.');
    text += fraction.empty() ? std::string("0") : fraction;
    char *end = nullptr;
    // strtod_l sets errno on a range error but does not clear it on success, so a leftover ERANGE
    // would reject a good value.
    errno = 0;
    const double value = strtod_l(text.c_str(), &end, tradeListCLocale());
    if (end == text.c_str() || errno == ERANGE) {
        ZRLOG_DEBUG(Trade, "[trade-list] toDouble conversion failed (overflow?): raw='{}'", raw);
        return 0;
    }
    if (ok)
        *ok = true;
    return negative ? -value : value;
}

std::string groupThousands(const std::string &integerDigits)
{
    // Leading zeros are grouped like other digits: "0012345" gives "0,012,345". tradeListFormat
    // strips them beforehand.
    std::string out;
    out.reserve(integerDigits.size() + integerDigits.size() / 3);
    tradeListAppendGrouped(out, integerDigits);
    return out;
}

std::string trimFraction(const std::string &fractionDigits, int maxDigits)
{
    // Cuts first, then trims: "1200045" with 5 digits becomes "12000" and then "12". A negative
    // limit counts as 0; cast to size_t as it stands, it would cut nothing.
    std::string out = fractionDigits.substr(0, size_t(std::max(maxDigits, 0)));
    while (!out.empty() && out.back() == '0')
        out.pop_back();
    return out;
}

std::string textOrDash(const std::string &text)
{
    return text.empty() ? std::string(kTradeListDash) : text;
}

int compareNumbers(const std::string &a, const std::string &b)
{
    // Compared as doubles, so texts that differ only beyond a double's precision are equal, and an
    // unreadable text ties with "0".
    const double x = toDouble(a);
    const double y = toDouble(b);
    return x < y ? -1 : (y < x ? 1 : 0);
}

int compareText(const QString &a, const QString &b)
{
    const int order = QString::compare(a, b, Qt::CaseInsensitive);
    // QString::compare promises only the sign of its result, so it is brought down to -1, 0 or 1.
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

bool textContains(const QString &text, const QString &keyword)
{
    return keyword.isEmpty() || text.contains(keyword, Qt::CaseInsensitive);
}

} // namespace ZRTradeListSupport
