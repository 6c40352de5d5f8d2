#pragma once
// The language a market-data request asks for: the client's "X-lang"
// header, one of the tags of its language packs ("zhCn", "zhTc", "en").
#include <QString>

// The text of a language tag among three spellings; any tag other than
// "zhTc" and "en" reads as simplified Chinese, the client's default.
inline QString zrTestInLanguage(const QString &language, const QString &zhCn, const QString &zhTc, const QString &en)
{
    if (language == QLatin1String("en"))
        return en;
    return language == QLatin1String("zhTc") ? zhTc : zhCn;
}

inline QString zrTestInLanguage(const QString &language, const char *zhCn, const char *zhTc, const char *en)
{
    return zrTestInLanguage(language, QString::fromUtf8(zhCn), QString::fromUtf8(zhTc), QString::fromUtf8(en));
}

// A text of a table in the three languages.
struct ZRTestTexts
{
    const char *zhCn;
    const char *zhTc;
    const char *en;

    QString in(const QString &language) const { return zrTestInLanguage(language, zhCn, zhTc, en); }
};
