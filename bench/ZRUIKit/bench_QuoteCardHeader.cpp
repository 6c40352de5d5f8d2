// The quote card header's update for one quote against the bare way: three
// QLabel::setText calls with a palette colour.
#include "../common/ZRBenchPair.h"
#include "ZRBenchSkinSession.h"

#include "ZRUIKit/Quote/ZRQuoteBriefRepository.h"
#include "ZRUIKit/Quote/ZRQuoteCardHeader.h"

#include <QJsonDocument>
#include <QLabel>

#include <benchmark/benchmark.h>

namespace {

// Emits the signal of the header's repository directly with two quotes parsed beforehand, so the
// measured part has no request or JSON parsing in it. The labels read their numbers from the same
// quotes' raw values. The quotes alternate, so each update brings new texts and the other colour.
// Neither widget is shown, so painting is not measured.
constexpr int kHeaderUpdates = 200;

// Text that does not parse gives an empty object, not an error.
ZRQuoteTick headerBenchQuote(const char *json)
{
    return ZRQuoteTick::fromJson(QStringLiteral("usAAPL"), QJsonDocument::fromJson(QByteArray(json)).object());
}

void BM_QuoteCardHeaderUpdate(benchmark::State &state)
{
    zrbench::SkinSession session(true);
    const ZRQuoteTick quotes[] = {
        headerBenchQuote(R"({"name":"Apple","price":190120,"chgVal":1520,"chgPct":81,"power":3,"mktStatus":"OPEN"})"),
        headerBenchQuote(R"({"name":"Apple","price":189950,"chgVal":-130,"chgPct":-7,"power":3,"mktStatus":"OPEN"})"),
    };
    ZRQuoteCardHeader header;
    header.resize(600, 60);
    auto *repo = header.findChild<ZRQuoteBriefRepository *>();
    // Must be declared before its labels, so that they are destroyed first and the parent does not
    // delete stack objects.
    QWidget bare;
    QLabel price(&bare), change(&bare), percent(&bare);
    const QColor colours[] = {QColor(0xF5, 0x3F, 0x3F), QColor(0x00, 0xB4, 0x2A)};
    // The count matches the updates made in one run.
    zrbench::PairedRun pair(state, kHeaderUpdates);
    for (auto _ : state) {
        pair.run(
            [&] {
                for (int i = 0; i < kHeaderUpdates; ++i)
                    Q_EMIT repo->dataChanged(quotes[i & 1], ZRQuoteLabel(), true);
            },
            [&] {
                for (int i = 0; i < kHeaderUpdates; ++i) {
                    const ZRQuoteTick &q = quotes[i & 1];
                    QPalette palette = price.palette();
                    palette.setColor(QPalette::WindowText, colours[i & 1]);
                    for (QLabel *label : {&price, &change, &percent})
                        label->setPalette(palette);
                    // Prices are in thousandths: 190120 shows as 190.120, a change of -130 as
                    // -0.130.
                    price.setText(QString::number(double(q.raw.value(QStringLiteral("price")).toInteger()) / 1000, 'f', 3));
                    change.setText(QString::number(double(q.raw.value(QStringLiteral("chgVal")).toInteger()) / 1000, 'f', 3));
                    // The percentage is in hundredths: -7 shows as -0.07%.
                    percent.setText(QString::number(q.raw.value(QStringLiteral("chgPct")).toDouble() / 100, 'f', 2)
                                    + QLatin1Char('%'));
                }
            });
    }
}

} // namespace

BENCHMARK(BM_QuoteCardHeaderUpdate)->UseManualTime()->Unit(benchmark::kMicrosecond);
