/*
 * Turns the body of a stock search reply into security records. The envelope is checked first, and
 * a bad one fails the whole call; after that each row is judged alone, so an unsuitable row is
 * dropped while the others survive. Market, kind and temporary-code checks decide which rows stay,
 * and the texts are normalised on the way so that they match the form the directory's records use.
 */
#include "ZRBizData/Search/ZRStockSearchReply.h"

#include "ZRBizData/Quote/Model/ZRJsonReader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

constexpr int kTraditional = 1;
constexpr int kEnglish = 2;

// An empty result marks a kind that has no record type; the parser drops such rows, so a new kind
// must be mapped here before it can appear.
QString typeOfKind(qint32 kind)
{
    switch (kind) {
    case 1:
        return QStringLiteral("stock");
    case 2:
        return QStringLiteral("fund");
    case 6:
        return QStringLiteral("index");
    default:
        return {};
    }
}

} // namespace

bool zrParseStockSearchResponse(const QByteArray &body, int language, std::vector<ZRSecurityRecord> &records,
                                QString &error)
{
    // Cleared before any check, so a failed call leaves no records of an earlier search behind.
    records.clear();
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &parseError);
    const QJsonObject root = doc.object();
    const QJsonValue result = root.value(QLatin1String("result"));
    // A body that is no object gives an empty root, so the lookups above are harmless before this
    // test. The mere presence of "error" rejects the reply, even when its value is null; an empty
    // "result" array passes and yields no records.
    if (parseError.error != QJsonParseError::NoError || !doc.isObject() || root.contains(QLatin1String("error")) ||
        !result.isArray()) {
        error = QStringLiteral("Invalid stock search response");
        return false;
    }
    for (const QJsonValue &value : result.toArray()) {
        const QJsonObject e = value.toObject();
        ZRSecurityRecord r;
        r.market = zrReadText(e, "mkt").trimmed().toLower();
        if (!zrIsDirectoryMarket(r.market))
            continue;
        r.symbol = zrReadText(e, "rawSymbol").trimmed().toUpper();
        r.secuType = typeOfKind(zrReadInteger(e, "first"));
        if (r.secuType.isEmpty())
            continue;
        // The reply names the security in the language it was asked in.
        const QString name = zrReadText(e, "name").trimmed();
        // One slot is filled and the other five stay empty; any language other than 1 or 2 lands
        // in the simplified Chinese slot.
        r.names[language == kEnglish         ? ZRSecurityRecord::kEnglishName
                : language == kTraditional ? ZRSecurityRecord::kTraditionalName
                                           : ZRSecurityRecord::kChineseName] = name;
        for (const QJsonValue &k : e.value(QLatin1String("keyList")).toArray()) {
            const QString key = zrJsonText(k).trimmed();
            // Aliases are compared exactly but search keys after folding, so "Abc" and "ABC" give
            // two aliases and one search key.
            if (key.isEmpty() || r.aliases.contains(key))
                continue;
            r.aliases.append(key);
            const QString folded = zrCaseFold(key);
            if (!r.searchKeys.contains(folded))
                r.searchKeys.append(folded);
        }
        // Has to follow the name assignment, since the check looks at the record's names.
        if (zrHasTemporaryCodeName(r))
            continue;
        records.push_back(std::move(r));
    }
    return true;
}
