#include "platform/Trade/ZRTestAccountOverviewData.h"

#include <QStringList>

namespace {

QJsonObject overviewUsd(const char *amount)
{
    return QJsonObject{{"USD", amount}};
}

QJsonObject overviewNames(const char *en, const char *zhCn, const char *zhTc)
{
    return QJsonObject{{"en", en}, {"zhCn", QString::fromUtf8(zhCn)}, {"zhTc", QString::fromUtf8(zhTc)}};
}

} // namespace

QJsonObject zrTestAssetsBreakdown(const QJsonObject &universal)
{
    const QJsonObject option{{"totalAssets", QJsonObject{{"USD", "8520.00"}, {"HKD", "66456.00"}}},
                             {"todayProfitLoss", overviewUsd("-120.50")},
                             {"todayProfitLossPercentage", "-1.39"}};
    const QJsonObject virtualAssets{{"totalAssets", QJsonObject{{"USD", "3150.40"}, {"HKD", "24573.12"}}},
                                    {"todayProfitLoss", overviewUsd("86.10")},
                                    {"todayProfitLossPercentage", "2.81"}};
    return QJsonObject{{"universal", universal}, {"option", option}, {"virtual", virtualAssets}};
}

void zrTestAddBuyingPowerFigures(QJsonObject &summary)
{
    const QJsonObject cash = summary.value("cashPurchasingPower").toObject();
    QJsonObject doubled;
    for (auto it = cash.begin(); it != cash.end(); ++it) {
        // Two-place decimal texts, doubled exactly as whole cents.
        const QStringList parts = it.value().toString().split(QLatin1Char('.'));
        const bool negative = parts.value(0).startsWith(QLatin1Char('-'));
        const qint64 whole = parts.value(0).toLongLong();
        const qint64 fraction = QString(parts.value(1) + QStringLiteral("00")).left(2).toLongLong();
        const qint64 cents = 2 * (whole * 100 + (negative ? -fraction : fraction));
        const qint64 magnitude = cents < 0 ? -cents : cents;
        doubled.insert(it.key(), QStringLiteral("%1%2.%3")
                                     .arg(cents < 0 ? QStringLiteral("-") : QString())
                                     .arg(magnitude / 100)
                                     .arg(magnitude % 100, 2, 10, QLatin1Char('0')));
    }
    summary.insert("maxPurchasingPower", doubled);
    summary.insert("excessLiquidity", cash);
}

void zrTestAppendCurrencyNames(QJsonArray &list)
{
    list.append(QJsonObject{{"currency", "EUR"}, {"desc", overviewNames("Euro", "欧元", "歐元")}});
    list.append(QJsonObject{{"currency", "JPY"}, {"desc", overviewNames("Japanese Yen", "日元", "日圓")}});
}

int zrTestAccountTypeOf(const QString &subAccountId)
{
    return subAccountId.startsWith(QLatin1Char('M')) && subAccountId.endsWith(QLatin1Char('2')) ? 2 : 1;
}
