#include "ZRBizData/Search/ZRSecurityRecord.h"

#include "ZRBizData/Search/ZRSecurityPinyin.h"

#include <algorithm>

namespace {

bool holdsIdeograph(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), zrIsCjkIdeograph);
}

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
    const bool ascii = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii)
        return text.toLower();
    // QString::toCaseFolded folds one code unit to one; the full folding's
    // expansions (ß -> ss, ligatures) come from the full upper-casing first.
    return text.toUpper().toLower().toCaseFolded();
}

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
    return zrCaseFold(record.symbol + u'\n' + names[0] + u'\n' + names[1] + u'\n' + names[2]);
}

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

QStringList zrSecurityPinyinKeys(const ZRSecurityRecord &record)
{
    if (!record.pinyinText.isEmpty())
        return record.pinyinText.split(u'\n', Qt::SkipEmptyParts);
    return computedPinyinKeys(record);
}

QString zrSecurityPinyinText(const ZRSecurityRecord &record)
{
    return computedPinyinKeys(record).join(u'\n');
}

bool zrHasTemporaryCodeName(const ZRSecurityRecord &record)
{
    static const QString simplified = QStringLiteral("临时代码");
    static const QString traditional = QStringLiteral("臨時代碼");
    return std::any_of(record.names.cbegin(), record.names.cend(), [](const QString &name) {
        return name.contains(simplified) || name.contains(traditional);
    });
}
