// One brief snapshot of the Hong Kong stock case (28 metrics, six badges,
// the ADR and dual-counter rows, three market-value rows, the status line)
// against the bare Qt way of making the same texts: the values read from the
// QJsonObject and written with QString::number and QString::arg into a list,
// the names and tooltips looked up by id as the model does.
#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRUIKit/Quote/ZRQuoteBriefBuilder.h"

#include "../common/ZRBenchPair.h"
#include "ZRBenchSkinSession.h"
#include "ZRBriefBenchCase.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// Times two ways of turning one quote fixture into display texts, side by side in the same
// benchmark iteration. The subject is buildBriefSnapshot; the anchor, anchorTexts, walks
// kAnchorMetrics for keys, label ids and number forms, and formats through anchorBig and
// anchorSigned. The case is loaded once before the loop, and both sides take it as input. Both run
// kSnapshots times per iteration, and their summed sizes go to DoNotOptimize so the work cannot be
// dropped.
constexpr int kSnapshots = 200;

struct AnchorMetric
{
    const char *key;
    unsigned labelId;
    // Form 3 divides by a fixed 100 while form 4 divides by the price scale, so the two are not
    // interchangeable. A number without its own case in anchorTexts is written as a count.
    int form; // 0 price, 1 ratio, 2 percent, 3 amount /100, 4 amount, 5 three decimals, 6 count
};

// The grid of the case in display order.
constexpr AnchorMetric kAnchorMetrics[] = {
    {"high", 31000, 0},       {"low", 31001, 0},        {"week52High", 31008, 0}, {"week52Low", 31009, 0},
    {"bidAskRatio", 31016, 2}, {"volRatio", 31017, 1},  {"dpsTTM", 31025, 5},     {"open", 31002, 0},
    {"pClose", 31003, 0},     {"mktCap", 31010, 3},     {"floatMktCap", 31011, 3}, {"amp", 31018, 2},
    {"avg", 31019, 0},        {"dyrTTM", 31024, 2},     {"vol", 31004, 6},        {"turnover", 31005, 4},
    {"totalShares", 31012, 6}, {"floatShares", 31013, 6}, {"eps", 31020, 5},      {"nav", 31021, 5},
    {"dpsLfy", 31026, 5},     {"tor", 31006, 2},        {"peTTM", 31007, 1},      {"peDynamic", 31014, 1},
    {"peStatic", 31015, 1},   {"pb", 31022, 1},         {"minTradeUnit", 31023, 6}, {"dyrStatic", 31027, 2},
};

// The unit is chosen by magnitude, so a negative amount gets the same unit as a positive one:
// -250000000 becomes -2.50 followed by text 30080. Amounts below 1e4 are written whole, with no
// unit.
QString anchorBig(double value)
{
    if (std::abs(value) >= 1e8)
        return QString::number(value / 1e8, 'f', 2) + IZRLang::tr(30080);
    if (std::abs(value) >= 1e4)
        return QString::number(value / 1e4, 'f', 2) + IZRLang::tr(30133);
    return QString::number(value, 'f', 0);
}

// Only a plus is added, because a negative number already carries its minus and zero stays bare.
// The value is used for its sign alone, so callers may pass it unscaled.
QString anchorSigned(double value, const QString &text)
{
    return value > 0 ? QLatin1Char('+') + text : text;
}

QStringList anchorTexts(const zrbench::BriefBenchCase &c)
{
    const QJsonObject &json = c.quote.raw;
    // With a power of 3 the scale is 1000, and a raw price of 350200 reads 350.200. A missing
    // power counts as 0, which leaves prices undivided.
    const double scale = std::pow(10.0, json.value(QLatin1StringView("power")).toDouble());
    QStringList texts;
    texts.reserve(80);
    // The first two characters of the code are dropped, so a code like hk00700 is shown as 00700.
    texts << QStringLiteral("%1（%2）").arg(json.value(QLatin1StringView("name")).toString(),
                                           c.quote.code.mid(2).toUpper());
    const double price = json.value(QLatin1StringView("price")).toDouble();
    const double change = json.value(QLatin1StringView("chgVal")).toDouble();
    const double percent = json.value(QLatin1StringView("chgPct")).toDouble();
    // The percentage arrives in hundredths: 125 becomes +1.25%.
    texts << QString::number(price / scale, 'f', 3) << anchorSigned(change, QString::number(change / scale, 'f', 3))
          << anchorSigned(percent, QString::number(percent / 100, 'f', 2) + QLatin1Char('%'));
    // The division drops the last three digits and leaves a packed hour, minute and second:
    // 93015000 becomes 93015, shown as 09:30:15. The zero padding is needed for hours before ten.
    const qint64 time = static_cast<qint64>(json.value(QLatin1StringView("qtTime")).toDouble()) / 1000;
    // The date is packed as year, month, day; 20261216 gives 12/16, and the year is not shown.
    const qint64 date = static_cast<qint64>(json.value(QLatin1StringView("qtDate")).toDouble());
    texts << json.value(QLatin1StringView("mktStatusDesc")).toString()
          << QStringLiteral("%1/%2").arg(date / 100 % 100, 2, 10, QLatin1Char('0')).arg(date % 100, 2, 10, QLatin1Char('0'))
          << QStringLiteral("%1:%2:%3 %4")
                 .arg(time / 10000, 2, 10, QLatin1Char('0'))
                 .arg(time / 100 % 100, 2, 10, QLatin1Char('0'))
                 .arg(time % 100, 2, 10, QLatin1Char('0'))
                 .arg(IZRLang::tr(31109));
    for (const AnchorMetric &metric : kAnchorMetrics) {
        const QJsonValue value = json.value(QLatin1StringView(metric.key));
        const double v = value.isString() ? value.toString().toDouble() : value.toDouble();
        QString text;
        switch (metric.form) {
        case 0: text = QString::number(v / scale, 'f', 3); break;
        case 1: text = QString::number(v / 100, 'f', 2); break;
        case 2: text = QString::number(v / 100, 'f', 2) + QLatin1Char('%'); break;
        case 3: text = anchorBig(v / 100); break;
        case 4: text = anchorBig(v / scale); break;
        // Rounding comes before the division, so a raw 2345.6 becomes 2346 and then 2.346.
        case 5: text = QString::number(std::round(v) / 1000, 'f', 3); break;
        default: text = anchorBig(v) + IZRLang::tr(31069); break;
        }
        texts << IZRLang::tr(metric.labelId) << text;
    }
    // One template serves three lines below. The two-argument form of arg fills both places in a
    // single pass, so a percent marker inside the first text is not replaced by the second.
    const QString join = IZRLang::tr(31130);
    texts << join.arg(IZRLang::tr(31137), IZRLang::tr(31145)) << IZRLang::tr(31059) << IZRLang::tr(31131)
          << join.arg(IZRLang::tr(31051), IZRLang::tr(31135).arg(QString::number(0.5)))
          << join.arg(IZRLang::tr(31072), IZRLang::tr(31136).arg(QString::number(0.25))) << IZRLang::tr(31075);
    const ZRSessionQuote &adr = c.slice.adrQuote;
    // Each quote has its own power, so both prices are turned into plain values before they are
    // compared. An ADR value of 61.250 against 60.000 gives +1.250 and +2.08%. The percentage is
    // finite only if the Hong Kong price is not zero.
    const double adrValue = double(adr.price) / std::pow(10.0, adr.power);
    const double hk = price / scale;
    texts << IZRLang::tr(31089) << QString::number(adrValue, 'f', 3) << IZRLang::tr(31090)
          << anchorSigned(adrValue - hk, QString::number(adrValue - hk, 'f', 3))
          << anchorSigned(adrValue - hk, QString::number((adrValue - hk) / hk * 100, 'f', 2) + QLatin1Char('%'));
    const ZRSessionQuote &dual = c.slice.dualCounterQuote;
    const double dualScale = std::pow(10.0, dual.power);
    // The dual counter's chgPct is printed as it is, unlike the chgPct read from the JSON above,
    // which is divided by 100.
    texts << dual.name << QString::number(dual.price / dualScale, 'f', 3)
          << anchorSigned(double(dual.chgVal), QString::number(dual.chgVal / dualScale, 'f', 3))
          << anchorSigned(dual.chgPct, QString::number(dual.chgPct, 'f', 2) + QLatin1Char('%'));
    const double cap = json.value(QLatin1StringView("mktCap")).toDouble() / 100;
    texts << anchorBig(cap);
    const QString rateText = IZRLang::tr(31124);
    for (const char *other : {"USD", "CNY"}) {
        // The lookups use fxHKDUSD and fxHKDCNY. The cap is multiplied by the rate before the unit
        // is chosen, so 1e9 at 0.128 is written as 1.28 with text 30080.
        const double rate = c.rates.value(QStringLiteral("fxHKD") + QLatin1StringView(other));
        texts << anchorBig(cap * rate)
              << rateText.arg(QStringLiteral("HKD"), QString::number(rate, 'f', 4), QLatin1StringView(other));
    }
    return texts;
}

void BM_BriefSnapshotBuild(benchmark::State &state)
{
    zrbench::SkinSession session(true);
    const zrbench::BriefBenchCase c = zrbench::briefBenchCase();
    // An empty fixture ends the benchmark with an error before any timing, since otherwise both
    // sides would be measured formatting zeros.
    if (c.quote.raw.isEmpty()) {
        state.SkipWithError("fixture hk_stock_adr_dual.json not found");
        return;
    }
    const std::optional<std::string> upstream("AL");
    zrbench::PairedRun pair(state, kSnapshots);
    for (auto _ : state) {
        qsizetype subject = 0;
        qsizetype anchor = 0;
        pair.run(
            [&] {
                // The subject adds up metric columns and the anchor adds up texts. The two sums
                // differ by design and serve only to keep the results in use.
                for (int i = 0; i < kSnapshots; ++i)
                    subject += buildBriefSnapshot(c.quote, c.slice, c.label, true, c.status, upstream, c.rates)
                                   .metricColumns.size();
            },
            [&] {
                for (int i = 0; i < kSnapshots; ++i)
                    anchor += anchorTexts(c).size();
            });
        benchmark::DoNotOptimize(subject);
        benchmark::DoNotOptimize(anchor);
    }
}

} // namespace

// With manual time the library reports the time handed to the state, not the loop's own clock,
// which would also count the anchor's share.
BENCHMARK(BM_BriefSnapshotBuild)->UseManualTime()->Unit(benchmark::kMicrosecond);
