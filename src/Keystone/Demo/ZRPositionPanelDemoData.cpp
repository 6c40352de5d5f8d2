#include "Keystone/Demo/ZRPositionPanelDemoData.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRStdUI/StdUI/ZRMarketTag.h"

#include <QRandomGenerator>

#include <array>

namespace {

struct PositionDemoSecurity
{
    ZRMarketTag::Market market;
    const char *code;
    const char *name;
};

constexpr std::array<PositionDemoSecurity, 12> kPositionDemoSecurities{{
    {ZRMarketTag::kHK, "00700", "Tencent Holdings"},
    {ZRMarketTag::kHK, "09988", "Alibaba Group Holding Limited - SW"},
    {ZRMarketTag::kHK, "03690", "Meituan - W"},
    {ZRMarketTag::kUS, "AAPL", "Apple Inc."},
    {ZRMarketTag::kUS, "NVDA", "NVIDIA Corporation"},
    {ZRMarketTag::kUS, "BRK.B", "Berkshire Hathaway Inc. Class B Common Stock"},
    {ZRMarketTag::kUS, "TSLA", "Tesla, Inc."},
    {ZRMarketTag::kSH, "600519", "Kweichow Moutai"},
    {ZRMarketTag::kSH, "601318", "Ping An Insurance (Group) Company of China"},
    {ZRMarketTag::kSZ, "000858", "Wuliangye Yibin"},
    {ZRMarketTag::kSZ, "300750", "Contemporary Amperex Technology"},
    {ZRMarketTag::kSZ, "002594", "BYD Company Limited"},
}};

// Scaled integers to text: never through a double.
QString positionDemoScaled(qint64 value, int decimals, bool sign = false)
{
    qint64 scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    const qint64 magnitude = value < 0 ? -value : value;
    QString text = QString::number(magnitude / scale);
    if (decimals > 0)
        text += QLatin1Char('.') + QStringLiteral("%1").arg(magnitude % scale, decimals, 10, QLatin1Char('0'));
    if (value < 0)
        return QLatin1Char('-') + text;
    return sign && value > 0 ? QLatin1Char('+') + text : text;
}

uint8_t positionDemoTrend(qint64 value)
{
    return value > 0 ? kZRTrendUp : value < 0 ? kZRTrendDown : kZRTrendFlat;
}

} // namespace

namespace zr_position_demo {

QList<ZRPositionPanelView::Row> positionRows(int count)
{
    QRandomGenerator random(70);
    QList<ZRPositionPanelView::Row> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        const PositionDemoSecurity &security = kPositionDemoSecurities[size_t(i) % kPositionDemoSecurities.size()];
        ZRPositionPanelView::Row row;
        row.cell0 = IZRLang::tr(30137);
        row.market = security.market;
        row.cell1 = QString::fromLatin1(security.code);
        row.cell2 = QString::fromLatin1(security.name);
        if (i >= int(kPositionDemoSecurities.size()))
            row.cell2 += QStringLiteral(" %1").arg(i / int(kPositionDemoSecurities.size()) + 1);
        const qint64 quantity = 100 * (1 + random.bounded(50));
        const qint64 price = 1000 + random.bounded(400000);      // 3 decimals
        const qint64 cost = price + random.bounded(-80000, 80000); // 3 decimals
        const qint64 todayPl = random.bounded(-500000, 500000);    // 2 decimals
        const qint64 positionPl = (price - cost) * quantity / 10;  // 2 decimals
        row.cell3 = QString::number(quantity);
        row.cell4 = QString::number(quantity - 100 * random.bounded(2));
        row.cell5 = positionDemoScaled(cost, 3);
        row.cell6 = positionDemoScaled(price, 3);
        row.cell7 = positionDemoScaled(positionPl, 2, true);
        row.cell8 = positionDemoScaled(todayPl, 2, true);
        row.cell9 = positionDemoScaled(positionPl, 2, true);
        row.cell22 = positionDemoScaled(cost > 0 ? (price - cost) * 10000 / cost : 0, 2, true) + QLatin1Char('%');
        row.cell20 = positionDemoScaled(price * quantity / 10, 2);
        row.cell21 = positionDemoScaled(random.bounded(1, 2500), 2) + QLatin1Char('%');
        row.cell10 = positionDemoScaled(cost * quantity / 10, 2);
        // Some cells stay empty: they paint "--".
        row.cell11 = i % 7 == 3 ? QString() : positionDemoScaled(random.bounded(-90000, 90000), 2, true);
        row.cell12 = security.market == ZRMarketTag::kUS ? QStringLiteral("USD")
                     : security.market == ZRMarketTag::kHK ? QStringLiteral("HKD")
                                                           : QStringLiteral("CNY");
        row.trend8 = positionDemoTrend(todayPl);
        row.trend9 = positionDemoTrend(positionPl);
        row.trend22 = positionDemoTrend(price - cost);
        if (i % 5 == 1)
            row.tagText = QStringLiteral("Margin");
        if (i % 6 == 2)
            row.accentTagText = QStringLiteral("Short");
        row.quoteDelayed = security.market == ZRMarketTag::kUS && i % 3 == 0;
        row.tradable = true;
        row.side = row.accentTagText.isEmpty() ? 1 : 2;
        rows.append(row);
    }
    return rows;
}

QList<ZRPositionPanelView::Row> orderRows(int count)
{
    struct DemoStatus
    {
        unsigned textId;
        const char *icon;
    };
    static constexpr std::array<DemoStatus, 4> kStatuses{{
        {60112, "icon_trade_status_wait_16.svg"},
        {60114, "icon_trade_status_success_16.svg"},
        {60115, "icon_trade_status_cancelled_16.svg"},
        {60122, "icon_trade_status_warn_16.svg"},
    }};
    QRandomGenerator random(71);
    QList<ZRPositionPanelView::Row> rows;
    for (int i = 0; i < count; ++i) {
        const PositionDemoSecurity &security = kPositionDemoSecurities[size_t(i * 5) % kPositionDemoSecurities.size()];
        const DemoStatus &status = kStatuses[size_t(i) % kStatuses.size()];
        ZRPositionPanelView::Row row;
        row.market = security.market;
        row.cell1 = QString::fromLatin1(security.code);
        row.cell2 = QString::fromLatin1(security.name);
        row.cell13 = IZRLang::tr(status.textId);
        row.statusIcon = QString::fromLatin1(status.icon);
        const bool buy = i % 3 != 1;
        row.cell14 = IZRLang::tr(buy ? 60094 : 60095);
        row.trend14 = buy ? kZRTrendUp : kZRTrendDown;
        const qint64 quantity = 100 * (1 + random.bounded(20));
        const qint64 filled = i % 4 == 1 ? quantity : i % 4 == 0 ? quantity / 2 : 0;
        row.cell15 = QStringLiteral("%1/%2").arg(filled).arg(quantity);
        row.cell3 = QString::number(quantity);
        row.cell4 = i % 9 == 4 ? QString() : positionDemoScaled(1000 + random.bounded(400000), 3);
        row.cell16 = QStringLiteral("2026-12-17 %1:%2:%3")
                         .arg(9 + i / 4, 2, 10, QLatin1Char('0'))
                         .arg(i * 7 % 60, 2, 10, QLatin1Char('0'))
                         .arg(i * 13 % 60, 2, 10, QLatin1Char('0'));
        row.cell17 = IZRLang::tr(i % 2 ? 60162 : 60164);
        // Every combination of the three icons, in turn.
        row.hasDetail = i & 1;
        row.canCancel = i & 2;
        row.canModify = i & 4;
        rows.append(row);
    }
    return rows;
}

ZRPositionPanelSummary summary()
{
    ZRPositionPanelSummary s;
    s.text1 = QStringLiteral("1,284,566.20");
    s.text2 = QStringLiteral("+12,480.36");
    s.text3 = QStringLiteral("-3,205.10");
    s.trend2 = kZRTrendUp;
    s.trend3 = kZRTrendDown;
    return s;
}

} // namespace zr_position_demo
