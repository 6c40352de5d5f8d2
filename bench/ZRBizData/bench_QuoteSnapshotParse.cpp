// Parse throughput of the full quote snapshot from a realistic quote reply
// (about 4 KiB: a Hong Kong stock with its pre/post, night, auction, A/H, ADR,
// stock-connect and margin figures), in snapshots per second. The anchor is
// QJsonDocument::fromJson of the same bytes alone; goal: cost_ratio <= 2.
#include "ZRBizData/Quote/Model/ZRQuoteTick.h"
#include "ZRBenchPair.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <benchmark/benchmark.h>

namespace {

// Times turning a quote reply into a snapshot, once from raw bytes and once from an object that is
// already parsed. Both benchmarks read the same fixed reply, and firstQuote takes the single quote
// out of it. The first pairs the whole path with a bare document parse and so yields a ratio; the
// second leaves parsing outside its loop and shows the model reader's own cost. The reply is built
// on the first call and then shared by reference.
const QByteArray &quoteReply()
{
    // The members do not keep to one type: the price has a fraction, betaFractionalTrading is the
    // text "true" next to real booleans, and raiseDetail holds a bare 7 between two objects. An
    // edit that tidies them changes which values the reader is timed on.
    static const QByteArray reply = QByteArrayLiteral(R"json({"code": 0, "msg": "success", "traceId": "7f3a9c2e5b1d4e60", "result": [{
"name": "腾讯控股",
"mkt": "hk",
"favorited": true,
"first": 1,
"second": 101,
"third": 10101,
"secType": "STK",
"displayerSymbol": "00700",
"listStatus": 1,
"optStatus": 0,
"listDate": "20040616",
"lastTradingDate": 20261216,
"logo": "https://img.example.test/00700.png",
"delay": false,
"qtTime": 161008123,
"qtDate": 20261216,
"calcSendtime": 1765872608123.7,
"power": 3,
"price": 385200.9,
"chgVal": -2400,
"chgPct": -62,
"pClose": 387600,
"prePClose": 387000,
"postPClose": 385000,
"open": 388000,
"high": 390400,
"low": 383000,
"vol": 18234500,
"turnover": 7023456789,
"avg": 385100,
"limitUp": 0,
"limitDown": 0,
"tradeStatus": 2.0,
"mktStatus": "HK_TRADING_OPEN",
"mktStatusDesc": "交易中",
"prepost": {"qtTime": 92500000, "qtDate": 20261216, "price": 386000, "chgVal": -1600, "chgPct": -41, "high": 386500, "low": 385500, "pClose": 387600, "turnover": 45000000, "vol": 120000, "power": 3, "type": 1, "desc": "盘前", "rawSymbol": "00700", "name": "腾讯控股", "mkt": "hk", "premium": 0},
"nightQuote": {"qtTime": 10000000, "qtDate": 20261217, "price": 385900, "chgVal": 700, "chgPct": 18, "high": 386000, "low": 385100, "pClose": 385200, "turnover": 990000, "vol": 2600, "power": 3, "type": 3, "desc": "夜盘", "rawSymbol": "00700", "name": "腾讯控股", "mkt": "hk", "premium": 0},
"nightTrading": true,
"alphaNightTrading": 1,
"betaNightTrading": false,
"alphaFractionalTrading": true,
"betaFractionalTrading": "true",
"pPrice": 386000,
"pChgVal": -1600,
"pChgPct": -41,
"pVol": 120000,
"afTurnover": 1234567,
"afVol": 3200,
"week52High": 420000,
"week52Low": 280000,
"amp": 191,
"tor": 19,
"volRatio": 87,
"bidAskRatio": -1520,
"chgPct5d": 312,
"chgPct10d": -105,
"chgPct20d": 450,
"chgPct60d": 1210,
"chgPctYtd": 3550,
"peTTM": 1832,
"peStatic": 2011,
"peDynamic": 1750,
"mktCap": 361234567890000,
"floatMktCap": 360000000000000,
"pb": 356,
"dyrTTM": 87,
"dyrStatic": 75,
"dpsTTM": 3.4,
"eps": 21034.6,
"nav": 108765,
"dpsLfy": 3400,
"connType": 1.5,
"isMargin": true,
"isSupportedDca": true,
"totalShares": 9378000000,
"floatShares": 9370000000,
"issueVol": 0,
"minTradeUnit": 100,
"spreadCode": 3000000000,
"currency": "HKD",
"exchange": "SEHK",
"tradable": 1,
"casFlag": 1,
"posFlag": 0,
"cas": {"IEV": 52000, "IEP": 385000, "refPrice": 385200, "upperPrice": 404400, "lowerPrice": 366000, "imbDirection": 1, "imbQty": 2400},
"isProfit": true,
"votingDiff": false,
"isVie": true,
"registration": false,
"oneClassShare": true,
"isDeriv": 2,
"spacType": 0,
"hasCodeChange": false,
"hasReportDisclosure": true,
"hasExRight": false,
"className": "软件服务",
"classCode": "HK0301",
"classChgPct": -35,
"board": "gem",
"ahQuote": {"price": 33210, "chgVal": -120, "chgPct": -36, "high": 33400, "low": 33000, "pClose": 33330, "turnover": 123000000, "vol": 3700000, "power": 2, "type": 2, "rawSymbol": "sh600700", "name": "腾讯A", "mkt": "cn", "premium": 250},
"adrQuote": {"price": 4931, "chgVal": 21, "chgPct": 43, "high": 4950, "low": 4880, "pClose": 4910, "turnover": 88000000, "vol": 1780000, "power": 2, "type": 4, "rawSymbol": "TCEHY", "name": "Tencent ADR", "mkt": "us", "premium": -12},
"dualCounterQuote": {"price": 49400, "power": 3, "rawSymbol": "80700", "name": "腾讯控股-R", "mkt": "hk"},
"hkPrice": 385200,
"hkChgPct": -62,
"hkPower": 3,
"cnPrice": 33210,
"cnChgPct": -36,
"cnPower": 2,
"adrPrice": 4931,
"adrChgPct": 43,
"adrChgVal": 0.21,
"usChgPct": 43,
"usPower": 2,
"netFlowCap": 123456789.5,
"netBuyVol": 2300000,
"tradeRatio": 12.5,
"buyAmt": 987654321.25,
"sellAmt": 864197531.75,
"transAmt": 1851851853,
"netTransAmt": 123456789.5,
"holdVol": 812345678,
"holdRatio": 8.12,
"holdAmt": 312900000000,
"marginRatio": 50,
"longInitialMargin": 50,
"stockLongInitialMargin": 55,
"issuePrice": 3.7,
"firstDayChgPct": 1100,
"totalChgPct": 1040000,
"upDays": 3,
"issueShares": 420000000,
"gmChgPct": 0,
"gmChgVal": 0,
"raiseCnt": 812,
"fallCnt": 1203,
"equalCnt": 301,
"limitUpCnt": 12,
"limitDownCnt": 4,
"raiseDetail": [{"range": "0~3%", "count": 500, "barHeight": 0.75, "type": 1}, 7, {"range": "3~5%", "count": 3.5, "barHeight": 0.2, "type": 1}],
"fallDetail": [{"range": "-3~0%", "count": 900, "barHeight": 1, "type": 2}]
}]})json");
    return reply;
}

// Each step of the chain falls back to an empty value instead of failing. Bytes that do not parse,
// a missing result or an empty array thus give an empty object, which callers must check for
// themselves if it matters.
QJsonObject firstQuote(const QByteArray &reply)
{
    return QJsonDocument::fromJson(reply).object().value(QLatin1StringView("result")).toArray().at(0).toObject();
}

// What the quote services do per reply: parse the document, then read the
// snapshot; against the document parse alone.
void BM_QuoteSnapshotFromReply(benchmark::State &state)
{
    const QByteArray &reply = quoteReply();
    // The count is 1 because one run handles a single reply, not a batch.
    zrbench::PairedRun pair(state, 1);
    for (auto _ : state) {
        pair.run(
            [&] {
                // The subject repeats the anchor's document parse, so the ratio starts near 1 and
                // the excess is the model's share. If the parse took 20 us and the reading 15 us,
                // the result would be 35 / 20 = 1.75, within the goal of 2. The code is passed in
                // because the reply holds only 00700 and the market hk apart.
                ZRQuoteTick tick = ZRQuoteTick::fromJson(QStringLiteral("hk00700"), firstQuote(reply));
                benchmark::DoNotOptimize(tick);
            },
            [&] {
                QJsonDocument document = QJsonDocument::fromJson(reply);
                benchmark::DoNotOptimize(document);
            });
    }
    // The reply counts once per iteration, although subject and anchor both parse it.
    state.SetBytesProcessed(state.iterations() * reply.size());
    state.counters["reply_bytes"] = static_cast<double>(reply.size());
}
BENCHMARK(BM_QuoteSnapshotFromReply)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The model reader alone, over an already parsed quote object.
void BM_QuoteSnapshotFromObject(benchmark::State &state)
{
    const QJsonObject quote = firstQuote(quoteReply());
    // A failed parse leaves an empty object, and reading that would look very fast. Once the error
    // is set, the loop below runs no iteration.
    if (!quote.contains(QLatin1StringView("first")))
        state.SkipWithError("quote reply did not parse");
    for (auto _ : state) {
        ZRQuoteTick tick = ZRQuoteTick::fromJson(QStringLiteral("hk00700"), quote);
        benchmark::DoNotOptimize(tick);
    }
    state.SetItemsProcessed(state.iterations());
}
// No manual time here: the library's own clock covers the loop, as there is no anchor to keep
// apart.
BENCHMARK(BM_QuoteSnapshotFromObject);

} // namespace
