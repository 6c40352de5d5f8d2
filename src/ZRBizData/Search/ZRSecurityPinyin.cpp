/*
 * Turns Chinese names into the pinyin spellings a user may type, using a table of readings per
 * character and a table of whole words. The first conversion loads both tables under the lock, and
 * later ones reuse them until release() drops them. A name found in the word table takes its
 * spelling from there, and zrSplitSpelling cuts that spelling into syllables with the help of the
 * character readings; other names take the first reading of each character. zrSpellingPrefixes
 * then expands the syllables into the keys to match.
 */
#include "ZRBizData/Search/ZRSecurityPinyin.h"

#include "ZRCore/Log/ZRLogMacros.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutexLocker>

#include <vector>

namespace {

// Longer readings are ignored when a spelling is split.
constexpr qsizetype kMaxReadingLength = 8;

// Calls `use` with the tab-separated fields of every table line.
template<typename Use>
bool forEachTableLine(const QString &path, Use use)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    while (!file.atEnd()) {
        // Trimming also removes trailing tabs, so a line whose last field is empty arrives with
        // fewer fields. The table readers check the field count for that reason.
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        use(line.split(u'\t'));
    }
    return true;
}

// Needs a QCoreApplication to exist, as applicationDirPath() depends on it.
QString defaultFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/data");
}

} // namespace

CZRSecurityPinyin::CZRSecurityPinyin(QString folder)
    : m_folder(std::move(folder))
{
}

bool CZRSecurityPinyin::readReadingTable(const QString &path, QHash<char16_t, QStringList> &table)
{
    const bool opened = forEachTableLine(path, [&table](const QStringList &fields) {
        // The key is one UTF-16 unit, so characters outside the basic plane, which take two, are
        // skipped. A repeated character keeps its last line.
        if (fields.size() != 2 || fields.at(0).size() != 1)
            return;
        const QStringList readings = fields.at(1).split(u',', Qt::SkipEmptyParts);
        if (!readings.isEmpty())
            table.insert(fields.at(0).at(0).unicode(), readings);
    });
    // Entries already in the table would count as success too; loadLocked clears it beforehand.
    return opened && !table.isEmpty();
}

bool CZRSecurityPinyin::readWordTable(const QString &path, QHash<QString, WordEntry> &table)
{
    const bool opened = forEachTableLine(path, [&table](const QStringList &fields) {
        if (fields.size() < 2 || fields.at(0).isEmpty())
            return;
        table.insert(fields.at(0), WordEntry{fields.at(1), fields.size() > 2 ? fields.at(2) : QString()});
    });
    return opened && !table.isEmpty();
}

// The caller must hold m_mutex. The reading table is required, while a missing word table only
// costs the special word spellings and the load still succeeds.
bool CZRSecurityPinyin::loadLocked(const QString &folder)
{
    m_loaded = false;
    m_readings.clear();
    m_words.clear();
    const QDir dir(folder.isEmpty() ? defaultFolder() : folder);
    const QString chars = dir.filePath(QStringLiteral("pinyin-chars.txt"));
    if (!readReadingTable(chars, m_readings)) {
        m_readings.clear();
        ZRLOG_WARN(BizData, "Pinyin reading table unavailable: {}", chars);
        return false;
    }
    const QString words = dir.filePath(QStringLiteral("pinyin-words.txt"));
    if (!readWordTable(words, m_words)) {
        m_words.clear();
        ZRLOG_WARN(BizData, "Pinyin word table unavailable: {}", words);
    }
    m_loaded = true;
    return true;
}

bool CZRSecurityPinyin::load(const QString &folder)
{
    QMutexLocker lock(&m_mutex);
    m_loadAttempted = true;
    // Remembered so that a reload after release() reads the same folder.
    m_folder = folder;
    return loadLocked(folder);
}

void CZRSecurityPinyin::release()
{
    QMutexLocker lock(&m_mutex);
    // Returning here keeps m_loadAttempted set after a failed load, so conversions do not try the
    // disk again each time.
    if (!m_loaded)
        return;
    m_loaded = false;
    m_loadAttempted = false;
    m_readings = {};
    m_words = {};
}

ZRPinyinSpellings CZRSecurityPinyin::spellings(const QString &text)
{
    QMutexLocker lock(&m_mutex);
    if (!m_loaded && !m_loadAttempted) {
        m_loadAttempted = true;
        loadLocked(m_folder);
    }
    if (!m_loaded || text.isEmpty())
        return {};

    QList<QStringList> readings;
    // Letters, digits and punctuation are passed over. One ideograph without a reading drops the
    // whole name, since a spelling with a gap would mislead.
    for (QChar c : text) {
        if (!zrIsCjkIdeograph(c))
            continue;
        const auto found = m_readings.constFind(c.unicode());
        if (found == m_readings.cend())
            return {};
        readings.append(*found);
    }
    if (readings.isEmpty())
        return {};

    ZRPinyinSpellings out;
    // The lookup uses the whole text, including the characters passed over above.
    const auto word = m_words.constFind(text);
    if (word == m_words.cend()) {
        zrSpellingPrefixes(zrFirstReadings(readings), out);
        return out;
    }
    if (!word->full.isEmpty())
        out.full.append(word->full);
    // A single initial is left out, in line with the limit in zrSpellingPrefixes.
    if (word->initials.size() > 1)
        out.initials.append(word->initials);
    // The split yields the leading parts of the word's own spelling. If it fails, the full
    // spelling and initials added above still stand.
    if (const auto syllables = zrSplitSpelling(word->full, readings))
        zrSpellingPrefixes(*syllables, out);
    return out;
}

CZRSecurityPinyin &zrPinyinTables()
{
    static CZRSecurityPinyin tables;
    return tables;
}

ZRPinyinSpellings zrPinyinSpellings(const QString &text)
{
    return zrPinyinTables().spellings(text);
}

// Works forward character by character, marking the positions where a reading can end, then walks
// back from the end to collect the syllables. With "xian" and the readings (xian, xi) and (an),
// the first character reaches 4 and 2, the second gets from 2 to 4, and the way back gives xi, an.
std::optional<QStringList> zrSplitSpelling(const QString &spelling, const QList<QStringList> &readings)
{
    const qsizetype length = spelling.size();
    const qsizetype n = readings.size();
    if (n == 0 || length == 0)
        return std::nullopt;
    // chosen[j][p]: the reading of character j that ends at position p.
    std::vector<std::vector<const QString *>> chosen(size_t(n), std::vector<const QString *>(size_t(length) + 1));
    std::vector<char> reachable(size_t(length) + 1, 0);
    reachable[0] = 1;
    for (qsizetype j = 0; j < n; ++j) {
        // A fresh set per character, so that each one consumes exactly one reading.
        std::vector<char> next(size_t(length) + 1, 0);
        bool any = false;
        for (qsizetype p = 0; p <= length; ++p) {
            if (!reachable[size_t(p)])
                continue;
            for (const QString &r : readings.at(j)) {
                const qsizetype len = r.size();
                if (len < 1 || len > kMaxReadingLength || p + len > length)
                    continue;
                if (QStringView(spelling).mid(p, len) != r)
                    continue;
                next[size_t(p + len)] = 1;
                any = true;
                // The first entry stays. Starts are visited in ascending order, so of several
                // readings ending here the longest is kept. The pointer refers into the caller's
                // readings, which outlive it.
                if (!chosen[size_t(j)][size_t(p + len)])
                    chosen[size_t(j)][size_t(p + len)] = &r;
            }
        }
        if (!any)
            return std::nullopt;
        reachable.swap(next);
    }
    if (!reachable[size_t(length)])
        return std::nullopt;
    QStringList syllables;
    qsizetype pos = length;
    for (qsizetype j = n - 1; j >= 0; --j) {
        const QString *r = chosen[size_t(j)][size_t(pos)];
        if (!r)
            return std::nullopt;
        syllables.prepend(*r);
        pos -= r->size();
    }
    if (pos != 0)
        return std::nullopt;
    return syllables;
}

// For zhong, guo this adds zhong and zhongguo to full, and zg to initials; the lone z is not
// added.
void zrSpellingPrefixes(const QStringList &syllables, ZRPinyinSpellings &out)
{
    QString full;
    QString initials;
    for (qsizetype i = 0; i < syllables.size(); ++i) {
        full += syllables.at(i);
        if (!syllables.at(i).isEmpty())
            initials += syllables.at(i).at(0);
        if (!out.full.contains(full))
            out.full.append(full);
        if (i >= 1 && !out.initials.contains(initials))
            out.initials.append(initials);
    }
}

QStringList zrFirstReadings(const QList<QStringList> &readings)
{
    QStringList out;
    out.reserve(readings.size());
    // value(0) gives an empty string for a character without readings, which keeps the positions
    // aligned.
    for (const QStringList &r : readings)
        out.append(r.value(0));
    return out;
}
