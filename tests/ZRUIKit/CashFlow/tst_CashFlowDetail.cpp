/*
 * Checks how one movement becomes the texts of the detail popup, first in the function that
 * derives them and then in the popup that displays them. Both tests start from the same sample
 * row, so the values expected from the function turn up again in the labels and rows of the
 * content widget. Translated texts are compared by their id, which relies on the numbered language
 * pack being installed for the whole program.
 */
#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRUIKit/CashFlow/ZRCashFlowDetailContent.h"
#include "ZRUIKit/CashFlow/ZRCashFlowDetailPopup.h"
#include "ZRUIKit/CashFlow/ZRCashFlowTexts.h"

#include <QAbstractButton>

#include <gtest/gtest.h>

namespace {

QString detailText(unsigned int id)
{
    return QStringLiteral("文%1").arg(id);
}

// The counter number and the business type are padded on purpose, to show which values are trimmed
// and which are passed on as sent. A flow id is set as well, so the serial number has two
// candidates and the counter number must win.
ZRCashFlowItem detailRow()
{
    ZRCashFlowItem row;
    row.flowId = 7100000000000000123;
    row.counterNo = " CF0000000123 ";
    row.currency = "HKD";
    row.amount = "-1234.5";
    row.tradeDate = "2024-05-06 09:30:00";
    row.remark = "Platform fee";
    row.businessType = " 费用 ";
    row.stockCode = "00700";
    row.stockName = "腾讯控股";
    return row;
}

} // namespace

TEST(CashFlowDetail, ValuesOfEveryShape)
{
    const ZRCashFlowDetailValues full = zrCashFlowDetailValues(detailRow());
    EXPECT_EQ(full.title, QStringLiteral("腾讯控股"));
    // The same business type feeds two values: trimmed as the label of the amount, untouched as a
    // row of its own.
    EXPECT_EQ(full.amountLabel, QStringLiteral("费用"));
    EXPECT_EQ(full.amount, QStringLiteral("-1,234.50 HKD"));
    EXPECT_EQ(full.businessType, QStringLiteral(" 费用 ")) << "as sent";
    EXPECT_EQ(full.direction, detailText(60475));
    EXPECT_EQ(full.currency, QStringLiteral("HKD"));
    EXPECT_EQ(full.serialNumber, QStringLiteral("CF0000000123"));
    EXPECT_EQ(full.time, QStringLiteral("2024/05/06 09:30:00"));
    EXPECT_EQ(full.remark, QStringLiteral("Platform fee"));

    ZRCashFlowItem bare;
    bare.flowType = 0;
    const ZRCashFlowDetailValues empty = zrCashFlowDetailValues(bare);
    for (const QString &value : {empty.title, empty.amountLabel, empty.amount, empty.businessType, empty.currency,
                                 empty.serialNumber, empty.time, empty.remark})
        EXPECT_EQ(value, QStringLiteral("--"));
    EXPECT_EQ(empty.direction, detailText(60474)) << "an empty amount is money in";

    // Without a counter number the serial number falls back to the flow id, but only to a positive
    // one: 42 is shown, -1 gives the placeholder.
    ZRCashFlowItem byId = bare;
    byId.flowId = 42;
    byId.amount = "abc";
    byId.currency = "USD";
    EXPECT_EQ(zrCashFlowDetailValues(byId).serialNumber, QStringLiteral("42"));
    EXPECT_EQ(zrCashFlowDetailValues(byId).amount, QStringLiteral("--")) << "no currency after an unreadable amount";
    byId.flowId = -1;
    EXPECT_EQ(zrCashFlowDetailValues(byId).serialNumber, QStringLiteral("--"));
}

TEST(CashFlowDetail, ThePopupShowsTheMovement)
{
    ZRCashFlowDetailPopup popup;
    EXPECT_EQ(popup.type(), CZRIndependentPopup::kSingleFlow);
    for (const QAbstractButton *button : popup.independentHeader()->findChildren<QAbstractButton *>())
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
    popup.setItem(detailRow());
    EXPECT_EQ(popup.title(), detailText(60477));
    ZRCashFlowDetailContent *content = popup.content();
    EXPECT_EQ(content->titleText(), QStringLiteral("腾讯控股"));
    EXPECT_EQ(content->amountLabelText(), QStringLiteral("费用"));
    EXPECT_EQ(content->amountText(), QStringLiteral("-1,234.50 HKD"));
    EXPECT_EQ(content->rowLabelTexts(), QStringList({detailText(60483), detailText(60601), detailText(60195),
                                                     detailText(60476), detailText(60602), detailText(60486)}));
    EXPECT_EQ(content->rowValueTexts(),
              QStringList({" 费用 ", detailText(60475), "HKD", "CF0000000123", "2024/05/06 09:30:00", "Platform fee"}));
    // The fixed popup height has to equal header plus content; a row added to the content alone
    // would break this sum.
    EXPECT_EQ(content->sizeHint().height() + CZRIndependentPopup::kStandardHeaderHeight, zrCashFlowDetailPopupHeight());

    // A language change sets the texts again.
    IZRLang::switchLanguage(kZRLangZhTc);
    EXPECT_EQ(content->rowLabelTexts().first(), detailText(60483));
    // The language is shared by the whole program, so it is put back for the tests that follow.
    IZRLang::switchLanguage(kZRLangZhCn);
}
