/*
 * Works out the account overview's figures around those the portfolio supplies, passing them
 * between functions as money text in JSON. The option and virtual-asset cards start from fixed US
 * dollar amounts, converted to each currency by the exchange rates. The total is then parsed back
 * out of the finished cards, so it agrees with them to the cent. Nothing here keeps state between
 * calls.
 */
#include "platform/Trade/ZRTestAccountOverviewData.h"

#include "platform/Market/ZRTestDecimal.h"
#include "platform/Market/ZRTestExchangeRates.h"
#include "platform/Trade/ZRTestFees.h"

#include <QMap>
#include <algorithm>
#include <QStringList>

namespace {

// An amount in US dollars as the cards carry it: in every currency.
QJsonObject overviewInEveryCurrency(qint64 usdHundredths)
{
    QJsonObject out;
    const QMap<QString, qint64> all = ZRTestExchangeRates::inEveryCurrency({{QStringLiteral("USD"), usdHundredths}});
    for (auto it = all.begin(); it != all.end(); ++it)
        out.insert(it.key(), ZRTestFees::money(it.value()));
    return out;
}

QJsonObject overviewUsd(const char *amount)
{
    return QJsonObject{{"USD", amount}};
}

} // namespace

QJsonObject zrTestAssetsBreakdown(const QJsonObject &universal)
{
    // Amounts are in hundredths, so 852000 is 8520.00 USD. The percentage is typed in, not
    // calculated: -120.50 against the 8640.50 held before it is -1.39. Change one figure and the
    // others have to follow.
    const QJsonObject option{{"totalAssets", overviewInEveryCurrency(852000)},
                             {"todayProfitLoss", overviewUsd("-120.50")},
                             {"todayProfitLossPercentage", "-1.39"}};
    const QJsonObject virtualAssets{{"totalAssets", overviewInEveryCurrency(315040)},
                                    {"todayProfitLoss", overviewUsd("86.10")},
                                    {"todayProfitLossPercentage", "2.81"}};
    return QJsonObject{{"universal", universal}, {"option", option}, {"virtual", virtualAssets}};
}

QJsonObject zrTestBreakdownTotal(const QJsonObject &breakdown)
{
    QMap<QString, qint64> sums;
    for (const char *card : {"universal", "option", "virtual"}) {
        const QJsonObject total = breakdown.value(QLatin1String(card)).toObject().value("totalAssets").toObject();
        // A missing card reads as an empty object and adds nothing, and a currency found on one
        // card only still gets its row.
        for (auto it = total.begin(); it != total.end(); ++it)
            sums[it.key()] += ZRTestDecimal::hundredths(it.value());
    }
    QJsonObject out;
    for (auto it = sums.begin(); it != sums.end(); ++it)
        out.insert(it.key(), ZRTestFees::money(it.value()));
    return out;
}

void zrTestAddBuyingPowerFigures(QJsonObject &summary, bool margin)
{
    const QJsonObject cash = summary.value("cashPurchasingPower").toObject();
    const QJsonObject holdings = summary.value("stockMarketValue").toObject();
    QJsonObject maximum;
    for (auto it = cash.begin(); it != cash.end(); ++it) {
        const qint64 c = ZRTestDecimal::hundredths(it.value());
        // On margin, cash of -100.00 with holdings of 500.00 gives 300.00, and cash of -300.00
        // stops at 0. A cash account's figure is passed on even when negative.
        const qint64 power = margin ? std::max<qint64>(0, 2 * c + ZRTestDecimal::hundredths(holdings.value(it.key()))) : c;
        maximum.insert(it.key(), ZRTestFees::money(power));
    }
    summary.insert("maxPurchasingPower", maximum);
    summary.insert("excessLiquidity", cash);
}

void zrTestAppendCurrencyNames(QJsonArray &list)
{
    const auto names = [](const char *en, const char *zhCn, const char *zhTc) {
        return QJsonObject{{"en", en}, {"zhCn", QString::fromUtf8(zhCn)}, {"zhTc", QString::fromUtf8(zhTc)}};
    };
    list.append(QJsonObject{{"currency", "EUR"}, {"desc", names("Euro", "欧元", "歐元")}});
    list.append(QJsonObject{{"currency", "JPY"}, {"desc", names("Japanese Yen", "日元", "日圓")}});
}

int zrTestAccountTypeOf(const QString &subAccountId)
{
    return subAccountId.startsWith(QLatin1Char('M')) && subAccountId.endsWith(QLatin1Char('2')) ? 2 : 1;
}
