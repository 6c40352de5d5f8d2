// A run kept in step with pushes (the newest bar replaced, a bar added) gives,
// bit for bit, what a computation over the whole list gives, for every
// indicator.

#include "IndicatorTestSupport.h"

#include "ZRBizData/Quote/Indicator/ZRIndicatorRun.h"

#include <cstring>
#include <memory>

namespace {

struct RunCase
{
    EnZRIndicatorType type;
    const char *settings; // JSON read over the defaults; short periods fill windows early
};

std::unique_ptr<ZRIndicatorParam> paramOf(const RunCase &c)
{
    std::unique_ptr<ZRIndicatorParam> param = ZRIndicatorCalculator::defaultParam(c.type);
    param->fromJson(QJsonDocument::fromJson(c.settings).object());
    return param;
}

bool sameBits(const QList<double> &a, const QList<double> &b)
{
    // memcmp may not be handed the null data of an empty list.
    return a.size() == b.size()
           && (a.isEmpty() || std::memcmp(a.constData(), b.constData(), size_t(a.size()) * sizeof(double)) == 0);
}

void expectSameSeries(const ZRIndicatorSeries &run, const ZRIndicatorSeries &full, const QString &where)
{
    const std::string at = where.toStdString();
    EXPECT_EQ(run.valid, full.valid) << at;
    EXPECT_EQ(run.name, full.name) << at;
    EXPECT_EQ(run.lineNames, full.lineNames) << at;
    ASSERT_EQ(run.lines.size(), full.lines.size()) << at;
    for (qsizetype j = 0; j < full.lines.size(); ++j)
        EXPECT_TRUE(sameBits(run.lines[j], full.lines[j])) << at << " line " << j;
    EXPECT_TRUE(sameBits(run.histogram, full.histogram)) << at << " histogram";
}

// A live newest bar: the same open, another close, the range widened to it.
ZRQuoteBar moved(ZRQuoteBar bar, double close, double volume)
{
    bar.close = close;
    bar.high = std::max(bar.high, close);
    bar.low = std::min(bar.low, close);
    bar.volume = volume;
    return bar;
}

// The first bar whose values differ (a NaN equal to a NaN, an added bar
// differing), 0 for another number of lines or fewer bars, -1 for none.
qsizetype firstChange(const ZRIndicatorSeries &now, const ZRIndicatorSeries &was)
{
    if (now.lines.size() != was.lines.size())
        return 0;
    qsizetype first = -1;
    QList<QList<double>> nowLines = now.lines;
    QList<QList<double>> wasLines = was.lines;
    nowLines.append(now.histogram);
    wasLines.append(was.histogram);
    for (qsizetype j = 0; j < nowLines.size(); ++j) {
        const QList<double> &a = nowLines[j];
        const QList<double> &b = wasLines[j];
        if (a.size() < b.size())
            return 0;
        for (qsizetype i = 0; i < a.size(); ++i) {
            const bool same = i < b.size() && (a[i] == b[i] || (std::isnan(a[i]) && std::isnan(b[i])));
            if (!same) {
                first = first < 0 ? i : std::min(first, i);
                break;
            }
        }
    }
    return first;
}

} // namespace

TEST(IndicatorRun, PushesGiveTheSeriesOfTheWholeList)
{
    const RunCase cases[] = {
        {EnZRIndicatorType::MA, R"({"periods":[1,3,5,20]})"},
        {EnZRIndicatorType::EMA, R"({"periods":[2,5,12]})"},
        {EnZRIndicatorType::BOLL, R"({"period":5,"k":2})"},
        {EnZRIndicatorType::BOLL, "{}"},
        {EnZRIndicatorType::SAR, R"({"period":3})"},
        {EnZRIndicatorType::SAR, "{}"},
        {EnZRIndicatorType::VOL, R"({"maPeriods":[2,5]})"},
        {EnZRIndicatorType::MACD, R"({"short":3,"long":6,"signal":4})"},
        {EnZRIndicatorType::MACD, "{}"},
        {EnZRIndicatorType::KDJ, R"({"n":4,"k":3,"d":3})"},
        {EnZRIndicatorType::RSI, R"({"periods":[1,3,6]})"},
        {EnZRIndicatorType::WR, R"({"n1":3,"n2":7})"},
        {EnZRIndicatorType::DMA, R"({"short":2,"long":5,"ama":3})"},
        {EnZRIndicatorType::ARBR, R"({"period":4})"},
        {EnZRIndicatorType::EMV, R"({"period":3,"maPeriod":4})"},
        {EnZRIndicatorType::EMV, "{}"},
        {EnZRIndicatorType::CR, R"({"period":3,"maPeriods":[2,5]})"},
        {EnZRIndicatorType::CR, "{}"},
    };
    for (const RunCase &c : cases) {
        const std::unique_ptr<ZRIndicatorParam> param = paramOf(c);
        for (const quint32 seed : {7u, 1234u}) {
            const QList<ZRQuoteBar> walk = walkBars(90, 100.0, 4.0, seed);
            ZRIndicatorRun run(*param);
            QList<ZRQuoteBar> bars;
            QList<ZRQuoteBar> previous;
            ZRIndicatorSeries previousFull;
            // Bars arrive one by one, each replaced a few times as trades come in.
            for (qsizetype i = 0; i < walk.size(); ++i) {
                bars.append(walk[i]);
                for (int push = 0; push < 3; ++push) {
                    if (push > 0)
                        bars.last() = moved(bars.last(), walk[i].close + push * 0.7 - 1.0, walk[i].volume + push);
                    if (i == 40 && push == 1)
                        bars.last().close = kNaN; // a damaged price on the way
                    run.update(bars, ZRIndicatorRun::samePrefix(previous, bars));
                    previous = bars;
                    const QString where = QStringLiteral("%1 %2 seed %3 bar %4 push %5")
                                              .arg(param->name(), QString::fromLatin1(c.settings))
                                              .arg(seed)
                                              .arg(i)
                                              .arg(push);
                    const ZRIndicatorSeries full = ZRIndicatorCalculator::calculate(bars, *param);
                    expectSameSeries(run.series(), full, where);
                    EXPECT_EQ(run.firstChanged(), firstChange(full, previousFull)) << where.toStdString();
                    previousFull = full;
                    if (::testing::Test::HasFailure())
                        return;
                }
            }
            // The newest bars computed again, the others kept.
            EXPECT_EQ(run.firstComputed(), walk.size() - 1);
            // An older bar changed: everything again.
            bars[10].close += 1;
            run.update(bars, ZRIndicatorRun::samePrefix(previous, bars));
            EXPECT_EQ(run.firstComputed(), 0);
            expectSameSeries(run.series(), ZRIndicatorCalculator::calculate(bars, *param), QStringLiteral("older"));
            // Fewer bars: everything again.
            previous = bars;
            bars.resize(30);
            run.update(bars, ZRIndicatorRun::samePrefix(previous, bars));
            expectSameSeries(run.series(), ZRIndicatorCalculator::calculate(bars, *param), QStringLiteral("fewer"));
            // None at all.
            run.update({}, 0);
            expectSameSeries(run.series(), ZRIndicatorCalculator::calculate({}, *param), QStringLiteral("none"));
        }
    }
}

TEST(IndicatorRun, SamePrefixComparesBits)
{
    const QList<ZRQuoteBar> a = walkBars(20, 10.0, 1.0, 3);
    QList<ZRQuoteBar> b = a;
    EXPECT_EQ(ZRIndicatorRun::samePrefix(a, b), 20);
    b.detach();
    b[19].close += 0.5;
    EXPECT_EQ(ZRIndicatorRun::samePrefix(a, b), 19);
    b[4].volume += 1;
    EXPECT_EQ(ZRIndicatorRun::samePrefix(a, b), 4);
    EXPECT_EQ(ZRIndicatorRun::samePrefix(a, b.mid(0, 3)), 3);
    QList<ZRQuoteBar> nan = barsAt({1, kNaN});
    EXPECT_EQ(ZRIndicatorRun::samePrefix(nan, QList<ZRQuoteBar>(nan).mid(0)), 2);
}
