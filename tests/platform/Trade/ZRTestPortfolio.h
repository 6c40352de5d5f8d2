#pragma once

#include "platform/Market/ZRTestMarketClock.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMap>

#include <optional>

// The account side of one user at the local brokerage: cash per currency,
// holdings (plain and option combinations), cash-flow records and wealth
// orders, kept as the JSON rows the gateway answers with. Answers the
// portfolio and wealth calls of the gateway from them; a stock holding is
// valued at its security's last price on the quote clock (the market's
// price walk), its day measured from the previous close; money is summed in
// hundredths, never in doubles. Not thread-safe: the gateway locks around it.
class ZRTestPortfolio
{
public:
    // The moment whose prices value the holdings (the fixed present unless set).
    void setQuoteClock(const ZRTestMarketClock &clock) { m_quoteClock = clock; }
    // A cost for a security whose price stands where its anchor price does:
    // the anchor scaled by cost over price of a sample, to the cent.
    static QString costNear(const QString &marketCode, const QString &stockCode, double cost, double price);

    // Sets the cash of a currency ("HKD", "USD", "CNH", ...), a decimal text.
    void setCash(const QString &currency, const QString &amount);
    // A holding row; it must carry "marketCode", "currency", "productType",
    // "stockCode", and either "quantity" and "cost" (a stock row, answered at
    // the last price) or "marketValue" as a decimal text or number.
    void addHolding(const QJsonObject &holding);
    void clearHoldings() { m_holdings.clear(); }
    // The gateway's product type of a market's stocks: 5 HK, 6 US, 7 the mainland.
    static int stockProductType(const QString &marketCode);
    // A combination row (with "subList"/"positions" as the gateway nests them).
    void addCombo(const QJsonObject &combo);
    // A movement; it must carry "tradeDate" (yyyy-MM-dd), "currency",
    // "amount" and "flowType" (1 deposit, 2 withdrawal, 3 trade, 4 dividend,
    // 5 fee).
    void addCashFlow(const QJsonObject &item);
    // Replaces every movement; the deposit and withdrawal codes are the
    // types the cash statistics count.
    void setCashFlows(QList<QJsonObject> items, int depositType, int withdrawalType);
    // What "/portfolio/v6/CashFlowTypeList" answers (a generated list of five
    // types unless set).
    void setCashFlowTypeList(const QJsonObject &typeList);
    // Books one fill of an order as a movement (ZRTestCashFlowHistory::
    // fillMovement) and returns it.
    QJsonObject bookFill(const QJsonObject &order, const QString &quantity, const QString &price,
                         const QDateTime &at);
    // Books a fill and moves the money and the security: the order's
    // currency loses (buy) or gains (sell) quantity times price, the holding
    // of the security grows or shrinks by whole units (a new row for a first
    // buy, none left when it reaches zero).
    void applyFill(const QJsonObject &order, qint64 quantity, const QString &price, const QDateTime &at);
    QString cash(const QString &currency) const { return m_cash.value(currency); }
    // The cash of a currency and the value of the stock holdings in it at
    // the last prices, in hundredths ("CNY" and "CNH" are one).
    qint64 cashHundredths(const QString &currency) const;
    qint64 holdingsValue(const QString &currency) const;
    // The plain (product type 1) holding row of a security, market code compared in any case.
    std::optional<QJsonObject> holding(const QString &marketCode, const QString &stockCode) const;
    // A wealth order; it must carry "orderId", "orderNumber", "productType",
    // "orderStatus" and "submitTime" ("yyyy-MM-dd HH:mm:ss").
    void addWealthOrder(const QJsonObject &order);
    // A gateway that answers a query for several product types with the rows
    // of the first type only.
    void setCollapseProductTypes(bool collapse) { m_collapseTypes = collapse; }
    // Cash in three currencies, 28 stock holdings over HK, US, SH and SZ (the
    // gateway's product types 5, 6 and 7; a short one, a delayed one, one
    // without symbol, one without profit), an option, two combinations, a
    // year of cash flow and wealth orders of three product types. Amount
    // records hold the whole amount in each of eleven currencies at fixed
    // rates. Holdings cost what their samples cost against the anchor price.
    // Wealth order ids are moved by `idOffset`.
    void generate(quint32 seed, const QDate &today, const QString &subAccountId, qint64 idOffset = 0);

    // The calls answered here.
    static const QList<QByteArray> &paths();
    // The result object of one of paths(), or an error text in `error`; the
    // cash flow's and the wealth orders' names in `language` (a tag of the
    // client's packs, simplified Chinese when it names none).
    QJsonObject answer(const QByteArray &path, const QJsonObject &params, const QString &subAccountId,
                       QByteArray &error, const QString &language = {}) const;

private:
    // The holdings as answered: stock rows at the last price.
    QList<QJsonObject> valuedHoldings() const;
    QJsonObject amountsByCurrency(bool cash, bool holdings) const;
    QJsonObject assetsSummary() const;
    QJsonObject assetsDetail(const QString &subAccountId) const;
    QJsonObject profitLossTrend(const QJsonObject &params, QByteArray &error) const;
    QJsonObject cashFlow(const QJsonObject &params, const QString &language) const;
    QJsonObject cashStatistics(const QString &subAccountId) const;
    QJsonObject wealthOrders(const QJsonObject &params, const QString &language) const;
    // A wealth order with its product's name in the language.
    static QJsonObject wealthOrderIn(QJsonObject order, const QString &language);
    QList<QJsonObject> holdings(const QJsonObject &params) const;

    QMap<QString, QString> m_cash;
    QList<QJsonObject> m_holdings;
    QList<QJsonObject> m_combos;
    QList<QJsonObject> m_cashFlows;    // newest first
    QJsonObject m_cashFlowTypeList;    // empty: the generated list
    int m_depositType = 1;
    int m_withdrawalType = 2;
    qint64 m_nextFillFlowId = 7300000000000000001LL;
    QList<QJsonObject> m_wealthOrders; // newest first
    bool m_collapseTypes = false;
    ZRTestMarketClock m_quoteClock;
};
