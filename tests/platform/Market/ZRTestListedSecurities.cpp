/*
 * Answers which securities exist and what they are called from one constant table, searched from
 * top to bottom. find() is the base: name() builds on it, and the live quotes use it to learn
 * whether a code trades overnight. Nothing is built or changed at run time, so the calls need no
 * set-up and no order.
 */
#include "platform/Market/ZRTestListedSecurities.h"

#include "platform/Market/ZRTestLanguage.h"

namespace {

// Each row follows the field order of ZRTestListedSecurity, so the two flags after the lot are
// overnight and then fractional; swapping them would still compile. The ninth value may be left
// out and is then false: only hk02800 sets it, which makes its quote delayed. An index such as
// hk800000 has lot 0, so check for that before dividing by a lot. Codes must stay plain Latin-1,
// as they are read that way, while the names are read as UTF-8.
constexpr ZRTestListedSecurity kListedSecurities[] = {
    {"hk00700", "腾讯控股", "騰訊控股", "Tencent Holdings", 10101, 100, false, false},
    {"hk09988", "阿里巴巴-W", "阿里巴巴-SW", "Alibaba Group", 10101, 100, false, false},
    {"hk00005", "汇丰控股", "滙豐控股", "HSBC Holdings", 10101, 400, false, false},
    {"usAAPL", "苹果", "蘋果", "Apple Inc", 10201, 1, true, true},
    {"usTSLA", "特斯拉", "特斯拉", "Tesla Inc", 10201, 1, true, false},
    {"usNVDA", "英伟达", "輝達", "NVIDIA Corp", 10201, 1, true, true},
    {"sh600000", "浦发银行", "浦發銀行", "Pudong Bank", 10301, 100, false, false},
    {"sz000001", "平安银行", "平安銀行", "Ping An Bank", 10301, 100, false, false},
    {"hk800000", "港湾综合指数", "港灣綜合指數", "Harbour Composite Index", 60101, 0, false, false},
    {"hk02800", "盈富基金", "盈富基金", "Tracker Fund of Hong Kong", 20102, 500, false, false, true},
    // The demo watch list's further securities.
    {"hk03690", "美团-W", "美團-W", "Meituan", 10101, 100, false, false},
    {"hk01810", "小米集团-W", "小米集團-W", "Xiaomi Corp", 10101, 200, false, false},
    {"hk02318", "中国平安", "中國平安", "Ping An Insurance", 10101, 500, false, false},
    {"hk00388", "香港交易所", "香港交易所", "HK Exchanges", 10101, 100, false, false},
    {"hk00941", "中国移动", "中國移動", "China Mobile", 10101, 500, false, false},
    {"hk01299", "友邦保险", "友邦保險", "AIA Group", 10101, 200, false, false},
    {"hk00883", "中国海洋石油", "中國海洋石油", "CNOOC", 10101, 1000, false, false},
    {"hk02020", "安踏体育", "安踏體育", "Anta Sports", 10101, 200, false, false},
    {"hk09618", "京东集团-SW", "京東集團-SW", "JD.com", 10101, 50, false, false},
    {"hk01024", "快手-W", "快手-W", "Kuaishou Technology", 10101, 100, false, false},
    {"hk08083", "港景资源", "港景資源", "Harbourview Resources", 10101, 4000, false, false},
    {"usMSFT", "微软", "微軟", "Microsoft Corp", 10201, 1, true, true},
    {"usAMZN", "亚马逊", "亞馬遜", "Amazon.com Inc", 10201, 1, true, true},
    {"usGOOGL", "谷歌-A", "谷歌-A", "Alphabet Inc", 10201, 1, true, false},
    {"usMETA", "Meta Platforms", "Meta Platforms", "Meta Platforms", 10201, 1, true, false},
    {"usNFLX", "奈飞", "網飛", "Netflix Inc", 10201, 1, false, false},
    {"usAMD", "超威半导体", "超微半導體", "Advanced Micro Devices", 10201, 1, true, false},
    {"usINTC", "英特尔", "英特爾", "Intel Corp", 10201, 1, false, false},
    {"usBABA", "阿里巴巴", "阿里巴巴", "Alibaba Group ADR", 10201, 1, true, false},
    {"usPDD", "拼多多", "拼多多", "PDD Holdings", 10201, 1, false, false},
    {"usNIO", "蔚来", "蔚來", "NIO Inc", 10201, 1, false, false},
    {"usCOIN", "Coinbase", "Coinbase", "Coinbase Global", 10201, 1, false, false},
    {"usMINI", "迷你便士", "迷你便士", "Minim Penny Corp", 10201, 1, false, false},
    {"sh600519", "贵州茅台", "貴州茅台", "Kweichow Moutai", 10301, 100, false, false},
    {"sz300750", "宁德时代", "寧德時代", "CATL", 10301, 100, false, false},
    {"sh601318", "中国平安", "中國平安", "Ping An (A)", 10301, 100, false, false},
    // Further securities the demo accounts hold.
    {"usBRK.A", "伯克希尔-A", "波克夏-A", "Berkshire Hathaway", 10201, 1, false, false},
    {"usQQQ", "纳指100ETF", "納指100ETF", "Invesco QQQ Trust", 20201, 1, true, true},
    {"sz000858", "五粮液", "五糧液", "Wuliangye Yibin", 10301, 100, false, false},
    {"sh600036", "招商银行", "招商銀行", "China Merchants Bank", 10301, 100, false, false},
    {"sh601012", "隆基绿能", "隆基綠能", "LONGi Green Energy", 10301, 100, false, false},
    {"sh510300", "沪深300ETF", "滬深300ETF", "CSI 300 ETF", 20301, 100, false, false},
    {"sz002594", "比亚迪", "比亞迪", "BYD Company", 10301, 100, false, false},
    {"sz000333", "美的集团", "美的集團", "Midea Group", 10301, 100, false, false},
};

} // namespace

// The codes come in table order, so moving a row changes the order callers see.
QStringList ZRTestListedSecurities::codes()
{
    QStringList out;
    for (const ZRTestListedSecurity &s : kListedSecurities)
        out << QString::fromLatin1(s.code);
    return out;
}

// The match is exact, market prefix and letter case included: "usAAPL" is found, "AAPL" and
// "usaapl" are not. The pointer leads into the constant table, so it stays valid for the whole run
// and must not be deleted. The first match wins, so a second row with the same code would never be
// reached.
const ZRTestListedSecurity *ZRTestListedSecurities::find(const QString &code)
{
    for (const ZRTestListedSecurity &s : kListedSecurities) {
        if (code == QLatin1String(s.code))
            return &s;
    }
    return nullptr;
}

// For usNFLX the tag "zhTc" gives 網飛 and an unknown tag gives 奈飞. An unlisted code comes back
// unchanged, so the result alone does not tell whether the security is listed.
QString ZRTestListedSecurities::name(const QString &code, const QString &language)
{
    const ZRTestListedSecurity *s = find(code);
    return s ? zrTestInLanguage(language, s->zhCn, s->zhTc, s->en) : code;
}
