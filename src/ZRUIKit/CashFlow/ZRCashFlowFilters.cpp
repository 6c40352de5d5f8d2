/*
 * Decides whether a cash movement passes the filter record. ZRCashFlowRowTest converts the filter
 * once in its constructor; its matches method then checks one condition after another and returns
 * at the first that fails, leaving the keyword to a ZRCashFlowKeywordTest it holds. The free
 * functions build such a test for a single row, so loops over many rows should keep one test
 * object instead.
 */
#include "ZRUIKit/CashFlow/ZRCashFlowFilters.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace {

struct CashFlowTypeCode
{
    // The filter and the rows number the same types differently: filterCode is compared with the
    // filter's flowType, rowType with the row's. A filter of 100 keeps rows of type 10.
    int filterCode;
    int rowType;
};

// The type list's codes and the row types they stand for.
constexpr CashFlowTypeCode kCashFlowTypeCodes[] = {
    {100, 10}, {110, 6},  {120, 4},  {130, 5},  {140, 2},  {150, 3},  {160, 9},  {170, 8},
    {180, 7},  {190, 22}, {200, 32}, {210, 11}, {220, 30}, {230, 40}, {240, 31}, {900, 1},
};

bool cashFlowIsAscii(std::string_view text)
{
    // The cast matters where char is signed: a byte such as 0xE4 would be negative there and pass
    // as below 0x80.
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char cashFlowAsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// ASCII text containing an ASCII lower-case needle, letter case ignored.
bool cashFlowAsciiContains(std::string_view text, const std::string &needle)
{
    // Only the text side is lowered during the search, so a needle with a capital letter would
    // find nothing.
    const auto at = std::search(text.begin(), text.end(), needle.begin(), needle.end(),
                                [](char a, char b) { return cashFlowAsciiLower(a) == b; });
    return at != text.end();
}

int cashFlowDigits(std::string_view text, std::size_t from, std::size_t count, bool &ok)
{
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        // There is no bounds check here: the caller has to make sure that from + count stays
        // within the text. ok is only ever cleared, which lets several calls share one flag.
        const char c = text[i];
        if (c < '0' || c > '9') {
            ok = false;
            return 0;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

// The day of "yyyy-MM-dd" at the start of the text; none when it does not read.
std::optional<qint64> cashFlowDayOf(std::string_view text)
{
    if (text.size() < 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    bool ok = true;
    const int year = cashFlowDigits(text, 0, 4, ok);
    const int month = cashFlowDigits(text, 5, 2, ok);
    const int day = cashFlowDigits(text, 8, 2, ok);
    // QDate rejects days that do not exist, so "2024-02-30" counts as unreadable though its digits
    // are fine. Whatever follows the tenth character, such as a time, is ignored.
    const QDate date(year, month, day);
    if (!ok || !date.isValid())
        return std::nullopt;
    return date.toJulianDay();
}

QString cashFlowText(const std::string &text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

QDate zrCashFlowFirstDay()
{
    return QDate(2012, 1, 1);
}

std::optional<int> zrCashFlowRowTypeOf(int filterFlowType)
{
    for (const CashFlowTypeCode &code : kCashFlowTypeCodes)
        if (code.filterCode == filterFlowType)
            return code.rowType;
    return std::nullopt;
}

bool zrCashFlowIsMoneyOut(const ZRCashFlowItem &row)
{
    // "  -5.00" is money out; a text of blanks only gives npos and counts as money in.
    const std::size_t first = row.amount.find_first_not_of(" \t\r\n\v\f");
    return first != std::string::npos && row.amount[first] == '-';
}

bool zrCashFlowKeywordMatches(const ZRCashFlowItem &row, const QString &keyword)
{
    return ZRCashFlowKeywordTest(keyword).matches(row);
}

bool zrCashFlowRowMatches(const ZRCashFlowItem &row, const ZRCashFlowFilters &filters)
{
    return ZRCashFlowRowTest(filters).matches(row);
}

ZRCashFlowRowTest::ZRCashFlowRowTest(const ZRCashFlowFilters &filters)
    : m_currency(filters.currency)
    , m_typeFiltered(filters.flowType != 0)
    , m_rowType(zrCashFlowRowTypeOf(filters.flowType))
    , m_direction(filters.direction)
    , m_keyword(filters.keyword)
    , m_dated(filters.fromDate.isValid() && filters.toDate.isValid())
{
    // Both ends must be valid, or the date is not tested at all. Day numbers reduce the test of
    // each row to two integer comparisons.
    if (m_dated) {
        m_fromDay = filters.fromDate.toJulianDay();
        m_toDay = filters.toDate.toJulianDay();
    }
}

bool ZRCashFlowRowTest::matches(const ZRCashFlowItem &row) const
{
    if (!m_currency.isEmpty() && cashFlowText(row.currency).trimmed().compare(m_currency, Qt::CaseInsensitive) != 0)
        return false;
    // m_rowType is empty both without a type filter and for a code the table lacks. m_typeFiltered
    // tells them apart: the first passes every row, the second none.
    if (m_typeFiltered && (!m_rowType || row.flowType != *m_rowType))
        return false;
    // For direction 1 the right side is false, so "5.00" passes and "-5.00" fails; direction 2
    // turns this round.
    if (m_direction != 0 && zrCashFlowIsMoneyOut(row) != (m_direction == 2))
        return false;
    if (!m_keyword.matches(row))
        return false;
    if (!m_dated || row.tradeDate.size() < 10)
        return true;
    const std::optional<qint64> day = cashFlowDayOf(row.tradeDate);
    return !day || (*day >= m_fromDay && *day <= m_toDay);
}

ZRCashFlowKeywordTest::ZRCashFlowKeywordTest(const QString &keyword)
    : m_keyword(keyword.trimmed())
{
    // For a keyword that is not ASCII m_asciiKeyword stays empty, which sends every field to the
    // Unicode comparison in matches.
    const std::string utf8 = m_keyword.toStdString();
    if (cashFlowIsAscii(utf8))
        std::transform(utf8.begin(), utf8.end(), std::back_inserter(m_asciiKeyword), cashFlowAsciiLower);
}

bool ZRCashFlowKeywordTest::matches(const ZRCashFlowItem &row) const
{
    if (m_keyword.isEmpty())
        return true;
    // One field that contains the keyword is enough. The path is chosen per field, so an ASCII
    // keyword still uses the Unicode comparison on a name with Chinese characters.
    for (const std::string *field : {&row.stockCode, &row.stockName, &row.symbol}) {
        if (field->empty())
            continue;
        // ASCII on both sides needs no Unicode case folding.
        if (!m_asciiKeyword.empty() && cashFlowIsAscii(*field)) {
            if (cashFlowAsciiContains(*field, m_asciiKeyword))
                return true;
        } else if (cashFlowText(*field).contains(m_keyword, Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}
