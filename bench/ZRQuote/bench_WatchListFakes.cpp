// The watch list's two hot paths: a quote push read against 1 000 subscribed
// codes, and the price and change texts of 1 000 rows.
#include "ZRBenchPair.h"

#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Message/ZRMessageBody.h"
#include "ZRQuote/WatchList/Format/ZRWatchListFormat.h"
#include "ZRQuote/WatchList/Repository/ZRWatchListRepository.h"
#include "ZRUIKit/Support/ZRFakeQuoteDataService.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <memory>
#include <vector>

namespace {

// Each benchmark here hands the watch-list code and a plain Qt anchor the same input. For pushes,
// one set of bodies is wrapped as messages for the repository and also kept as raw bytes for the
// anchor, which parses the JSON and looks each code up in a set. For texts, one vector of rows
// feeds both formatters. The input is built outside the timed lambdas, so only reading and
// formatting are compared.
constexpr int kWatchListSubscribed = 1000;
constexpr int kWatchListCodesPerPush = 100;
constexpr int kWatchListPushes = 50;
constexpr int kWatchListRows = 1000;

QString watchListBenchCode(int i)
{
    // Pads to five digits, so 42 gives hk00042. Indexes 0 to 999 are handed to the repository as
    // subscribed; 1000 to 1999 appear only in pushes.
    return QStringLiteral("hk%1").arg(i, 5, 10, QLatin1Char('0'));
}

// Pushes of 100 codes each, half of them subscribed, in the push manager's form.
std::vector<QByteArray> watchListPushBodies()
{
    std::vector<QByteArray> bodies;
    for (int p = 0; p < kWatchListPushes; ++p) {
        QStringList codes;
        // Odd i is moved on by 1000, into the other half of the 2000 codes. In push 0, i = 0 gives
        // code 0, which is subscribed, and i = 1 gives 1002, which is not. The p * 37 term starts
        // each push at a different code.
        for (int i = 0; i < kWatchListCodesPerPush; ++i)
            codes << watchListBenchCode((p * 37 + i * 2 + (i % 2) * kWatchListSubscribed) % (2 * kWatchListSubscribed));
        bodies.push_back(ZRFakeQuoteDataService::pushJson({{QStringLiteral("mqt"), codes}}));
    }
    return bodies;
}

void BM_WatchListPushVersusJsonAndSet(benchmark::State &state)
{
    IZRMessageDispatch::init();
    ZRFakeQuoteDataService fake;
    ZRWatchListRepository repository;
    QStringList subscribed;
    for (int i = 0; i < kWatchListSubscribed; ++i)
        subscribed << watchListBenchCode(i);
    repository.setBriefCodes(subscribed);
    const QSet<QString> set(subscribed.cbegin(), subscribed.cend());
    std::vector<std::shared_ptr<ZRMessageBody>> messages;
    const std::vector<QByteArray> bodies = watchListPushBodies();
    for (const QByteArray &bytes : bodies) {
        auto body = std::make_shared<ZRMessageBody>();
        body->set_exdata(bytes.constData(), size_t(bytes.size()));
        messages.push_back(body);
    }
    qsizetype hits = 0;
    // Gives the signal a cheap receiver. The sum runs over all iterations, so it is not a count
    // per push.
    QObject::connect(&repository, &ZRWatchListRepository::briefQuotesUpdated,
                     [&hits](const QStringList &codes) { hits += codes.size(); });

    zrbench::PairedRun pair(state, kWatchListPushes);
    for (auto _ : state) {
        pair.run(
            [&] {
                for (const auto &message : messages)
                    repository.onQuotePushNotify(message);
            },
            [&] {
                for (const QByteArray &bytes : bodies) {
                    QStringList found;
                    // Qt's JSON accessors return empty arrays on a mismatch, so if the push form
                    // changed the anchor would do less work without any error.
                    const QJsonArray events = QJsonDocument::fromJson(bytes).array();
                    for (const QJsonValue &event : events)
                        for (const QJsonValue &code : event.toObject().value(QLatin1String("codes")).toArray())
                            if (set.contains(code.toString()))
                                found << code.toString();
                    benchmark::DoNotOptimize(found);
                }
            });
    }
    benchmark::DoNotOptimize(hits);
}

void BM_WatchListTextsVersusNumber(benchmark::State &state)
{
    struct Row
    {
        qint64 price;
        double percent;
    };
    std::vector<Row> rows;
    // Row 1 gets price 10000 + 7919 = 17919, which the anchor writes as 17.919, and change (31 -
    // 1000) / 100 = -9.69. Changes span -10.00 to 9.99 with both signs, and no row is exactly
    // zero.
    for (int i = 0; i < kWatchListRows; ++i)
        rows.push_back({10000 + qint64(i) * 7919 % 900000, double((i * 31) % 2000 - 1000) / 100.0});
    zrbench::PairedRun pair(state, kWatchListRows);
    for (auto _ : state) {
        pair.run(
            [&] {
                for (const Row &row : rows) {
                    QString price = zrFormatQuotePrice(kZRWatchListMarketHk, row.price, 3);
                    QString change = zrFormatChangePercent(row.percent);
                    benchmark::DoNotOptimize(price);
                    benchmark::DoNotOptimize(change);
                }
            },
            [&] {
                for (const Row &row : rows) {
                    QString price = QString::number(double(row.price) / 1000.0, 'f', 3);
                    QString change = QString::number(row.percent, 'f', 2);
                    benchmark::DoNotOptimize(price);
                    benchmark::DoNotOptimize(change);
                }
            });
    }
}

} // namespace

BENCHMARK(BM_WatchListPushVersusJsonAndSet)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WatchListTextsVersusNumber)->UseManualTime()->Unit(benchmark::kMicrosecond);
