/*
 * Turns an order's fee amounts into display rows for the preview view. One function chooses the
 * fees and their order by market, the other formats a single amount and drops it when it reads as
 * zero. Labels and note are translated while the rows are built, so after a language change the
 * rows must be built again and handed to the view.
 */
#include "ZRUIKit/Order/ZROrderPreviewFeeRows.h"

#include "ZRBaseBiz/Lang/IZRLang.h"

void zrAppendFeeRow(QList<ZROrderPreviewView::FeeRow> &rows, unsigned int labelTextId, const std::string &amount,
                    bool marked, const QString &currency, const QString &note)
{
    if (CZROrderPreviewFees::isZeroAmount(amount))
        return;
    ZROrderPreviewView::FeeRow row;
    row.label = IZRLang::tr(labelTextId);
    row.value = amount.empty() ? QStringLiteral("--") : QString::fromStdString(amount) + u' ' + currency;
    row.strikeOut = marked;
    if (marked)
        row.tag = note;
    rows.append(row);
}

QList<ZROrderPreviewView::FeeRow> zrPreviewFeeRows(const QString &market, const CZROrderPreviewFees::Values &values,
                                                   const QString &currency)
{
    // Only the commission row can be marked, so the note never shows on the other rows although
    // each call passes it.
    const QString note = IZRLang::tr(values.couponIsType2 ? 60694 : 60265);
    QList<ZROrderPreviewView::FeeRow> rows;
    zrAppendFeeRow(rows, 60199, values.commissionCharge, values.couponApplies, currency, note);
    zrAppendFeeRow(rows, 60214, values.platformFee, false, currency, note);
    // The comparison is case-sensitive: "HK" would take the per-kind path below.
    if (market == QLatin1String("hk")) {
        zrAppendFeeRow(rows, 60264, values.clearingFee, false, currency, note);
        zrAppendFeeRow(rows, 60201, values.stampFee, false, currency, note);
        zrAppendFeeRow(rows, 60202, values.tradeFee, false, currency, note);
        zrAppendFeeRow(rows, 60203, values.sfcLevy, false, currency, note);
        zrAppendFeeRow(rows, 60204, values.frcLevy, false, currency, note);
        return rows;
    }
    // Rows follow the order of the list, so a kind listed twice gives two rows, and a fee not
    // listed is left out even when it has an amount.
    for (const int32_t kind : values.usFeeRows) {
        switch (kind) {
        case CZROrderPreviewFees::SfcLevy:
            zrAppendFeeRow(rows, 60203, values.sfcLevy, false, currency, note);
            break;
        case CZROrderPreviewFees::Taf:
            zrAppendFeeRow(rows, 60279, values.TAF, false, currency, note);
            break;
        case CZROrderPreviewFees::ClearingFee:
            zrAppendFeeRow(rows, 60264, values.clearingFee, false, currency, note);
            break;
        case CZROrderPreviewFees::Others:
            zrAppendFeeRow(rows, 60280, values.others, false, currency, note);
            break;
        default:
            break;
        }
    }
    return rows;
}
