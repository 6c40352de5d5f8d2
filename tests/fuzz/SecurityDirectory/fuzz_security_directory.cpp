// Readers of the security search's outside input: the official directory and
// the stock search reply from the market server, and the two pinyin tables
// read from the program's data folder. Any bytes give an answer; what is
// accepted keeps the readers' promises (supported markets and types, unique
// identities, no temporary codes, a bounded list, splits that spell the word,
// bounded keys).
#include "ZRFuzzSupport.h"

#include "ZRBizData/Search/ZRSecurityDirectory.h"
#include "ZRBizData/Search/ZRSecurityPinyin.h"
#include "ZRBizData/Search/ZRStockSearchReply.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>

namespace {

const QSet<QString> kTypes = {"stock", "fund", "index"};

bool supportedMarket(const QString &m)
{
    return m == QLatin1String("hk") || m == QLatin1String("us");
}

void checkOfficialDirectory(const QByteArray &raw)
{
    std::vector<ZRSecurityRecord> records = {ZRSecurityRecord{}};
    records[0].symbol = "SENTINEL";
    QString error;
    if (!zrParseOfficialDirectory(raw, records, error)) {
        ZR_FUZZ_CHECK(!error.isEmpty());
        ZR_FUZZ_CHECK(records.size() == 1 && records[0].symbol == "SENTINEL"); // all or nothing
        return;
    }
    const QJsonArray list =
        QJsonDocument::fromJson(raw).object().value("result").toObject().value("list").toArray();
    ZR_FUZZ_CHECK(!records.empty() && records.size() <= size_t(list.size()));
    ZR_FUZZ_CHECK(list.size() <= kZRMaxDirectoryEntries);
    QSet<QString> ids;
    for (const ZRSecurityRecord &r : records) {
        ZR_FUZZ_CHECK(supportedMarket(r.market));
        ZR_FUZZ_CHECK(kTypes.contains(r.secuType));
        ZR_FUZZ_CHECK(!r.symbol.isEmpty() && r.symbol == r.symbol.trimmed().toUpper());
        ZR_FUZZ_CHECK(!zrHasTemporaryCodeName(r));
        ZR_FUZZ_CHECK(r.aliases.isEmpty() && r.pinyinText.isEmpty() && r.hotDegree == 0);
        const QString id = r.market + "/" + r.symbol;
        ZR_FUZZ_CHECK(!ids.contains(id));
        ids.insert(id);
    }
}

void checkSearchReply(const QByteArray &raw)
{
    for (int language : {0, 2}) {
        std::vector<ZRSecurityRecord> records(1);
        QString error;
        if (!zrParseStockSearchResponse(raw, language, records, error)) {
            ZR_FUZZ_CHECK(error == "Invalid stock search response");
            ZR_FUZZ_CHECK(records.empty());
            continue;
        }
        const QJsonArray result = QJsonDocument::fromJson(raw).object().value("result").toArray();
        ZR_FUZZ_CHECK(records.size() <= size_t(result.size()));
        for (const ZRSecurityRecord &r : records) {
            ZR_FUZZ_CHECK(supportedMarket(r.market));
            ZR_FUZZ_CHECK(kTypes.contains(r.secuType));
            ZR_FUZZ_CHECK(!zrHasTemporaryCodeName(r));
            ZR_FUZZ_CHECK(r.aliases.size() >= r.searchKeys.size());
            for (const QString &k : r.searchKeys)
                ZR_FUZZ_CHECK(k == zrCaseFold(k));
            // Only the full name of the request's language is filled.
            for (int i = 0; i < ZRSecurityRecord::kNameCount; ++i) {
                const int filled = language == 2 ? ZRSecurityRecord::kEnglishName : ZRSecurityRecord::kChineseName;
                if (i != filled)
                    ZR_FUZZ_CHECK(r.names[size_t(i)].isEmpty());
            }
        }
    }
}

// The input as both tables: a reading table and, from the same bytes, a word table.
void checkPinyinTables(const QByteArray &raw)
{
    static QTemporaryDir dir;
    ZR_FUZZ_CHECK(dir.isValid());
    for (const char *name : {"pinyin-chars.txt", "pinyin-words.txt"}) {
        QFile f(dir.filePath(name));
        ZR_FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(raw);
    }
    QHash<char16_t, QStringList> readings;
    if (CZRSecurityPinyin::readReadingTable(dir.filePath("pinyin-chars.txt"), readings)) {
        for (auto it = readings.cbegin(); it != readings.cend(); ++it) {
            ZR_FUZZ_CHECK(!it->isEmpty());
            for (const QString &r : *it)
                ZR_FUZZ_CHECK(!r.isEmpty() && !r.contains(u',') && !r.contains(u'\t'));
        }
    }
    QHash<QString, CZRSecurityPinyin::WordEntry> words;
    CZRSecurityPinyin::readWordTable(dir.filePath("pinyin-words.txt"), words);

    CZRSecurityPinyin tables(dir.path());
    QStringList texts = words.keys().mid(0, 8);
    QString all;
    for (auto it = readings.cbegin(); it != readings.cend() && all.size() < 6; ++it)
        all += QChar(it.key());
    texts << all << QString::fromUtf8(raw.left(16));
    for (const QString &text : texts) {
        const ZRPinyinSpellings s = tables.spellings(text);
        ZR_FUZZ_CHECK(QSet<QString>(s.full.cbegin(), s.full.cend()).size() == s.full.size());
        ZR_FUZZ_CHECK(QSet<QString>(s.initials.cbegin(), s.initials.cend()).size() == s.initials.size());
        const auto word = words.constFind(text);
        for (const QString &i : s.initials)
            ZR_FUZZ_CHECK(i.size() >= 2);
        if (word == words.cend())
            continue;
        // A listed word's own spelling comes first.
        if (!s.full.isEmpty() && !word->full.isEmpty())
            ZR_FUZZ_CHECK(s.full.first() == word->full);
    }
    // Splits spell the word with readings of at most 8 letters, one per character.
    if (!all.isEmpty()) {
        QList<QStringList> perChar;
        for (QChar c : all)
            perChar.append(readings.value(c.unicode()));
        for (const auto &entry : words) {
            const auto split = zrSplitSpelling(entry.full, perChar);
            if (!split)
                continue;
            ZR_FUZZ_CHECK(split->size() == perChar.size());
            ZR_FUZZ_CHECK(split->join(QString()) == entry.full);
            for (qsizetype j = 0; j < split->size(); ++j)
                ZR_FUZZ_CHECK(split->at(j).size() <= 8 && perChar.at(j).contains(split->at(j)));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zrfuzz::ensureApp();
    const QByteArray raw = zrfuzz::bytes(data, size);
    checkOfficialDirectory(raw);
    checkSearchReply(raw);
    checkPinyinTables(raw);
    return 0;
}
