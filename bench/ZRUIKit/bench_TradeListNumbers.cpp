// Number texts of the trade lists: formatNumber (two decimals) and
// formatQuantity over 100 000 gateway texts of mixed shapes, against the bare
// Qt way of showing the same texts: QByteArray::toDouble, then the C locale
// with thousands groups writing two decimals.
#include "ZRUIKit/List/ZRTradeListSupport.h"

#include "../common/ZRBenchPair.h"

#include <QByteArray>
#include <QList>
#include <QLocale>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kTexts = 100000;

struct GatewayTexts
{
    std::vector<std::string> texts;
    QList<QByteArray> bytes;
};

// Prices, amounts and quantities as gateways send them: plain, signed,
// grouped, padded, long fractions, large values, and a few unreadable ones.
const GatewayTexts &gatewayTexts()
{
    static const GatewayTexts made = [] {
        GatewayTexts t;
        QRandomGenerator random(66);
        t.texts.reserve(kTexts);
        t.bytes.reserve(kTexts);
        for (int i = 0; i < kTexts; ++i) {
            const quint32 whole = random.bounded(1u, 100000000u);
            const quint32 fraction = random.bounded(1000000u);
            std::string text;
            switch (i % 10) {
            case 0: text = std::to_string(whole % 1000) + "." + std::to_string(fraction % 1000); break;
            case 1: text = "-" + std::to_string(whole) + "." + std::to_string(fraction); break;
            case 2: text = std::to_string(whole) + ".000000"; break;
            case 3: text = " " + std::to_string(whole % 1000) + "," + std::to_string(100 + fraction % 900) + " "; break;
            case 4: text = "0.0000" + std::to_string(fraction % 100); break;
            case 5: text = std::to_string(whole) + std::to_string(whole) + "." + std::to_string(fraction % 100); break;
            case 6: text = "+" + std::to_string(whole % 100000); break;
            case 7: text = std::to_string(fraction % 100) + "."; break;
            case 8: text = (i % 20 == 8) ? "--" : ""; break;
            default: text = std::to_string(whole % 10000) + "." + std::to_string(fraction % 10000); break;
            }
            t.bytes.append(QByteArray::fromStdString(text));
            t.texts.push_back(std::move(text));
        }
        return t;
    }();
    return made;
}

// The anchor: the double the text reads as, written with two decimals and
// groups in the C locale ("--" where the text does not read).
size_t anchorBatch(const GatewayTexts &t)
{
    QLocale locale = QLocale::c();
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    size_t total = 0;
    for (const QByteArray &text : t.bytes) {
        bool ok = false;
        const double value = text.toDouble(&ok);
        total += size_t(ok ? locale.toString(value, 'f', 2).size() : 2);
    }
    return total;
}

template<typename Format>
void pairedBatch(benchmark::State &state, Format format)
{
    const GatewayTexts &t = gatewayTexts();
    zrbench::PairedRun pair(state, kTexts);
    for (auto _ : state) {
        size_t subject = 0;
        size_t anchor = 0;
        pair.run(
            [&] {
                for (const std::string &text : t.texts)
                    subject += format(text).size();
            },
            [&] { anchor = anchorBatch(t); });
        benchmark::DoNotOptimize(subject);
        benchmark::DoNotOptimize(anchor);
    }
}

void BM_TradeListFormatNumber(benchmark::State &state)
{
    pairedBatch(state, [](const std::string &text) { return ZRTradeListSupport::formatNumber(text, false, 2); });
}

void BM_TradeListFormatQuantity(benchmark::State &state)
{
    pairedBatch(state, [](const std::string &text) { return ZRTradeListSupport::formatQuantity(text); });
}

} // namespace

BENCHMARK(BM_TradeListFormatNumber)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TradeListFormatQuantity)->UseManualTime()->Unit(benchmark::kMillisecond);
