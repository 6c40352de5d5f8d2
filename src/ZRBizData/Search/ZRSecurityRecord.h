#pragma once

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

// One security of the directory or of a search reply; market and symbol
// together identify it.
struct ZRSecurityRecord
{
    enum NameIndex {
        kChineseName = 0,
        kChineseShortName,
        kTraditionalName,
        kTraditionalShortName,
        kEnglishName,
        kEnglishShortName,
        kNameCount
    };

    QString market;   // "hk" or "us"
    QString symbol;   // upper case
    QString secuType; // "stock", "fund" or "index"
    std::array<QString, kNameCount> names;
    QStringList aliases;
    QString pinyinText;    // stored pinyin keys joined by line feeds
    QStringList searchKeys; // case-folded keys of a remote reply
    qint32 hotDegree = 0;
};

enum class EnZRSecurityLanguage { SimplifiedChinese = 0, TraditionalChinese = 1, English = 2 };

// The name language of the client's language: traditional, English, else
// simplified Chinese.
ZRBIZDATA_EXPORT EnZRSecurityLanguage zrClientSecurityLanguage();
// The markets the security directory holds ("hk", "us", lower case); a
// search finds no other.
ZRBIZDATA_EXPORT bool zrIsDirectoryMarket(const QString &market);
// The record that is the security of that market and symbol (either case);
// null when none is.
ZRBIZDATA_EXPORT const ZRSecurityRecord *zrFindSecurityRecord(const std::vector<ZRSecurityRecord> &records,
                                                              const QString &market, const QString &symbol);

// The directory's name keys, in the order of ZRSecurityRecord::names.
ZRBIZDATA_EXPORT const std::array<QString, ZRSecurityRecord::kNameCount> &zrSecurityNameKeys();

// The short name when not empty, else the full name.
ZRBIZDATA_EXPORT QString zrSecurityDisplayName(const ZRSecurityRecord &record, EnZRSecurityLanguage language);
// The three display names (simplified, traditional, English) in that order.
ZRBIZDATA_EXPORT std::array<QString, 3> zrSecurityDisplayNames(const ZRSecurityRecord &record);
// Symbol and the three display names joined by line feeds, case-folded.
ZRBIZDATA_EXPORT QString zrSecuritySearchText(const ZRSecurityRecord &record);
// The simplified and traditional names that hold an ideograph (short name first).
ZRBIZDATA_EXPORT QStringList zrSecurityChineseNames(const ZRSecurityRecord &record);
// The stored keys, or, without them, the spellings of the Chinese names.
ZRBIZDATA_EXPORT QStringList zrSecurityPinyinKeys(const ZRSecurityRecord &record);
// The keys computed from the Chinese names (ignoring stored text), line-feed joined.
ZRBIZDATA_EXPORT QString zrSecurityPinyinText(const ZRSecurityRecord &record);
// A name marks a temporary code: never imported, never shown.
ZRBIZDATA_EXPORT bool zrHasTemporaryCodeName(const ZRSecurityRecord &record);
// Full Unicode case folding.
ZRBIZDATA_EXPORT QString zrCaseFold(const QString &text);
