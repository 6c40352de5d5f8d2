// The business-data module's two login-time replies against their anchors,
// both from the reply bytes:
//  - the tick-size tables (three codes, 22 bands) read into decimal-text
//    tables, against Qt parsing the same reply and reading every band's three
//    numbers as integers;
//  - the message centre's unread counters, against Qt parsing the reply and
//    reading the four counters as integers.
// cost_ratio is ours over the anchor.
#include "../common/ZRBenchPair.h"

#include "ZRBizData/MessageCentre/ZRMessageCenterService.h"
#include "ZRBizData/Module/ZRSpreadTableReply.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Times two reply readers, each against a plain Qt JSON read of the same bytes. Each benchmark
// builds its body once, then PairedRun gets two lambdas, ours first and the anchor second, that go
// through the body kReplyBatch times. Parsing sits inside both loops, so its cost weighs on both
// sides and the ratio shows what our reader adds to it. The same constant goes to PairedRun and
// bounds the loops; the three places have to agree.
constexpr int kReplyBatch = 200;

// Builds the reply as compact JSON text, so the benchmark starts from bytes as the module does.
// The tables hold 11, 1 and 10 bands, and inside a table each band starts where the one before it
// ends.
QByteArray spreadReply()
{
    const auto table = [](std::initializer_list<std::array<qint64, 3>> bands) {
        QJsonArray ranges;
        for (const auto &b : bands)
            ranges.append(QJsonObject{{"from", b[0]}, {"to", b[1]}, {"value", b[2]}});
        return ranges;
    };
    const QJsonObject data{
        {"1", table({{10, 250, 1}, {250, 500, 5}, {500, 10000, 10}, {10000, 20000, 20}, {20000, 100000, 50},
                     {100000, 200000, 100}, {200000, 500000, 200}, {500000, 1000000, 500}, {1000000, 2000000, 1000},
                     {2000000, 5000000, 2000}, {5000000, 9995000, 5000}})},
        {"3", table({{500, 9999950, 50}})},
        {"5", table({{10, 1000, 1}, {1000, 5000, 2}, {5000, 10000, 5}, {10000, 20000, 10}, {20000, 100000, 20},
                     {100000, 200000, 50}, {200000, 500000, 100}, {500000, 1000000, 200}, {1000000, 2000000, 500},
                     {2000000, 9999000, 1000}})}};
    return QJsonDocument(QJsonObject{{"result", QJsonObject{{"version", 7}, {"data", data}}}}).toJson(QJsonDocument::Compact);
}

void BM_SpreadTableReply(benchmark::State &state)
{
    const QByteArray body = spreadReply();
    zrbench::PairedRun pair(state, kReplyBatch);
    for (auto _ : state) {
        pair.run(
            [&] {
                for (int i = 0; i < kReplyBatch; ++i) {
                    // ZRSpreadTableReply::read takes the parsed "result" value, not the bytes, so
                    // the parse is done here to keep it in our time too.
                    const QJsonValue result = QJsonDocument::fromJson(body).object().value(QLatin1String("result"));
                    benchmark::DoNotOptimize(ZRSpreadTableReply::read(result).tables.size());
                }
            },
            [&] {
                for (int i = 0; i < kReplyBatch; ++i) {
                    const QJsonObject data = QJsonDocument::fromJson(body)
                                                 .object()
                                                 .value(QLatin1String("result"))
                                                 .toObject()
                                                 .value(QLatin1String("data"))
                                                 .toObject();
                    // The sum has no meaning of its own; it makes the anchor really read every
                    // number. Code "3", for example, adds 3 + 500 + 9999950 + 50 = 10000503.
                    qint64 sum = 0;
                    for (auto it = data.begin(); it != data.end(); ++it) {
                        // The codes are object keys and therefore text, so the anchor converts
                        // them as well.
                        sum += it.key().toInt();
                        for (const QJsonValue &band : it.value().toArray()) {
                            const QJsonObject o = band.toObject();
                            sum += o.value(QLatin1String("from")).toInteger() + o.value(QLatin1String("to")).toInteger()
                                + o.value(QLatin1String("value")).toInteger();
                        }
                    }
                    benchmark::DoNotOptimize(sum);
                }
            });
    }
}
BENCHMARK(BM_SpreadTableReply)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_UnreadReply(benchmark::State &state)
{
    // The total agrees with the other counters, 3 + 1 + 0 = 4. The reply must stay one that
    // readReply accepts, since its result is dereferenced below without a check.
    const QByteArray body =
        R"({"jsonrpc":"2.0","id":null,"result":{"messageCenter":3,"cardCenter":1,"todoPending":0,"totalUnread":4}})";
    zrbench::PairedRun pair(state, kReplyBatch);
    for (auto _ : state) {
        pair.run(
            [&] {
                // Here the reader gets the raw bytes and parses them itself, unlike the tick-size
                // reader above, so no parse is written out on this side.
                for (int i = 0; i < kReplyBatch; ++i)
                    benchmark::DoNotOptimize(ZRMessageCenterService::readReply(body)->totalUnread);
            },
            [&] {
                for (int i = 0; i < kReplyBatch; ++i) {
                    const QJsonObject r =
                        QJsonDocument::fromJson(body).object().value(QLatin1String("result")).toObject();
                    // Adding the four counters (3 + 1 + 0 + 4 = 8) forces a lookup of each one.
                    // toInt gives 0 for a missing key, so a renamed counter would not stop the
                    // anchor, only change what it measures.
                    benchmark::DoNotOptimize(r.value(QLatin1String("messageCenter")).toInt()
                                             + r.value(QLatin1String("cardCenter")).toInt()
                                             + r.value(QLatin1String("todoPending")).toInt()
                                             + r.value(QLatin1String("totalUnread")).toInt());
                }
            });
    }
}
BENCHMARK(BM_UnreadReply)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
