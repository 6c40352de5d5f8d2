// Pushes merged in place and rows shared between lists, against the whole
// lists built again from scratch.
#include "ZRUIKit/TickPanel/ZRQuoteTickOrder.h"
#include "ZRUIKit/TickPanel/ZRQuoteTickRowList.h"
#include "ZRUIKit/TickPanel/ZRQuoteTickRows.h"
#include "ZRUIKit/TickPanel/ZRQuoteTickWidestTexts.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Every field except price follows from the id, so two calls with the same id build equal ticks
// and a merge can be judged by value. A negative time asks for the derived one: id 500 gives time
// 93500000, volume 400 and dir 2.
ZRTradeDetail shareTick(qint64 id, qint64 price = 1000, qint64 time = -1)
{
    ZRTradeDetail tick;
    tick.id = id;
    tick.time = time >= 0 ? time : 93000000 + (id % 3600) * 1000;
    tick.price = price;
    tick.volume = 100 * (1 + id % 7);
    tick.dir = int(id % 3);
    tick.code = QStringLiteral("hk00700");
    return tick;
}

// Ids from `newest` down, one apart.
QList<ZRTradeDetail> shareTicks(qint64 newest, int count)
{
    QList<ZRTradeDetail> ticks;
    for (qint64 id = newest; id > newest - count; --id)
        ticks.append(shareTick(id));
    return ticks;
}

// Order counts as well as content. The comparison also covers fields that shareTick leaves alone,
// so a merge that lost or mixed up one of them would show.
bool sameTicks(const QList<ZRTradeDetail> &a, const QList<ZRTradeDetail> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const ZRTradeDetail &x = a.at(i);
        const ZRTradeDetail &y = b.at(i);
        if (x.id != y.id || x.time != y.time || x.price != y.price || x.volume != y.volume || x.dir != y.dir
            || x.flg != y.flg || x.code != y.code || x.type != y.type || x.period != y.period)
            return false;
    }
    return true;
}

// A push as the repository merged it by copying the whole list: the new
// list, or nothing when its length and newest id stay.
std::optional<QList<ZRTradeDetail>> wholeListMerge(const QList<ZRTradeDetail> &kept,
                                                   const QList<ZRTradeDetail> &incoming, qsizetype head)
{
    if (incoming.isEmpty())
        return std::nullopt;
    // With nothing kept, the incoming ticks still go through mergeTicks, so they come out ordered
    // and with repeated keys resolved like any other push.
    if (kept.isEmpty())
        return mergeTicks({}, incoming);
    // first() needs a length within the list, so a head longer than the list shrinks to it: 40
    // kept ticks with a head of 300 are all merged and no tail remains.
    const qsizetype n = qMin(kept.size(), head);
    QList<ZRTradeDetail> candidate = mergeTicks(kept.first(n), incoming);
    // A merged tick may have the key of the tail's first tick; skipping that kept one stops the
    // key from appearing twice. With 1000 ticks from 500 down and a head of 300, the tail starts
    // at id 200. An incoming 200 ends the candidate, so the tail is taken from index 301.
    qsizetype tailStart = n;
    while (!candidate.isEmpty() && tailStart < kept.size()
           && tickKey(candidate.constLast()) == tickKey(kept.at(tailStart)))
        ++tailStart;
    for (qsizetype i = tailStart; i < kept.size(); ++i)
        candidate.append(kept.at(i));
    // A correction alone changes neither length nor newest id, so it counts as no change and is
    // discarded. The same correction beside a new tick passes, because the length grows.
    if (candidate.size() == kept.size() && candidate.constFirst().id == kept.constFirst().id)
        return std::nullopt;
    return candidate;
}

// The cached pushes in these tests arrive in ascending order while kept lists run newest first, so
// the merge has to put them in order itself.
QList<ZRTradeDetail> oldestFirst(const QList<ZRTradeDetail> &ticks)
{
    return QList<ZRTradeDetail>(ticks.crbegin(), ticks.crend());
}

} // namespace

// Each case runs through wholeListMerge and through mergePushedTicksInto, and the two must agree
// on whether anything changed and on the resulting list. The change record is then checked
// separately, because the row tests below build on it.
TEST(TickPushMerge, InPlaceMergeGivesTheWholeListMergeAndSaysWhatItKept)
{
    ZRTradeDetail corrected = shareTick(500, 7777);
    // Its case joins ids 500 to 481 with 479 and below, so this tick fills the one gap, inside the
    // head.
    ZRTradeDetail late = shareTick(480);
    QList<ZRTradeDetail> withDuplicate = shareTicks(500, 400);
    // The list starts at 500, so 495 already sits at index 5; the second one goes in between 491
    // and 490, away from its twin.
    withDuplicate.insert(10, shareTick(495, 1)); // a key twice in the head: the head is merged as it is
    QList<ZRTradeDetail> byTime;
    // Ten ticks from 93010000 down to 93001000, all with id 0. Their ids cannot tell them apart,
    // so in this case a change shows only through the length.
    for (qint64 time = 93010000; time > 93000000; time -= 1000)
        byTime.append(shareTick(0, 1000, time));
    // The head is how many of the newest kept ticks take part in the merge; those after it are
    // carried over as the tail.
    struct MergeCase {
        const char *name;
        QList<ZRTradeDetail> kept;
        QList<ZRTradeDetail> incoming;
        qsizetype head;
    };
    const QList<MergeCase> cases = {
        {"one new tick", shareTicks(500, 1000), {shareTick(501)}, 300},
        {"the cache: its newest 100, oldest first", shareTicks(500, 1000), oldestFirst(shareTicks(502, 100)), 300},
        {"only kept ticks", shareTicks(500, 1000), oldestFirst(shareTicks(500, 100)), 300},
        {"a correction alone", shareTicks(500, 1000), {corrected}, 300},
        {"a correction and a new tick", shareTicks(500, 1000), {corrected, shareTick(501)}, 300},
        {"a late tick inside the head", shareTicks(500, 1000).mid(0, 20) + shareTicks(479, 900), {late}, 300},
        {"a tick repeating the first of the tail", shareTicks(500, 1000), {shareTick(501), shareTick(200, 5)}, 300},
        {"a tick older than everything", shareTicks(500, 600), {shareTick(501), shareTick(-900)}, 300},
        {"a key twice in the incoming: the last wins", shareTicks(500, 50), {shareTick(501, 1), shareTick(501, 2)},
         300},
        {"fewer kept than the head", shareTicks(500, 40), oldestFirst(shareTicks(505, 100)), 300},
        {"nothing kept", {}, oldestFirst(shareTicks(10, 5)), 300},
        {"nothing incoming", shareTicks(500, 10), {}, 300},
        {"a key twice in the kept head", withDuplicate, {shareTick(501)}, 300},
        {"ticks keyed by time", byTime, {shareTick(0, 5, 93011000), shareTick(0, 6, 93005000)}, 300},
        {"no head", shareTicks(500, 10), {shareTick(501)}, 0},
    };
    for (const MergeCase &c : cases) {
        const std::optional<QList<ZRTradeDetail>> expected = wholeListMerge(c.kept, c.incoming, c.head);
        QList<ZRTradeDetail> kept = c.kept;
        const QList<ZRTradeDetail> before = kept; // shares the list: it must stay as it was
        const std::optional<ZRTickListChange> change = mergePushedTicksInto(kept, c.incoming, c.head);
        // This must stop the test on a mismatch, since the lines below dereference both optionals
        // on the strength of it.
        ASSERT_EQ(change.has_value(), expected.has_value()) << c.name;
        EXPECT_TRUE(sameTicks(before, c.kept)) << c.name << ": a list shared with the kept one";
        if (!change) {
            // When no change is reported the list must be untouched too: a correction that was
            // turned down may not have been written in place already.
            EXPECT_TRUE(sameTicks(kept, c.kept)) << c.name;
            continue;
        }
        EXPECT_TRUE(sameTicks(kept, *expected)) << c.name;
        // What it says it kept is what the list before held there.
        ASSERT_EQ(change->newCount + change->keptCount, kept.size()) << c.name;
        // mid() cuts a range that is too long without complaint, so the bound is checked before
        // the runs are compared.
        ASSERT_LE(change->keptFrom + change->keptCount, c.kept.size()) << c.name;
        EXPECT_TRUE(sameTicks(kept.mid(change->newCount, change->keptCount),
                              c.kept.mid(change->keptFrom, change->keptCount)))
            << c.name;
    }
    // A push of one tick keeps every kept tick and says so.
    QList<ZRTradeDetail> kept = shareTicks(500, 1000);
    // Only 501 is new; ids 500 to 402 repeat kept ticks unchanged. So one new tick is followed by
    // all 1000 old ones, taken from index 0.
    EXPECT_EQ(mergePushedTicksInto(kept, oldestFirst(shareTicks(501, 100)), 300), (ZRTickListChange{1, 0, 1000}));
}

// The number goes into the texts, so rows with different numbers differ and a misplaced row is
// noticed. Negative numbers work as well and serve for older rows.
ZRQuoteTickRow numberedRow(int n)
{
    ZRQuoteTickRow row;
    row.timeText = QString::number(n);
    row.priceText = QStringLiteral("p%1").arg(n);
    row.side = uint8_t(n % 3);
    return row;
}

// The count is a number of rows for every operation except "edit", where it is the index of the
// row to change.
struct RowListStep {
    const char *op;
    int count;
};

// Across chunk boundaries at both ends, edits in shared chunks.
const QList<RowListStep> kRowListSteps = {
    {"prepend", 300}, {"removeNewest", 10}, {"prepend", 5}, {"removeOldest", 270}, {"prepend", 600},
    {"edit", 3},      {"older", 40},        {"removeNewest", 256}, {"edit", 500},  {"prepend", 1},
    {"removeOldest", 1000}, {"prepend", 2}};

// The step on the list and on a plain list of the same rows; `next` numbers the new rows.
void applyRowListStep(ZRQuoteTickRowList &list, QList<ZRQuoteTickRow> &reference, const RowListStep &step, int &next)
{
    // Comparing two plain C strings with == would compare their addresses; QByteArray compares the
    // characters.
    const QByteArray op = step.op;
    if (op == "prepend") {
        for (int i = 0; i < step.count; ++i) {
            list.prependNewest(numberedRow(++next));
            reference.prepend(numberedRow(next));
        }
    } else if (op == "removeNewest") {
        list.removeNewest(step.count);
        // The plain list needs its count clamped here, while the row list gets the raw count and
        // has to cope with one larger than its size. The steps rely on this when 1000 rows are
        // removed from 410.
        reference.remove(0, qMin<qsizetype>(step.count, reference.size()));
    } else if (op == "removeOldest") {
        list.removeOldest(step.count);
        reference.resize(qMax<qsizetype>(0, reference.size() - step.count));
    } else if (op == "edit") {
        // An index past the end falls on the oldest row: edit 500 on 409 rows changes row 408. The
        // list must not be empty, or the index would be -1.
        const qsizetype index = qMin<qsizetype>(step.count, list.size() - 1);
        list[index].volumeText = QStringLiteral("edited");
        reference[index].volumeText = QStringLiteral("edited");
    } else if (op == "older") {
        QList<ZRQuoteTickRow> older;
        // Negated numbers keep these rows distinct from the prepended ones, while the shared
        // counter still moves on so that no number is used twice.
        for (int i = 0; i < step.count; ++i)
            older.append(numberedRow(-(++next)));
        list.appendOldest(older);
        reference.append(older);
    }
}

// Rows as comparable texts, sorted: the rows of a list as a multiset.
QStringList rowKeys(const QList<ZRQuoteTickRow> &rows)
{
    QStringList keys;
    for (const ZRQuoteTickRow &row : rows)
        keys << row.timeText + QLatin1Char('|') + row.priceText + QLatin1Char('|') + row.volumeText
                    + QLatin1Char('|') + QString::number(row.side) + QString::number(row.trend);
    keys.sort();
    return keys;
}

// One row may stand on both sides, when a chunk was copied and its unchanged rows are no longer
// shared. Only the net effect has to be right.
struct RowListDifference {
    QList<ZRQuoteTickRow> added;
    QList<ZRQuoteTickRow> dropped;
};

RowListDifference rowListDifference(const ZRQuoteTickRowList &now, const ZRQuoteTickRowList &before)
{
    RowListDifference difference;
    now.compareWith(
        before, [&](const ZRQuoteTickRow &row) { difference.added.append(row); },
        [&](const ZRQuoteTickRow &row) { difference.dropped.append(row); });
    return difference;
}

// The rows before, less those dropped, with those added: the rows now.
void expectDifferenceLeadsTo(const ZRQuoteTickRowList &now, const ZRQuoteTickRowList &before,
                             const RowListDifference &difference, const char *what)
{
    QStringList rows = rowKeys(before.toList());
    for (const QString &key : rowKeys(difference.dropped)) {
        // Removing one occurrence at a time keeps count of equal rows, so dropping a row once does
        // not excuse a second copy of it. A failed assertion here leaves only this helper, not the
        // test that called it.
        const qsizetype at = rows.indexOf(key);
        ASSERT_GE(at, 0) << what << ": dropped a row it did not hold: " << key.toStdString();
        rows.removeAt(at);
    }
    rows << rowKeys(difference.added);
    // The added keys were put at the end, so the list needs sorting again before it can match the
    // sorted keys.
    rows.sort();
    EXPECT_EQ(rows, rowKeys(now.toList())) << what;
}

TEST(TickRowList, EditsLeaveEveryCopyAsItWas)
{
    ZRQuoteTickRowList list;
    QList<ZRQuoteTickRow> reference;
    QList<std::pair<ZRQuoteTickRowList, QList<ZRQuoteTickRow>>> copies;
    int next = 0;
    // A copy after every step.
    for (const RowListStep &step : kRowListSteps) {
        applyRowListStep(list, reference, step, next);
        ASSERT_EQ(list.size(), reference.size()) << step.op;
        EXPECT_EQ(list.toList(), reference) << step.op;
        copies.append({list, reference});
    }
    // The copies are checked only after the last step, so a write that leaked into a shared chunk
    // at any later step is caught. The equality check uses a list built from plain rows, which
    // shares nothing, so it must compare values.
    for (const auto &[copy, rows] : copies) {
        EXPECT_EQ(QList<ZRQuoteTickRow>(copy), rows);
        EXPECT_TRUE(copy == ZRQuoteTickRowList(rows));
    }
    // The test requires a moved-from list to be empty, which is more than the language promises
    // for a moved-from object.
    ZRQuoteTickRowList moved = std::move(list);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(moved.toList(), reference);
}

TEST(TickRowList, ComparedWithAnEarlierCopyItNamesOnlyTheRowsAddedAndDropped)
{
    // The limit below holds only while a chunk has at most this many rows. A larger chunk size
    // needs this value raised, along with the 256 in the widest-texts test.
    constexpr qsizetype kChunk = 256;
    ZRQuoteTickRowList list;
    QList<ZRQuoteTickRow> reference;
    QList<ZRQuoteTickRowList> copies;
    int next = 0;
    for (const RowListStep &step : kRowListSteps) {
        const ZRQuoteTickRowList before = list;
        applyRowListStep(list, reference, step, next);
        const RowListDifference difference = rowListDifference(list, before);
        expectDifferenceLeadsTo(list, before, difference, step.op);
        // The rows the step changed, and at most a chunk copied at either
        // end; an older page lays the list out anew.
        const QByteArray op = step.op;
        // An edit changes one row wherever it lies. Copying its chunk can report up to 256 rows
        // dropped and 256 added, which the two chunks of slack allow for.
        const qsizetype changed = op == "edit" ? 1 : step.count;
        if (op != "older")
            EXPECT_LE(difference.added.size() + difference.dropped.size(), changed + 2 * kChunk) << step.op;
        copies.append(list);
    }
    // Against any earlier copy, against itself, against a list that shares nothing.
    for (qsizetype i = 0; i < copies.size(); ++i)
        expectDifferenceLeadsTo(list, copies.at(i), rowListDifference(list, copies.at(i)), kRowListSteps.at(i).op);
    const RowListDifference same = rowListDifference(list, list);
    EXPECT_TRUE(same.added.isEmpty() && same.dropped.isEmpty());
    const ZRQuoteTickRowList rebuilt(reference);
    // Both lists hold equal rows but share no chunk, and all of them are still expected as added:
    // the comparison goes by sharing, not by value.
    const RowListDifference apart = rowListDifference(rebuilt, list);
    EXPECT_EQ(apart.added.size(), list.size());
    expectDifferenceLeadsTo(rebuilt, list, apart, "rebuilt");
    expectDifferenceLeadsTo(list, ZRQuoteTickRowList(), rowListDifference(list, ZRQuoteTickRowList()), "from none");
    expectDifferenceLeadsTo(ZRQuoteTickRowList(), list, rowListDifference(ZRQuoteTickRowList(), list), "to none");

    // A push onto many rows and the oldest let go, as the live list does: two rows, however many are held.
    ZRQuoteTickRowList many;
    for (int i = 0; i < 10000; ++i)
        many.prependNewest(numberedRow(++next));
    ZRQuoteTickRowList pushed = many;
    pushed.prependNewest(numberedRow(++next));
    pushed.removeOldest(1);
    const RowListDifference push = rowListDifference(pushed, many);
    // No slack for a copied chunk here: the new row and the departed one are all that may be
    // reported, which keeps the cost of a push independent of the rows held.
    ASSERT_EQ(push.added.size(), 1);
    ASSERT_EQ(push.dropped.size(), 1);
    EXPECT_EQ(push.added.constFirst(), numberedRow(next));
    EXPECT_EQ(push.dropped.constFirst(), many.at(many.size() - 1));
}

// Widths as text lengths, each measure counted.
TEST(TickWidestTexts, APushMeasuresTheRowsItAddsAndDropsAndTheWidestLeavingNarrows)
{
    int measured = 0;
    const ZRQuoteTickWidestTexts::Measure measure = [&measured](const QString &text) {
        ++measured;
        return int(text.size());
    };
    const auto trade = [](const char *price, const char *volume) {
        return ZRQuoteTickRow{QStringLiteral("10:00:00"), QLatin1String(price), QLatin1String(volume), 0, 0};
    };
    ZRQuoteTickRowList rows;
    for (int i = 0; i < 10000; ++i)
        rows.prependNewest(i % 2 ? trade("9.99", "1.5K") : trade("10.00", "999"));
    ZRQuoteTickWidestTexts widest;
    widest.fit(rows, measure);
    // Two texts for each of 10000 rows. Equal texts are measured again each time, and the widest
    // are "10.00" with 5 characters and "1.5K" with 4.
    EXPECT_EQ(measured, 20000);
    EXPECT_EQ(std::pair(widest.price(), widest.volume()), std::pair(5, 4));

    // A letGo of zero or more is a push followed by that many of the oldest rows leaving. A
    // negative one is a correction that replaces the two newest rows with this one.
    struct Push {
        ZRQuoteTickRow row;
        qsizetype letGo;
        int price;
        int volume;
    };
    // Wider figures arrive as the oldest trades go; then corrections take back the newest, the wide ones too.
    const QList<Push> pushes = {{trade("100.00", "2.5K"), 1, 6, 4}, {trade("9.99", "15.0K"), 1, 6, 5},
                                {trade("9.99", "1.5K"), 2, 6, 5},   {trade("10.00", "999"), -1, 6, 4},
                                {trade("10.00", "999"), -1, 5, 4}};
    for (const Push &push : pushes) {
        // The copy shares its chunks with the rows fitted last, which is what lets fit() measure
        // only the difference. A list built anew would be measured whole.
        ZRQuoteTickRowList pushed = rows;
        if (push.letGo >= 0) {
            pushed.prependNewest(push.row);
            pushed.removeOldest(push.letGo);
        } else {
            // The first correction removes the row with "15.0K", so the volume narrows from 5 to 4
            // while "100.00" keeps the price at 6. The second removes "100.00" too, and the price
            // returns to 5.
            pushed.removeNewest(2);
            pushed.prependNewest(push.row);
        }
        measured = 0;
        // The limit is two texts per row, for rows both added and dropped, with up to 256 on each
        // side: 1024 measures against 20000 for a full pass.
        widest.fit(pushed, measure);
        // The rows that differ, at most a chunk of them copied: never all the rows held.
        EXPECT_LE(measured, 2 * 2 * 256) << push.row.priceText.toStdString();
        EXPECT_EQ(std::pair(widest.price(), widest.volume()), std::pair(push.price, push.volume))
            << push.row.priceText.toStdString() << " " << push.row.volumeText.toStdString();
        rows = pushed;
    }
    // Another font: every row measured again.
    widest.reset();
    measured = 0;
    widest.fit(rows, measure);
    // The pushes left 9997 rows, so a full pass takes 19994 measures.
    EXPECT_EQ(measured, 2 * rows.size());
    EXPECT_EQ(std::pair(widest.price(), widest.volume()), std::pair(5, 4));
    widest.fit(ZRQuoteTickRowList(), measure);
    EXPECT_EQ(std::pair(widest.price(), widest.volume()), std::pair(0, 0));
}

TEST(TickRowList, RowsFollowPushesPagesAndTrimsAsRowsBuiltAfresh)
{
    QList<ZRTradeDetail> kept = shareTicks(1000, 500);
    ZRQuoteTickRowList rows = buildTickRows(kept, 3, 1003, kZRMarketHk);
    // The lambda captures by reference, so each call compares the current rows with the current
    // ticks. The updates must pass the same last three arguments as the build, or the two would
    // differ for that reason alone.
    const auto expectFresh = [&](const char *step) {
        EXPECT_EQ(rows.toList(), buildTickRows(kept, 3, 1003, kZRMarketHk)) << step;
    };
    // Pushes of the cache's newest 100, some with a correction or a late tick.
    for (qint64 newest = 1001; newest <= 1400; newest += 1 + newest % 3) {
        // Ids run upwards from newest - 99, so index 50 is id newest - 49, well within the head of
        // 300. The push for 1010, for example, reprices 961, and the next push brings that id with
        // its usual price again.
        QList<ZRTradeDetail> cached = oldestFirst(shareTicks(newest, 100));
        if (newest % 5 == 0)
            cached[50].price = 999; // a correction in the head
        if (newest % 7 == 0)
            cached.removeAt(90); // arrives later
        const ZRQuoteTickRowList before = rows;
        // A plain list of the same rows, held beside the shared copy: if the update wrote into a
        // shared chunk, the copy would change and this would not.
        const QList<ZRQuoteTickRow> beforeRows = before.toList();
        // The merge has to come first, since the row update reads the ticks already merged and
        // uses the change to see which old rows still apply.
        if (const std::optional<ZRTickListChange> change = mergePushedTicksInto(kept, cached, 300))
            rows = updateTickRowList(rows, kept, *change, 3, 1003, kZRMarketHk);
        expectFresh("push");
        EXPECT_EQ(before.toList(), beforeRows) << "the rows handed out before stay";
    }
    // An older page after the kept ticks, then the oldest let go.
    const ZRTickListChange page{0, 0, kept.size()};
    ZRTickPage older;
    older.ticks = shareTicks(kept.constLast().id - 1, 300);
    kept = appendOlderTicks(kept, older);
    rows = updateTickRowList(rows, kept, page, 3, 1003, kZRMarketHk);
    expectFresh("older page");
    const qsizetype size = kept.size();
    // Here the kept count is smaller than the number of rows held, so the update has to let the
    // 200 oldest rows go.
    kept.resize(size - 200);
    rows = updateTickRowList(rows, kept, ZRTickListChange{0, 0, kept.size()}, 3, 1003, kZRMarketHk);
    expectFresh("trimmed");
    // A change that does not fit the rows builds them all.
    rows = updateTickRowList(ZRQuoteTickRowList(), kept, ZRTickListChange{0, 0, kept.size()}, 3, 1003, kZRMarketHk);
    expectFresh("no rows to keep");
    kept = shareTicks(5000, 3);
    // All three ticks are declared new and none kept, so no row of the previous list may survive.
    rows = updateTickRowList(rows, kept, ZRTickListChange{kept.size(), 0, 0}, 3, 1003, kZRMarketHk);
    expectFresh("a new list");
}
