// Reading a "UserDetail" reply (profile, two accounts, permissions, client
// setting; about 1.5 KiB) into a profile, against its anchor: Qt parsing the
// same reply and writing its "result" back as compact JSON, the least any
// reader that keeps the result text must do. Reports the ratio.
#include "ZRBizData/User/ZRUserInfoReader.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

namespace {

// The text is made on the first call and kept, so the reference stays valid for the whole run. Its
// line breaks fall between members, where JSON allows them, and not inside a value. clientSetting
// is a string that itself holds JSON: the raw literal keeps the backslashes before its quotes, and
// dropping them would break the outer document.
const std::string &userDetailReply()
{
    static const std::string reply = R"({"jsonrpc":"2.0","id":null,"result":{"uin":100009999,"hlId":880009999,"status":1,
"salt":"5e1f0c3a9b7d2e64","pwdStatus":0,"clientStatus":31,"autoLogin":false,"loginExpire":604800,"phone":"13900009999",
"areaCode":"86","email":"demo@velmora.test","language":"zhCn","aeCode":"","channel":"web","createTime":"2024-03-01 09:30:00",
"updateTime":"2024-06-18 16:05:12","quotationTag":1,"Expire":1893456000000,"specialType":0,"restriction":0,
"clientInfo":{"crId":1000099997,"salt":"5e1f0c3a9b7d2e64","accts":[
{"acctId":10000999901,"cltId":"1000099991","subAcctId":"M1000099991","cltType":1,"type":1,"acctStatus":1,
"chineseName":"现金账户","englishName":"Cash account","openFundTrade":1,"openDerivative":0,
"optionInfo":{"subAcctId":"O1000099991"},"cryptoInfo":{"subAcctId":"C1000099991"},"noNeedW8Sign":true,
"extra":{"USNightStockContract":1,"USFractionalTradingContract":1}},
{"acctId":10000999902,"cltId":"1000099991","subAcctId":"M1000099992","cltType":1,"type":2,"acctStatus":0,
"chineseName":"融资账户","englishName":"Margin account","openFundTrade":1,"openDerivative":1,
"optionInfo":{"subAcctId":"O1000099992"},"cryptoInfo":{"subAcctId":"C1000099992"},"noNeedW8Sign":true,
"extra":{"USNightStockContract":1,"USFractionalTradingContract":0}}]},
"clientSetting":"{\"costPriceType\":1,\"useAfterHoursPrice\":true,\"useNightHoursPrice\":false,\"usePreMarketPrice\":true}",
"profile":{"nickName":"demo","avatar":"avatar-100009999","gender":0},
"permission":{"token":"qt-100009999","cn":{"type":1,"expire":"2099-12-31"},"hk":{"type":2,"expire":"2099-12-31"},
"us":{"type":2,"expire":"2099-12-31"},"usOp":{"type":1,"expire":"2099-12-31"}}}})";
    return reply;
}

// A body without a "result" object would come out as "{}" rather than as an error, so a broken
// reply makes the anchor look cheap instead of stopping it.
std::string anchor(const std::string &body)
{
    const QJsonObject result =
        QJsonDocument::fromJson(QByteArray::fromStdString(body)).object().value(QLatin1StringView("result")).toObject();
    return QJsonDocument(result).toJson(QJsonDocument::Compact).toStdString();
}

// Mean wall time of one call, on a clock that can't jump back. calls must be above 0, as it is the
// divisor. The call through std::function is part of the figure.
double nsPerCall(const std::function<void()> &call, int calls)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i)
        call();
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / calls;
}

void BM_UserDetailReply(benchmark::State &state)
{
    const std::string &body = userDetailReply();
    std::string error;
    // One untimed read first: the results inside the loop aren't checked, so a reply that fails to
    // read has to be caught here.
    if (!zrParseUserDetailReply(body, error).ok)
        state.SkipWithError("reply did not read");
    // Runs before the state loop, so the library's own timing leaves it out. It is repeated each
    // time the library calls this function with another iteration count.
    const double anchorNs = nsPerCall([&] { benchmark::DoNotOptimize(anchor(body)); }, 2000);
    // The ratio needs the mean inside this function, so a second clock runs around the loop beside
    // the library's.
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        ZRUserDetailReply reply = zrParseUserDetailReply(body, error);
        benchmark::DoNotOptimize(reply);
    }
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
                      double(state.iterations());
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * int64_t(body.size()));
    state.counters["anchor_ns"] = anchorNs;
    // Nanoseconds per reply on both sides: 30000 against 10000 would give 3, a read three times as
    // dear as the anchor.
    state.counters["ratio"] = ns / anchorNs;
}
BENCHMARK(BM_UserDetailReply);

} // namespace
