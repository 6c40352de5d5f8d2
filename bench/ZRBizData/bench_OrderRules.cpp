// The order rules that run on every keystroke of the order entry: reading a
// decimal text, comparing and multiplying two decimals, and one full
// parameter check of a Hong Kong limit order. Each benchmark times its anchor
// over the same inputs in the same run (the floating-point work a double-based
// entry would do) and reports calls per second and the ratio (ours / anchor).
#include "ZRBenchAnchor.h"
#include "ZRBizData/Order/ZRDecimal.h"
#include "ZRBizData/Order/ZROrderValidator.h"

#include <QElapsedTimer>
#include <QString>

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <string>

namespace {

const std::array<std::string, 8> kTexts = {"10.02",     "1,000.50", "0.2510",  "389.400",
                                           "12345.678", "0.0001",   "-2.25",   "99999999"};

// One pass of `f` per iteration, `calls` calls per pass.
template <typename F>
void runWithAnchor(benchmark::State &state, int calls, double anchor, F f)
{
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state)
        f();
    const double ns = double(timer.nsecsElapsed()) / double(qMax<int64_t>(state.iterations(), 1));
    state.SetItemsProcessed(state.iterations() * calls);
    state.counters["anchor_ns"] = anchor / calls;
    state.counters["ratio"] = ns / anchor;
}

std::array<ZRDecimal, 8> parsedTexts()
{
    std::array<ZRDecimal, 8> values;
    for (size_t i = 0; i < kTexts.size(); ++i)
        values[i] = ZRDecimal::parse(kTexts[i]);
    return values;
}

std::array<double, 8> doubleTexts()
{
    std::array<double, 8> values;
    for (size_t i = 0; i < kTexts.size(); ++i)
        values[i] = QString::fromStdString(kTexts[i]).remove(QLatin1Char(',')).toDouble();
    return values;
}

void BM_DecimalParse(benchmark::State &state)
{
    std::array<QString, 8> qtexts;
    for (size_t i = 0; i < kTexts.size(); ++i)
        qtexts[i] = QString::fromStdString(kTexts[i]);
    const double anchor = zrbench::anchorNs([&] {
        for (const QString &t : qtexts)
            benchmark::DoNotOptimize(t.toDouble());
    });
    runWithAnchor(state, 8, anchor, [&] {
        for (const std::string &t : kTexts)
            benchmark::DoNotOptimize(ZRDecimal::parse(t));
    });
}
BENCHMARK(BM_DecimalParse);

void BM_DecimalCompare(benchmark::State &state)
{
    const std::array<ZRDecimal, 8> values = parsedTexts();
    const std::array<double, 8> doubles = doubleTexts();
    const double anchor = zrbench::anchorNs([&] {
        for (size_t i = 0; i < doubles.size(); ++i) {
            const double a = doubles[i];
            const double b = doubles[(i + 1) % doubles.size()];
            benchmark::DoNotOptimize(a < b ? -1 : (a > b ? 1 : 0));
            benchmark::ClobberMemory();
        }
    });
    runWithAnchor(state, 8, anchor, [&] {
        for (size_t i = 0; i < values.size(); ++i)
            benchmark::DoNotOptimize(ZRDecimal::compare(values[i], values[(i + 1) % values.size()]));
    });
}
BENCHMARK(BM_DecimalCompare);

void BM_DecimalMultiply(benchmark::State &state)
{
    const std::array<ZRDecimal, 8> values = parsedTexts();
    const std::array<double, 8> doubles = doubleTexts();
    const double anchor = zrbench::anchorNs([&] {
        for (size_t i = 0; i < doubles.size(); ++i) {
            benchmark::DoNotOptimize(doubles[i] * doubles[(i + 3) % doubles.size()]);
            benchmark::ClobberMemory();
        }
    });
    runWithAnchor(state, 8, anchor, [&] {
        for (size_t i = 0; i < values.size(); ++i)
            benchmark::DoNotOptimize(ZRDecimal::multiply(values[i], values[(i + 3) % values.size()]));
    });
}
BENCHMARK(BM_DecimalMultiply);

// A valid Hong Kong limit order through all fourteen rules (the tick from the
// built-in ladder). Anchor: what a double-based check of the same order does
// at least: both numbers read with QString::toDouble, the lot and the tick
// tested with fmod.
void BM_ValidateLimitOrder(benchmark::State &state)
{
    ZROrderRequest request;
    request.stockCode = "00700";
    request.marketCode = "hk";
    request.currency = "HKD";
    request.orderType = 3;
    request.direction = 1;
    request.price = "389.400";
    request.quantity = "200";
    ZROrderMarketContext context;
    context.hasQuote = true;
    context.marketCode = "hk";
    context.spreadCode = 1;
    context.lotSize = 100;
    if (!ZROrderValidator::validate(request, context).items.empty())
        state.SkipWithError("the order did not pass");

    const QString price = QStringLiteral("389.400");
    const QString quantity = QStringLiteral("200");
    const double anchor = zrbench::anchorNs([&] {
        const double p = price.toDouble();
        const double q = quantity.toDouble();
        benchmark::DoNotOptimize(std::fmod(q, 100.0) == 0.0 && std::fabs(std::remainder(p, 0.2)) < 1e-9);
    });
    runWithAnchor(state, 1, anchor, [&] { benchmark::DoNotOptimize(ZROrderValidator::validate(request, context)); });
}
BENCHMARK(BM_ValidateLimitOrder);

} // namespace
