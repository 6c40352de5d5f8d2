/*
 * Turns the fields of a quote's JSON object into display texts. formatBriefValue chooses the rule
 * by the metric's kind: jsonNumber reads the field, prices continue as 64-bit integers through
 * formatPowerPrice and formatScaledInteger, and most other numbers are formatted as doubles. A
 * field with no usable value becomes kZRBriefEmptyText, which signedChangeText recognises through
 * isEmptyBriefText before it adds a sign. The functions keep no state between calls, so they can
 * be called in any order.
 */
#include "ZRUIKit/Quote/ZRQuoteBriefFormat.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRUIKit/Chart/ZRMarketPrefix.h"

#include <QJsonValue>
#include <QLatin1StringView>

#include <array>
#include <cmath>
#include <cstring>

const QString kZRBriefEmptyText = QStringLiteral("--");

namespace {

constexpr unsigned kBriefTextHundredMillion = 30080; // 亿
constexpr unsigned kBriefTextTenThousand = 30133; // 万
constexpr unsigned kBriefTextShares = 31069;

// A signed 64-bit value has at most 19 digits: 18 decimals is the most a
// price can carry.
constexpr int kBriefMaxDecimals = 18;
// Beyond this a scaled value is written with the power's own decimals.
constexpr int kBriefMaxRescale = 9;

// Entry i is 10^i. The last entry, 10^18, still fits a signed 64-bit integer and 10^19 would not,
// so an index must be checked against 0 to 18 first.
constexpr std::array<qint64, kBriefMaxDecimals + 1> kBriefPow10 = [] {
    std::array<qint64, kBriefMaxDecimals + 1> powers{};
    powers[0] = 1;
    for (size_t i = 1; i < powers.size(); ++i)
        powers[i] = powers[i - 1] * 10;
    return powers;
}();

// Keys whose 0 means the server has no value.
constexpr const char *kBriefZeroMeansNone[] = {
    "high",    "open",     "low",       "pClose",     "mktCap", "totalShares", "week52High", "week52Low", "floatMktCap",
    "floatShares", "dpsTTM", "dyrTTM", "dpsLfy", "dyrStatic", "nav", "assetSize", "issueVol", "peDynamic",
};

// These arrive in hundredths: under kZRBriefFormatNumber a peTTM of 1234 is shown as 12.34, while
// other keys of that kind are not divided.
constexpr const char *kBriefRatioKeys[] = {"volRatio", "peTTM", "peStatic", "peDynamic", "pb"};

bool briefKeyIn(const char *key, const char *const *first, const char *const *last)
{
    for (; first != last; ++first)
        if (std::strcmp(key, *first) == 0)
            return true;
    return false;
}

// Whole numbers: counts and the lot size.
bool briefWholeNumberKey(const char *key)
{
    const size_t length = std::strlen(key);
    return (length >= 3 && std::strcmp(key + length - 3, "Cnt") == 0) || std::strcmp(key, "minTradeUnit") == 0;
}

// The value as an integer, toward zero; none outside 64 bits. An integer the
// server sent is taken exactly, not through a double.
std::optional<qint64> briefIntegerOf(const QJsonValue &value, double number)
{
    if (value.isDouble()) {
        // toInteger gives 0 for a number with a fraction, so 0 counts as exact only when the
        // number is 0 too; 12.7 goes on to the truncation below and becomes 12.
        const qint64 exact = value.toInteger();
        if (exact != 0 || number == 0)
            return exact;
    }
    const double truncated = std::trunc(number);
    // Casting a double outside the 64-bit range is undefined, so the limits sit just inside it.
    // Written as a negation, the test also turns away NaN.
    if (!(truncated > -9.2e18 && truncated < 9.2e18))
        return std::nullopt;
    return static_cast<qint64>(truncated);
}

quint64 briefMagnitude(qint64 value)
{
    // Negating in unsigned arithmetic keeps the lowest 64-bit value valid; its positive
    // counterpart does not fit a qint64.
    return value < 0 ? 0 - static_cast<quint64>(value) : static_cast<quint64>(value);
}

// HK and mainland 3 decimals; US 4 below one unit, else 3; others the power.
int briefPriceDecimals(qint64 value, int power, int market)
{
    switch (market) {
    case kZRMarketHk:
    case kZRMarketSh:
        return 3;
    case kZRMarketUs: {
        // power must be 0 to 18 here. With power 3, 950 means 0.95 and gets 4 decimals, while 1000
        // means one unit and gets 3; zero also gets 3.
        const quint64 magnitude = briefMagnitude(value);
        return magnitude != 0 && magnitude < static_cast<quint64>(kBriefPow10[power]) ? 4 : 3;
    }
    default:
        return power;
    }
}

QString briefFixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

} // namespace

// Accepts a JSON number or a string holding one; a missing key, null, boolean or unparsable string
// gives no value.
std::optional<double> jsonNumber(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1StringView(key));
    double number = 0;
    if (value.isDouble()) {
        number = value.toDouble();
    } else if (value.isString()) {
        bool ok = false;
        number = value.toString().toDouble(&ok);
        if (!ok)
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    if (!std::isfinite(number))
        return std::nullopt;
    return number;
}

bool isEmptyBriefText(const QString &text)
{
    return text == kZRBriefEmptyText;
}

bool isRatioKey(const char *key)
{
    return briefKeyIn(key, std::begin(kBriefRatioKeys), std::end(kBriefRatioKeys));
}

bool briefZeroMeansNone(const char *key)
{
    return briefKeyIn(key, std::begin(kBriefZeroMeansNone), std::end(kBriefZeroMeansNone));
}

int briefTrendOf(double value)
{
    return value > 0 ? 1 : (value < 0 ? 2 : 0);
}

// Writes value / 10^decimals without going through a double, so no digit is lost: -5 with 3
// decimals gives -0.005.
QString formatScaledInteger(qint64 value, int decimals)
{
    if (decimals > kBriefMaxDecimals)
        return kZRBriefEmptyText;
    if (decimals <= 0)
        return QString::number(value);
    // 20 digits, the point and the sign fit in 24 characters.
    char digits[24];
    int length = 0;
    quint64 magnitude = briefMagnitude(value);
    do {
        digits[length++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    // Digits are stored lowest first. Padding to decimals + 1 of them guarantees a digit before
    // the point: 5 with 3 decimals becomes 0005, read as 0.005.
    while (length <= decimals)
        digits[length++] = '0';
    QString text;
    text.reserve(length + 2);
    if (value < 0)
        text.append(QLatin1Char('-'));
    for (int i = length - 1; i >= 0; --i) {
        text.append(QLatin1Char(digits[i]));
        if (i == decimals)
            text.append(QLatin1Char('.'));
    }
    return text;
}

// Moves a price from power decimals to the wanted count: 12345 with power 2 and 3 decimals becomes
// 123450, shown as 123.450.
QString formatPowerPrice(qint64 value, int power, int decimals)
{
    const int wanted = std::max(decimals, 0);
    if (wanted > kBriefMaxDecimals || power > kBriefMaxDecimals)
        return kZRBriefEmptyText;
    // Widened before subtracting, so a very negative power cannot overflow int.
    const qint64 difference = static_cast<qint64>(wanted) - power;
    if (difference > kBriefMaxRescale || difference < -kBriefMaxRescale)
        return formatScaledInteger(value, power);
    // Fewer decimals cut digits toward zero instead of rounding: 123456 with power 4 and 3
    // decimals gives 12.345. If scaling up would overflow, the unscaled value is written with its
    // own power.
    qint64 scaled = value;
    if (difference < 0)
        scaled /= kBriefPow10[-difference];
    else if (difference > 0 && __builtin_mul_overflow(value, kBriefPow10[difference], &scaled))
        return formatScaledInteger(value, power);
    return decimals > 0 ? formatScaledInteger(scaled, wanted) : QString::number(scaled);
}

QString formatBigNumber(double value)
{
    if (!std::isfinite(value))
        return kZRBriefEmptyText;
    // The unit is chosen by magnitude, so negative amounts are shortened too: -25000 becomes -2.50
    // with the ten-thousand unit.
    const double magnitude = std::abs(value);
    if (magnitude >= 100000000.0)
        return briefFixed(value / 100000000.0, 2) + IZRLang::tr(kBriefTextHundredMillion);
    if (magnitude >= 10000.0)
        return briefFixed(value / 10000.0, 2) + IZRLang::tr(kBriefTextTenThousand);
    return briefFixed(value, 0);
}

QString formatBigNumberText(double value)
{
    return formatBigNumber(value);
}

QString formatBriefValue(const QJsonObject &object, const ZRQuoteBriefMetricDef &def, int market)
{
    const QLatin1StringView key(def.key);
    if (def.kind == kZRBriefFormatText) {
        // toString yields an empty string for anything but a JSON string, so a number under a text
        // key shows the empty mark.
        const QString text = object.value(key).toString();
        return text.isEmpty() ? kZRBriefEmptyText : text;
    }
    const std::optional<double> number = jsonNumber(object, def.key);
    // Zero is hidden only for the listed keys; elsewhere it is a real value and is formatted.
    if (!number || (*number == 0 && briefZeroMeansNone(def.key)))
        return kZRBriefEmptyText;
    const double v = *number;
    switch (def.kind) {
    case kZRBriefFormatPrice:
    case kZRBriefFormatPowerAmount: {
        // The scale comes from the same object as the value; without a positive power neither kind
        // can be shown.
        const std::optional<double> power = jsonNumber(object, "power");
        if (!power || *power <= 0)
            return kZRBriefEmptyText;
        if (def.kind == kZRBriefFormatPowerAmount)
            return formatBigNumber(*power < 1 ? v : v / std::pow(10.0, std::trunc(*power)));
        const std::optional<qint64> value = briefIntegerOf(object.value(key), v);
        // Checked before the cast to int, which keeps the index into kBriefPow10 within 18.
        if (!value || *power >= kBriefMaxDecimals + 1)
            return kZRBriefEmptyText;
        if (*power < 1)
            return QString::number(*value);
        const int decimals = static_cast<int>(*power);
        return formatPowerPrice(*value, decimals, briefPriceDecimals(*value, decimals, market));
    }
    case kZRBriefFormatNumber:
        return briefFixed(isRatioKey(def.key) ? v / 100.0 : v, briefWholeNumberKey(def.key) ? 0 : 2);
    case kZRBriefFormatPercent:
        return briefFixed(v / 100.0, 2) + QLatin1Char('%');
    case kZRBriefFormatBig:
    case kZRBriefFormatBigAlt:
        return formatBigNumber(v);
    case kZRBriefFormatHundredth:
    case kZRBriefFormatHundredthAlt:
        return formatBigNumber(v / 100.0);
    case kZRBriefFormatSignedPercent:
        return (v > 0 ? QStringLiteral("+") : QString()) + briefFixed(v / 100.0, 2) + QLatin1Char('%');
    case kZRBriefFormatBigWithUnit:
        return formatBigNumber(v) + IZRLang::tr(kBriefTextShares);
    case kZRBriefFormatThreeDecimals: {
        // The value counts thousandths: 1234.5 rounds to 1235 and is shown as 1.235.
        const double rounded = std::round(v); // half away from zero
        if (!(rounded > -9.2e18 && rounded < 9.2e18))
            return kZRBriefEmptyText;
        return formatScaledInteger(static_cast<qint64>(rounded), 3);
    }
    default:
        return kZRBriefEmptyText;
    }
}

// The sign follows the raw number, not the text, so a small rise cut to 0.000 still reads +0.000.
// Pass a kind that adds no plus itself, unlike kZRBriefFormatSignedPercent.
QString signedChangeText(const QJsonObject &object, const char *key, int kind, int market)
{
    const QString text = formatBriefValue(object, ZRQuoteBriefMetricDef{key, 0, kind}, market);
    const std::optional<double> value = jsonNumber(object, key);
    if (value && *value > 0 && !isEmptyBriefText(text))
        return QLatin1Char('+') + text;
    return text;
}
