// The order ticket's choice menus (account, order type, session, price
// follow), price and quantity stepping, and typing into price and quantity.
#include "ZRUIKit/Order/ZROrderPanelWidget.h"

#include "ZRUIKit/Order/ZROrderPanelState.h"
#include "ZRUIKit/Order/ZROrderPanelSupport.h"
#include "ZRUIKit/Quote/ZRMarketPrefixText.h"

void ZROrderPanelWidget::chooseAccount() {}

void ZROrderPanelWidget::chooseOrderType() {}

void ZROrderPanelWidget::chooseSession() {}

void ZROrderPanelWidget::choosePriceFollow() {}

void ZROrderPanelWidget::syncPriceFollowVisual() {}

void ZROrderPanelWidget::stepPrice(bool) {}

void ZROrderPanelWidget::stepQuantity(double) {}

void ZROrderPanelWidget::onPriceEdited() {}

void ZROrderPanelWidget::onQuantityEdited() {}

int ZROrderPanelWidget::lotSize() const
{
    if (d->hasQuote && d->quote.minTradeUnit > 0)
        return d->quote.minTradeUnit;
    return d->bidAsk.lotSize > 0 ? d->bidAsk.lotSize : 0;
}

int ZROrderPanelWidget::quantityStepSize() const
{
    const int lot = lotSize();
    return lot > 0 ? lot : zrDefaultQuantityStep(zrCodeMarket(d->code));
}
