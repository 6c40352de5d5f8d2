#pragma once

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <optional>

// What a typed pinyin keyword should match for one Chinese name.
struct ZRPinyinSpellings
{
    QStringList full;     // full spellings, no duplicates
    QStringList initials; // initial letters, each at least two, no duplicates
};

// The reading and word tables of "pinyin-chars.txt" and "pinyin-words.txt",
// and the conversion of names into spellings. One lock serialises the lazy
// load, the release and every conversion, so they may come from any thread.
class ZRBIZDATA_EXPORT CZRSecurityPinyin
{
public:
    struct WordEntry
    {
        QString full;
        QString initials;
    };

    // `folder` is where the first conversion loads from; empty: the
    // application folder followed by "/data".
    explicit CZRSecurityPinyin(QString folder = {});

    ZRPinyinSpellings spellings(const QString &text);
    // Loads both tables from the folder now (empty: the default folder) and
    // counts as the one load attempt; for tools and tests that set the tables
    // up before the first conversion.
    bool load(const QString &folder);
    // Drops loaded tables (megabytes) until the next conversion loads them
    // again from the same folder; a failed load stays failed.
    void release();

    // True when the file opened and gave at least one entry; unusable lines are skipped.
    static bool readReadingTable(const QString &path, QHash<char16_t, QStringList> &table);
    static bool readWordTable(const QString &path, QHash<QString, WordEntry> &table);

private:
    bool loadLocked(const QString &folder);

    QMutex m_mutex;
    bool m_loaded = false;
    bool m_loadAttempted = false;
    QHash<char16_t, QStringList> m_readings;
    QHash<QString, WordEntry> m_words;
    QString m_folder;
};

// The process-wide tables, created on first use.
ZRBIZDATA_EXPORT CZRSecurityPinyin &zrPinyinTables();
// zrPinyinTables().spellings(text).
ZRBIZDATA_EXPORT ZRPinyinSpellings zrPinyinSpellings(const QString &text);

// One syllable per character of the spelling, each one of that character's
// readings (1 to 8 letters); the first reading in list order that reaches a
// position wins. Nothing when the spelling cannot be split so.
ZRBIZDATA_EXPORT std::optional<QStringList> zrSplitSpelling(const QString &spelling,
                                                            const QList<QStringList> &readings);
// Adds s1, s1s2, ... to `full` and the initials of s1s2, s1s2s3, ... to
// `initials`, each only when not yet present.
ZRBIZDATA_EXPORT void zrSpellingPrefixes(const QStringList &syllables, ZRPinyinSpellings &out);
// The default (first) reading of each character.
ZRBIZDATA_EXPORT QStringList zrFirstReadings(const QList<QStringList> &readings);
// A UTF-16 code unit of the CJK unified ideographs block U+4E00..U+9FFF.
inline bool zrIsCjkIdeograph(QChar c)
{
    return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF;
}
