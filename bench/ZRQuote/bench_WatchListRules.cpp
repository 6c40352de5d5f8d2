// The watch-list rules on a large list (30 groups of 500 stocks): one
// mutation of each kind against the least any implementation does with the
// text (parse it and write it back), and the normalised view of the parsed
// groups against parsing the text into groups.
#include "ZRBenchPair.h"

#include "ZRBizData/WatchList/ZRWatchListGroups.h"
#include "ZRQuote/WatchList/Service/ZRWatchListService.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The benchmarks share one generated JSON text, which is never modified, so every iteration meets
// the same input. The mutation benchmark builds a mutation for the kind given as its argument,
// checks once that it changes the text, then times it against a parse and write. The normalising
// benchmark parses the groups once up front and times only the step after parsing against the
// parsing itself. The mutations are chosen to fit the generated groups, so the two builders must
// be changed together.
constexpr int kRulesBenchGroups = 30;
constexpr int kRulesBenchStocks = 500;

QString rulesBenchSymbol(int i)
{
    return i % 2 ? QStringLiteral("us%1").arg(i, 5, 10, QLatin1Char('0'))
                 : QStringLiteral("hk%1").arg(i, 5, 10, QLatin1Char('0'));
}

// Groups 0-3, 7 and 8, then user groups from 21; each holds 500 of 2 000
// symbols, the first of group 0 pinned.
QString rulesBenchDocument()
{
    QJsonArray groups;
    for (int g = 0; g < kRulesBenchGroups; ++g) {
        // g = 6 becomes id 21 and g = 29 becomes id 44, the last group.
        const int id = g < 4 ? g : g == 4 ? 7 : g == 5 ? 8 : 15 + g;
        QJsonArray stocks;
        for (int s = 0; s < kRulesBenchStocks; ++s) {
            // The step of 3 shares no factor with 2000, so no symbol repeats within a group, while
            // neighbouring groups overlap. Group 0 starts 0, 3, 6, 9 and group 1 starts at 131.
            stocks.append(QJsonObject{{QStringLiteral("symbol"), rulesBenchSymbol((g * 131 + s * 3) % 2000)},
                                      {QStringLiteral("type3"), 10001},
                                      {QStringLiteral("isSpecialAttention"), false},
                                      {QStringLiteral("isFixedTop"), g == 0 && s == 0},
                                      {QStringLiteral("isUseRemark"), false},
                                      {QStringLiteral("remarkName"), QString()},
                                      {QStringLiteral("remarkDesc"), QString()}});
        }
        groups.append(QJsonObject{{QStringLiteral("group_id"), id},
                                  {QStringLiteral("group_name"), QStringLiteral("g%1").arg(id)},
                                  {QStringLiteral("group_hidden"), false},
                                  {QStringLiteral("stocks"), stocks}});
    }
    return QString::fromUtf8(QJsonDocument(groups).toJson(QJsonDocument::Compact));
}

// A mutation of the kind that changes the benchmark's document.
ZRWatchListMutation rulesBenchMutation(EnZRWatchListMutationKind kind)
{
    ZRWatchListMutation m;
    m.kind = kind;
    m.groupId = 21;
    // Default for kinds without their own case below. Group 21 is g = 6 and starts at 786, so its
    // stock 492 is (786 + 1476) % 2000 = 262: the symbol is in the group.
    m.secu.symbol = rulesBenchSymbol(262);
    switch (kind) {
    case kZRWatchListAddToGroup:
    case kZRWatchListAddToDefaultGroups:
        // Generated indexes stay below 2000, so no group holds this code yet and adding it is a
        // real change.
        m.secu.symbol = QStringLiteral("hk99999");
        break;
    case kZRWatchListCreateGroup:
    case kZRWatchListRenameGroup:
        m.secu.symbol.clear();
        m.groupName = QStringLiteral("bench");
        break;
    case kZRWatchListReorderGroups:
        // The document has these groups in the order 0, 21, 44, so this reverses them.
        m.groupIds = {44, 21, 0};
        break;
    case kZRWatchListReorderStocks:
        m.groupId = 0;
        // Group 0 holds these as 3, 6, 9, so the order asked for differs.
        m.symbols = {rulesBenchSymbol(9), rulesBenchSymbol(3), rulesBenchSymbol(6)};
        break;
    case kZRWatchListPinStock:
        m.groupId = 1;
        // Index 731 is 131 + 200 * 3, stock 200 of group 1, which is not pinned.
        m.secu.symbol = rulesBenchSymbol(431 + 300);
        break;
    case kZRWatchListUnpinStock:
        m.groupId = 0;
        // The only pinned stock in the document.
        m.secu.symbol = rulesBenchSymbol(0);
        break;
    default:
        break;
    }
    return m;
}

void BM_WatchListMutationVersusParse(benchmark::State &state)
{
    const QString text = rulesBenchDocument();
    const ZRWatchListMutation m = rulesBenchMutation(EnZRWatchListMutationKind(state.range(0)));
    // A mutation without effect could return early and give a flattering time, so it is reported
    // as an error instead.
    if (!ZRWatchListService::applyMutation(text, m).changed) {
        state.SkipWithError("the mutation changes nothing");
        return;
    }
    zrbench::PairedRun pair(state, 1);
    for (auto _ : state) {
        pair.run(
            [&] {
                ZRWatchListMutationResult r = ZRWatchListService::applyMutation(text, m);
                benchmark::DoNotOptimize(r);
            },
            [&] {
                QString out = QString::fromUtf8(QJsonDocument::fromJson(text.toUtf8()).toJson(QJsonDocument::Compact));
                benchmark::DoNotOptimize(out);
            });
    }
}

void BM_WatchListNormalizeVersusParse(benchmark::State &state)
{
    const QString text = rulesBenchDocument();
    // The groups travel as a JSON string inside the object, not as a nested array, so fromJson has
    // to parse the text itself.
    const QJsonObject reply{{QStringLiteral("version"), 1}, {QStringLiteral("groups"), text}};
    const QList<ZRSecuGroup> groups = ZRWatchListGroups::fromJson(reply).parsedGroups;
    zrbench::PairedRun pair(state, 1);
    for (auto _ : state) {
        pair.run(
            [&] {
                QList<ZRSecuGroup> normalized = ZRWatchListService::normalizeGroups(groups);
                benchmark::DoNotOptimize(normalized);
            },
            [&] {
                ZRWatchListGroups parsed = ZRWatchListGroups::fromJson(reply);
                benchmark::DoNotOptimize(parsed);
            });
    }
}

} // namespace

// The argument is cast straight to the mutation kind, so a kind numbered above 11 is not measured
// until this range grows.
BENCHMARK(BM_WatchListMutationVersusParse)->DenseRange(0, 11)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WatchListNormalizeVersusParse)->UseManualTime()->Unit(benchmark::kMillisecond);
