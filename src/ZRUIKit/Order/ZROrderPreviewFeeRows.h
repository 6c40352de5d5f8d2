#pragma once

// The fee rows of the order preview, shared by the order panel and the
// preview card's hosts.

#include "ZRBizData/Order/CZROrderPreviewFees.h"
#include "ZRUIKit/Order/ZROrderPreviewView.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <string>

// Appends one row: none for an amount that reads as zero; else the amount,
// a space and the currency, or "--" without an amount. A marked row is
// struck through and carries the note as its tag.
ZRUIKIT_EXPORT void zrAppendFeeRow(QList<ZROrderPreviewView::FeeRow> &rows, unsigned int labelTextId,
                                   const std::string &amount, bool marked, const QString &currency,
                                   const QString &note);

// Commission (marked when a coupon applies), platform fee, then the Hong Kong
// rows or one row per fee kind the values list. Empty values give the
// market's rows reading "--".
ZRUIKIT_EXPORT QList<ZROrderPreviewView::FeeRow>
zrPreviewFeeRows(const QString &market, const CZROrderPreviewFees::Values &values, const QString &currency);
