/*
 * Derives from a security record the texts that search and display need: folded search text,
 * display names and pinyin keys. The six names lie in pairs of full and short name per language,
 * and the functions here index them by that layout. The search and pinyin texts are stored at
 * import, so a change to how they are built reaches existing rows only with the next import.
 */
#include "ZRBizData/Search/ZRSecurityRecord.h"

#include "ZRBizData/Search/ZRSecurityPinyin.h"
#include "ZRBaseBiz/Lang/IZRLang.h"

#include <algorithm>

namespace {

bool holdsIdeograph(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), zrIsCjkIdeograph);
}

// Keys keep the order of first appearance. Simplified and traditional names often share a
// spelling, which is then listed once.
QStringList computedPinyinKeys(const ZRSecurityRecord &record)
{
    QStringList keys;
    const auto add = [&keys](const QStringList &list) {
        for (const QString &k : list)
            if (!keys.contains(k))
                keys.append(k);
    };
    for (const QString &name : zrSecurityChineseNames(record)) {
        const ZRPinyinSpellings s = zrPinyinSpellings(name);
        add(s.full);
        add(s.initials);
    }
    return keys;
}

} // namespace

// The order is a contract: position language * 2 is the full name and the next one the short name.
// names_json is stored in the same order, so rearranging it would misread existing files.
const std::array<QString, ZRSecurityRecord::kNameCount> &zrSecurityNameKeys()
{
    static const std::array<QString, ZRSecurityRecord::kNameCount> keys = {
        QStringLiteral("chinese_name"),     QStringLiteral("chinese_short_name"),
        QStringLiteral("traditional_name"), QStringLiteral("traditional_short_name"),
        QStringLiteral("english_name"),     QStringLiteral("english_short_name")};
    return keys;
}

QString zrCaseFold(const QString &text)
{
    // QString::toCaseFolded applies the simple folding (one code unit to
    // one). The few characters whose full folding expands (ß -> ss,
    // ligatures, Greek with iota subscript) take the full upper-casing first.
    const auto expands = [](QChar c) {
        const char16_t u = c.unicode();
        return u == 0x00DF || u == 0x0130 || u == 0x0149 || u == 0x01F0 || u == 0x0390 || u == 0x03B0 ||
               u == 0x0587 || (u >= 0x1E96 && u <= 0x1E9A) || u == 0x1E9E || (u >= 0x1F50 && u <= 0x1FFC) ||
               (u >= 0xFB00 && u <= 0xFB17);
    };
    // "Straße" contains U+00DF, becomes "STRASSE" and then "strasse", the same as "STRASSE" gives
    // on the plain path below. The result can be longer than the text.
    if (std::any_of(text.cbegin(), text.cend(), expands))
        return text.toUpper().toLower().toCaseFolded();
    return text.toCaseFolded();
}

// Languages other than traditional Chinese and English fall back to simplified Chinese.
EnZRSecurityLanguage zrClientSecurityLanguage()
{
    switch (IZRLang::currentLanguage()) {
    case kZRLangZhTc:
        return EnZRSecurityLanguage::TraditionalChinese;
    case kZRLangEn:
        return EnZRSecurityLanguage::English;
    default:
        return EnZRSecurityLanguage::SimplifiedChinese;
    }
}

// Case-sensitive: the market must already be in lower case, as the parser makes it.
bool zrIsDirectoryMarket(const QString &market)
{
    return market == QLatin1String("hk") || market == QLatin1String("us");
}

// Scans from the front and returns the first match or null. The pointer leads into the vector and
// is no longer valid once that is reallocated or destroyed.
const ZRSecurityRecord *zrFindSecurityRecord(const std::vector<ZRSecurityRecord> &records, const QString &market,
                                             const QString &symbol)
{
    const auto found = std::find_if(records.cbegin(), records.cend(), [&](const ZRSecurityRecord &record) {
        return record.market.compare(market, Qt::CaseInsensitive) == 0
               && record.symbol.compare(symbol, Qt::CaseInsensitive) == 0;
    });
    return found == records.cend() ? nullptr : &*found;
}

// The numeric value of the language picks the pair: value 1 reads slot 3 and, if that is empty,
// slot 2. The result is empty when both are.
QString zrSecurityDisplayName(const ZRSecurityRecord &record, EnZRSecurityLanguage language)
{
    const int full = int(language) * 2;
    const QString &shortName = record.names[size_t(full + 1)];
    return shortName.isEmpty() ? record.names[size_t(full)] : shortName;
}

std::array<QString, 3> zrSecurityDisplayNames(const ZRSecurityRecord &record)
{
    return {zrSecurityDisplayName(record, EnZRSecurityLanguage::SimplifiedChinese),
            zrSecurityDisplayName(record, EnZRSecurityLanguage::TraditionalChinese),
            zrSecurityDisplayName(record, EnZRSecurityLanguage::English)};
}

QString zrSecuritySearchText(const ZRSecurityRecord &record)
{
    const auto names = zrSecurityDisplayNames(record);
    // The line breaks keep a keyword from matching across two fields: symbol AB followed by name
    // CD is not found by "bc". A full name is searchable only where the short one is empty.
    return zrCaseFold(record.symbol + u'\n' + names[0] + u'\n' + names[1] + u'\n' + names[2]);
}

// Covers the first two pairs only, so it returns at most two names. A short name in Latin letters
// gives way to a full name with ideographs, as only these have pinyin.
QStringList zrSecurityChineseNames(const ZRSecurityRecord &record)
{
    QStringList out;
    for (int language = 0; language < 2; ++language) {
        const QString &full = record.names[size_t(language * 2)];
        const QString &shortName = record.names[size_t(language * 2 + 1)];
        if (holdsIdeograph(shortName))
            out.append(shortName);
        else if (holdsIdeograph(full))
            out.append(full);
    }
    return out;
}

// Stored keys spare the conversion and its lock. Without them, as in a record not read from the
// directory file, the keys are computed on each call.
QStringList zrSecurityPinyinKeys(const ZRSecurityRecord &record)
{
    if (!record.pinyinText.isEmpty())
        return record.pinyinText.split(u'\n', Qt::SkipEmptyParts);
    return computedPinyinKeys(record);
}

// Ignores any pinyinText already in the record, so an import writes keys from the current names
// and tables.
QString zrSecurityPinyinText(const ZRSecurityRecord &record)
{
    return computedPinyinKeys(record).join(u'\n');
}

bool zrHasTemporaryCodeName(const ZRSecurityRecord &record)
{
    static const QString simplified = QStringLiteral("临时代码");
    static const QString traditional = QStringLiteral("臨時代碼");
    // One marked name among the six is enough, wherever the words stand in it.
    return std::any_of(record.names.cbegin(), record.names.cend(), [](const QString &name) {
        return name.contains(simplified) || name.contains(traditional);
    });
}
