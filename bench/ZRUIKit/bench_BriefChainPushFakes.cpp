// One quote push through the brief card's data chain: message 256 naming the
// code makes the repository re-read the service's cached quote and merge it,
// parse the merged object (ZRQuoteTick::fromJson), and the provider builds
// the snapshot, hands it to the card and writes its change log. Anchor: the
// bare way, the cached quote object's 12 header and status texts formatted
// and set on plain QLabels. Each push moves the price and the time forward.
#include "ZRUIKit/Quote/ZRQuoteBriefWidget.h"
#include "ZRUIKit/Support/ZRFakeQuoteDataService.h"

#include "ZRBenchPair.h"
#include "ZRBenchSkinSession.h"

#include <QCoreApplication>
#include <QDate>
#include <QLabel>

#include <cmath>

#include <benchmark/benchmark.h>

namespace {

constexpr int kChainPushes = 100;
constexpr int kChainTexts = 12;

constexpr int kChainPrices = 40;

ZRQuoteTick chainBenchQuote(const QString &code, int round)
{
    const qint64 price = 385200 + (round % 40) * 200 - 4000;
    const QJsonObject object{
        {QStringLiteral("name"), QStringLiteral("Tencent Holdings")},
        {QStringLiteral("first"), 1},
        {QStringLiteral("third"), 10101},
        {QStringLiteral("power"), 3},
        {QStringLiteral("price"), price},
        {QStringLiteral("chgVal"), price - 380000},
        {QStringLiteral("chgPct"), double((price - 380000) * 10000 / 380000)},
        {QStringLiteral("pClose"), 380000},
        {QStringLiteral("open"), 381000},
        {QStringLiteral("high"), 390000},
        {QStringLiteral("low"), 379000},
        {QStringLiteral("vol"), 12345678 + round},
        {QStringLiteral("turnover"), qint64(475000000000) + round},
        {QStringLiteral("peTTM"), 1534},
        {QStringLiteral("pb"), 345},
        {QStringLiteral("mktCap"), qint64(357000000000000)},
        {QStringLiteral("totalShares"), qint64(9270000000)},
        {QStringLiteral("mktStatus"), QStringLiteral("OPEN")},
        {QStringLiteral("mktStatusDesc"), QStringLiteral("Trading")},
        {QStringLiteral("qtDate"), 20261217},
    };
    return ZRQuoteTick::fromJson(code, object);
}

// The cached quote of push `round`: its time a millisecond after the last.
void chainBenchStamp(ZRQuoteTick &quote, qint64 round)
{
    const qint64 ms = (9 * 3600 + 30 * 60) * qint64(1000) + round;
    quote.qtTime = ((ms / 3600000 * 100 + ms / 60000 % 60) * 100 + ms / 1000 % 60) * 1000 + ms % 1000;
    quote.raw.insert(QStringLiteral("qtTime"), quote.qtTime);
}

QString chainBenchScaled(const QJsonObject &raw, const char *key, int power)
{
    return QString::number(double(raw.value(QLatin1String(key)).toInteger()) / std::pow(10.0, power), 'f', power);
}

void BM_BriefChainPush(benchmark::State &state)
{
    zrbench::SkinSession session(true);
    ZRFakeQuoteDataService fake;
    const QString code = QStringLiteral("hk00700");
    QList<ZRQuoteTick> quotes;
    for (int i = 0; i < kChainPrices; ++i)
        quotes.append(chainBenchQuote(code, i));
    qint64 round = 0;
    // Both sides start from the service's cache, updated as the push service does.
    const auto cachePush = [&] {
        ZRQuoteTick quote = quotes[int(++round % kChainPrices)];
        chainBenchStamp(quote, round);
        fake.setQuote(code, std::move(quote));
    };
    cachePush();
    // Clock and status requests stay outstanding, as a slow network keeps them.
    fake.requests().hold({QStringLiteral("requestSecuRealTime"), QStringLiteral("requestSecuStatus")});
    ZRQuoteBriefWidget card(nullptr);
    card.subscribe(code);
    QCoreApplication::processEvents();

    QWidget bare;
    QList<QLabel *> labels;
    for (int i = 0; i < kChainTexts; ++i)
        labels.append(new QLabel(&bare));
    zrbench::PairedRun pair(state, kChainPushes);
    for (auto _ : state) {
        pair.run(
            [&] {
                for (int i = 0; i < kChainPushes; ++i) {
                    cachePush();
                    ZRFakeQuoteDataService::postPush(QStringLiteral("qt"), {code});
                }
            },
            [&] {
                for (int i = 0; i < kChainPushes; ++i) {
                    cachePush();
                    const std::optional<ZRQuoteTick> quote = fake.getQuote(code);
                    const QJsonObject &raw = quote->raw;
                    const int power = int(raw.value(QStringLiteral("power")).toInteger());
                    const qint64 time = raw.value(QStringLiteral("qtTime")).toInteger() / 1000;
                    const QDate date = QDate::fromString(QString::number(raw.value(QStringLiteral("qtDate")).toInteger()),
                                                         QStringLiteral("yyyyMMdd"));
                    const QString texts[kChainTexts] = {
                        raw.value(QStringLiteral("name")).toString(),
                        chainBenchScaled(raw, "price", power),
                        chainBenchScaled(raw, "chgVal", power),
                        QString::number(raw.value(QStringLiteral("chgPct")).toDouble() / 100, 'f', 2) + QLatin1Char('%'),
                        raw.value(QStringLiteral("mktStatusDesc")).toString(),
                        date.toString(QStringLiteral("MM/dd")),
                        QStringLiteral("%1:%2:%3")
                            .arg(time / 10000, 2, 10, QLatin1Char('0'))
                            .arg(time / 100 % 100, 2, 10, QLatin1Char('0'))
                            .arg(time % 100, 2, 10, QLatin1Char('0')),
                        raw.value(QStringLiteral("delay")).toBool() ? QStringLiteral("Delayed") : QString(),
                        chainBenchScaled(raw, "open", power),
                        chainBenchScaled(raw, "high", power),
                        chainBenchScaled(raw, "low", power),
                        QString::number(raw.value(QStringLiteral("vol")).toInteger()),
                    };
                    for (int t = 0; t < kChainTexts; ++t)
                        labels[t]->setText(texts[t]);
                }
            });
    }
    if (card.snapshot().priceText.isEmpty())
        state.SkipWithError("the chain published nothing");
}

} // namespace

BENCHMARK(BM_BriefChainPush)->UseManualTime()->Unit(benchmark::kMicrosecond);
