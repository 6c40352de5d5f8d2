/*
 * Builds the home page afresh for each request from the quotes of a fixed list of codes. The
 * handler asks the lookup for each code in list order, page() turns each quote object into a table
 * row, and the rows go into a constant HTML template. Prices stay scaled integers until
 * homeDecimal writes them as text, so no floating-point rounding enters. The notices and quick
 * links are constant; their article ids must be keys of zrArticles in ZRTestH5Pages.cpp, or the
 * link opens the page for an unknown article.
 */
#include "platform/H5/ZRTestH5HomePage.h"

#include "platform/Market/ZRTestRounding.h"

#include "platform/ZRTestHttpRequest.h"
#include "platform/ZRTestHttpServer.h"

namespace {

// A scaled integer as a decimal text with `places` decimals.
QString homeDecimal(qint64 value, int places, bool signedText)
{
    qint64 unit = 1;
    for (int i = 0; i < places; ++i)
        unit *= 10;
    // The digits come from the magnitude and the sign is added last. For -50 with three places,
    // unit is 1000, the quotient 0 and the remainder 50, padded to 050, which gives -0.050;
    // dividing the signed value would lose the minus, as the quotient 0 carries none.
    const qint64 magnitude = value < 0 ? -value : value;
    QString text = QStringLiteral("%1.%2").arg(magnitude / unit).arg(magnitude % unit, places, 10, QLatin1Char('0'));
    if (value < 0)
        text.prepend(QLatin1Char('-'));
    else if (signedText && value > 0)
        text.prepend(QLatin1Char('+'));
    return text;
}

QString homeEscaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// The row is built from the quote object alone: the code shown and passed to the click handler is
// its rawSymbol, not the code the lookup was asked for.
QString homeOverviewRow(const QJsonObject &quote)
{
    const QString code = quote.value(QStringLiteral("rawSymbol")).toString();
    // Prices in thousandths, shown as the client shows them: three decimals,
    // four for a US price below one dollar.
    const qint64 price = quote.value(QStringLiteral("price")).toInteger();
    const qint64 preClose = quote.value(QStringLiteral("pClose")).toInteger();
    const qint64 change = price - preClose;
    // The price alone decides the number of decimals, and the change follows it so that both
    // columns match. A US price of 950 becomes 9500 with four places, 0.9500; at a price of 200000
    // a change of 50 still shows as +0.050.
    const bool fourth = code.startsWith(QLatin1String("us")) && price < 1000;
    const auto priceText = [fourth](qint64 thousandths, bool signedText) {
        return fourth ? homeDecimal(thousandths * 10, 4, signedText) : homeDecimal(thousandths, 3, signedText);
    };
    // The trend is the row's CSS class. The style sheet colours up and down only, so a flat row
    // keeps the normal text colour.
    const QString trend = change > 0 ? QStringLiteral("up") : change < 0 ? QStringLiteral("down") : QStringLiteral("flat");
    // This arg call fills all markers in one pass, so a percent sign inside a security's name is
    // not taken for a marker. The click needs the full code, while the visible one loses its
    // two-letter market prefix: usAAPL shows as AAPL. The factor 10000 gives hundredths of a per
    // cent: a close of 400000 and a change of 4000 make 100, shown as +1.00%.
    return QStringLiteral("<tr class=\"%1\" data-code=\"%2\" onclick=\"zrOpenQuote('%2')\">"
                          "<td><div class=\"name\">%3</div><div class=\"code\">%4</div></td>"
                          "<td class=\"num\">%5</td><td class=\"num chg\">%6</td><td class=\"num chg\">%7%</td></tr>\n")
        .arg(trend, homeEscaped(code), homeEscaped(quote.value(QStringLiteral("name")).toString()),
             homeEscaped(code.mid(2).toUpper()), priceText(price, false), priceText(change, true),
             homeDecimal(zrTestRounded(change, 10000, preClose), 2, true));
}

} // namespace

QList<QString> ZRTestH5HomePage::overviewCodes()
{
    return {QStringLiteral("hk800000"), QStringLiteral("hk00700"), QStringLiteral("hk09988"), QStringLiteral("hk00005"),
            QStringLiteral("hk03690"),  QStringLiteral("usAAPL"),  QStringLiteral("usTSLA")};
}

void ZRTestH5HomePage::attach(ZRTestHttpServer &server, QuoteLookup quotes)
{
    // The lookup moves into the handler and is called again on each request, so a reload shows
    // current quotes. It must hold a callable, since calling an empty std::function throws.
    server.route("GET", kPath, [quotes = std::move(quotes)](const ZRTestHttpRequest &) {
        QList<QJsonObject> rows;
        for (const QString &code : overviewCodes())
            rows.append(quotes(code));
        return ZRTestHttpReply::text(200, page(rows), "text/html; charset=utf-8");
    });
}

QByteArray ZRTestH5HomePage::page(const QList<QJsonObject> &quotes)
{
    QString rows;
    for (const QJsonObject &quote : quotes)
        rows += homeOverviewRow(quote);
    // Here %1 is the only marker. A percent sign followed by a digit elsewhere in the template
    // would also count as one, while the CSS widths such as 100% are followed by a semicolon and
    // stay as they are. An empty list leaves the table with its heading only. In a browser without
    // the bridge zrOpenQuote returns at once and a click does nothing.
    return QStringLiteral(R"(<!doctype html>
<html><head><meta charset="utf-8"><title>首页</title>
<style>
  body { font: 14px/1.5 "Noto Sans CJK SC", "WenQuanYi Micro Hei", sans-serif; margin: 0; padding: 20px 24px;
         background: Canvas; color: CanvasText; }
  main { display: grid; grid-template-columns: minmax(420px, 3fr) minmax(280px, 2fr); gap: 24px; max-width: 1200px; }
  h1 { font-size: 20px; margin: 0 0 16px; }
  h2 { font-size: 15px; margin: 0 0 8px; }
  section { border: 1px solid #8f959e40; border-radius: 6px; padding: 14px 16px; }
  table { border-collapse: collapse; width: 100%; }
  th { font-weight: normal; font-size: 12px; opacity: .6; text-align: left; padding: 4px 6px; }
  th.num, td.num { text-align: right; font-variant-numeric: tabular-nums; white-space: nowrap; }
  td { padding: 6px; border-top: 1px solid #8f959e26; }
  tr[data-code] { cursor: pointer; }
  tr[data-code]:hover td { background: #8f959e1a; }
  .name { font-weight: 600; }
  .code { font-size: 12px; opacity: .6; }
  .chg { font-weight: 600; }
  tr.up .chg { color: #e5483f; }
  tr.down .chg { color: #1fa55a; }
  ul { list-style: none; margin: 0; padding: 0; }
  li { padding: 7px 0; border-top: 1px solid #8f959e26; }
  li:first-child { border-top: none; }
  li .date { font-size: 12px; opacity: .6; margin-left: 8px; }
  a { color: #3d7eff; text-decoration: none; }
  nav a { margin-right: 16px; }
  .muted { font-size: 12px; opacity: .6; margin-top: 8px; }
</style></head>
<body>
<h1>首页</h1>
<main>
<section id="overview">
<h2>市场概览</h2>
<table>
<thead><tr><th>名称</th><th class="num">最新价</th><th class="num">涨跌额</th><th class="num">涨跌幅</th></tr></thead>
<tbody>
%1</tbody>
</table>
<p class="muted">点击一行打开该证券的行情。</p>
</section>
<div>
<section id="notices">
<h2>平台公告</h2>
<ul>
<li><a href="/faq/#/article/598328933924916224">港股交易时段与竞价规则说明</a><span class="date">12-15</span></li>
<li><a href="/faq/#/article/470418974669863936">美股盘前盘后与夜盘交易说明</a><span class="date">12-10</span></li>
<li><a href="/faq/#/article/470416234257355776">A 股通交易时段与涨跌幅限制</a><span class="date">12-02</span></li>
<li><a href="/faq/#/article/891235199123944448">行情指标计算口径说明</a><span class="date">11-28</span></li>
</ul>
</section>
<section id="links" style="margin-top: 16px">
<h2>快捷入口</h2>
<nav><a href="/faq/#/article/470417868166331392">市值与成交额</a><a href="/faq/#/article/598328933924916224">港股行情</a><a href="/faq/#/article/470418974669863936">美股行情</a></nav>
</section>
</div>
</main>
<script>
function zrOpenQuote(code) {
  if (!window.__zrJSEventBridge) return;
  __zrJSEventBridge({
    request: JSON.stringify({method: 'dispatchEvent', data: {actionEvent: 'goto_page',
        paramsJsonValue: {url: 'zorathquill://app/stockQuote?stockId=' + code}}}),
    onSuccess: function () {}, onFailure: function () {}
  });
}
</script>
</body></html>
)").arg(rows).toUtf8();
}
