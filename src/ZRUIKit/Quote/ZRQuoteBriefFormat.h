#pragma once

// Number formats of the brief card. Every value is read from a JSON object
// under its server key next to the object's "power" (decimal places of the
// integer-coded prices); a value without a text reads "--". Markets are
// those of marketPrefixOfCode: 0 other, 1 HK, 2 US, 3 mainland.
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// Format kinds of a metric.
enum EnZRBriefFormat : int {
    kZRBriefFormatPrice = 0, // power-scaled price, decimals by market
    kZRBriefFormatNumber = 1, // two decimals; ratio keys divided by 100
    kZRBriefFormatPercent = 2, // value / 100 and "%"
    kZRBriefFormatBig = 3, // in units of 万 or 亿
    kZRBriefFormatPowerAmount = 4, // power-scaled amount, as kind 3
    kZRBriefFormatText = 5,
    kZRBriefFormatHundredth = 6, // value / 100, as kind 3
    kZRBriefFormatHundredthAlt = 7,
    kZRBriefFormatSignedPercent = 8,
    kZRBriefFormatBigWithUnit = 9, // as kind 3, then the share unit
    kZRBriefFormatBigAlt = 10,
    kZRBriefFormatThreeDecimals = 11,
};

// One metric of the brief card's catalogue.
struct ZRQuoteBriefMetricDef {
    const char *key = ""; // the quote JSON key
    unsigned labelId = 0; // text id of the name
    int kind = kZRBriefFormatPrice;
    bool comparePrevClose = false; // coloured by comparison with "pClose"
    int fixedTrend = 0; // 1 always the up colour, 2 always the down colour
};

ZRUIKIT_EXPORT extern const QString kZRBriefEmptyText; // "--"

ZRUIKIT_EXPORT QString formatBriefValue(const QJsonObject &object, const ZRQuoteBriefMetricDef &def, int market);
// The value's text with "+" when the value is above 0 and has a text.
ZRUIKIT_EXPORT QString signedChangeText(const QJsonObject &object, const char *key, int kind, int market);
// An integer in units of 10^-power with the given decimals (cut, not rounded).
// Decimals or a power above 18 give "--": no 64-bit value has that many digits.
ZRUIKIT_EXPORT QString formatPowerPrice(qint64 value, int power, int decimals);
// 1234 with 3 → "1.234"; 5 with 3 → "0.005".
ZRUIKIT_EXPORT QString formatScaledInteger(qint64 value, int decimals);
// In units of 亿 (10^8) or 万 (10^4) with two decimals, else whole.
ZRUIKIT_EXPORT QString formatBigNumber(double value);
ZRUIKIT_EXPORT QString formatBigNumberText(double value);
// A JSON number, or a string that reads as a number in full; NaN and
// infinities are absent.
ZRUIKIT_EXPORT std::optional<double> jsonNumber(const QJsonObject &object, const char *key);
ZRUIKIT_EXPORT bool isEmptyBriefText(const QString &text);
ZRUIKIT_EXPORT bool isRatioKey(const char *key);
// Whether a 0 the server sends for the key means it has no value ("--").
ZRUIKIT_EXPORT bool briefZeroMeansNone(const char *key);
// 1 above 0, 2 below, else 0.
ZRUIKIT_EXPORT int briefTrendOf(double value);
