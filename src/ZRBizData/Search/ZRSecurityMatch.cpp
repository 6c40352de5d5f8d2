/*
 * Grades how well a record fits a keyword and orders the fitting records.
 * zrFilterAndRankSecurities calls zrSecurityMatchKind once per record, drops the negative results
 * and sorts the rest. Both expect the keyword as zrNormaliseSecurityKeyword returns it, because
 * record texts are folded here but the keyword is not.
 */
#include "ZRBizData/Search/ZRSecurityMatch.h"

#include <algorithm>

QString zrNormaliseSecurityKeyword(const QString &keyword)
{
    return zrCaseFold(keyword.trimmed());
}

int zrSecurityMatchKind(const ZRSecurityRecord &record, const QString &q)
{
    // An empty keyword has to stop here, since every string starts with and contains the empty
    // string.
    if (q.isEmpty())
        return -1;
    const QString symbol = zrCaseFold(record.symbol);
    // The tests run from the best kind to the weakest and the first hit returns, so their order is
    // the ranking. For symbol 00700, "00700" gives 0, "007" gives 2 and "070" gives 6.
    if (symbol == q)
        return 0;
    const bool withPinyin = q.size() >= 2;
    const QStringList pinyin = withPinyin ? zrSecurityPinyinKeys(record) : QStringList();
    if (withPinyin && pinyin.contains(q))
        return 1;
    if (symbol.startsWith(q))
        return 2;
    std::array<QString, 3> names = zrSecurityDisplayNames(record);
    for (QString &n : names)
        n = zrCaseFold(n);
    if (std::find(names.cbegin(), names.cend(), q) != names.cend())
        return 3;
    if (std::any_of(names.cbegin(), names.cend(), [&q](const QString &n) { return n.startsWith(q); }))
        return 4;
    if (withPinyin && std::any_of(pinyin.cbegin(), pinyin.cend(), [&q](const QString &k) { return k.startsWith(q); }))
        return 5;
    if (std::any_of(names.cbegin(), names.cend(), [&q](const QString &n) { return n.contains(q); }) ||
        symbol.contains(q) || record.searchKeys.contains(q))
        return 6;
    return -1;
}

namespace {

struct Ranked
{
    int kind;
    ZRSecurityRecord record;
};

void zrRankSecurities(std::vector<Ranked> &ranked)
{
    // Hot degree decides only within one kind: (kind 2, hot 5), (kind 0, hot 0), (kind 2, hot 9)
    // sort to kind 0, then hot 9, then hot 5. Market and symbol settle ties, because std::sort
    // does not keep equal elements in their input order.
    std::sort(ranked.begin(), ranked.end(), [](const Ranked &a, const Ranked &b) {
        if (a.kind != b.kind)
            return a.kind < b.kind;
        if (a.record.hotDegree != b.record.hotDegree)
            return a.record.hotDegree > b.record.hotDegree;
        if (a.record.market != b.record.market)
            return a.record.market < b.record.market;
        return a.record.symbol < b.record.symbol;
    });
}

} // namespace

std::vector<ZRSecurityRecord> zrFilterAndRankSecurities(std::vector<ZRSecurityRecord> records, const QString &q)
{
    if (q.isEmpty())
        return {};
    std::vector<Ranked> ranked;
    ranked.reserve(records.size());
    for (ZRSecurityRecord &r : records) {
        const int kind = zrSecurityMatchKind(r, q);
        if (kind >= 0)
            ranked.push_back({kind, std::move(r)});
    }
    zrRankSecurities(ranked);
    std::vector<ZRSecurityRecord> out;
    out.reserve(ranked.size());
    for (Ranked &r : ranked)
        out.push_back(std::move(r.record));
    return out;
}
