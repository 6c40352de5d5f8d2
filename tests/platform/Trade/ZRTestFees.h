#pragma once
// What the brokerage charges on an order's amount, per market, in
// hundredths of the currency: commission (0.03 %, at least 3.00 in Hong
// Kong and on the mainland, 0.99 in New York) and a platform fee per order;
// in Hong Kong the clearing fee (0.002 %, 2.00 to 100.00), stamp duty (0.1 %
// rounded up to the whole dollar, none on a fund), the trading fee, the SFC and AFRC
// levies; in New York the clearing fee per share and, on a sell, the SEC
// fee and the TAF; on the mainland the handling and transfer fees and, on a
// sell, stamp duty (0.05 %). The fee preview and the past orders' fee
// details both come from here, so their rows add up to their totals.
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

class ZRTestFees
{
public:
    struct Row
    {
        QString key; // the gateway's fee key ("commissionCharge", "stampFee", ...)
        qint64 hundredths = 0;
    };

    // The fees of an order for `stockCode` on a market ("hk", "us", "sh", "sz";
    // any case) of `amountHundredths` for `quantityTenThousandths` (shares in
    // ten-thousandths); direction 2 sells. Exchange-traded funds pay no stamp
    // duty. Rows in the order the gateway sends them.
    static QList<Row> of(const QString &market, const QString &stockCode, int direction, qint64 amountHundredths,
                         qint64 quantityTenThousandths);
    // Each row as a money text and "total", the sum of the rows charged:
    // those named in `waived` (a commission-free coupon) are left out of it.
    static QJsonObject detail(const QList<Row> &rows, const QSet<QString> &waived = {});
    // A decimal text of hundredths ("-12.50").
    static QString money(qint64 hundredths);
};
