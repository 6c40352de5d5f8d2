// The order ticket's fee preview.
#include "ZRUIKit/Order/ZROrderPanelWidget.h"

#include "ZRBizData/Order/CZRTradeCapability.h"
#include "ZRBizData/Order/ZROrderFundsContext.h"
#include "ZRBizData/Order/ZROrderMarketContext.h"
#include "ZRBizData/Order/ZROrderRequest.h"
#include "ZRBizData/Trade/Service/IZRTradeDataService.h"
#include "ZRBizData/User/IZRUserDataService.h"
#include "ZRBizData/User/ZRUserInfo.h"
#include "ZRUIKit/Order/ZROrderPanelState.h"
#include "ZRUIKit/Order/ZROrderPanelSupport.h"
#include "ZRUIKit/Order/ZROrderPanelView.h"
#include "ZRUIKit/Quote/ZRMarketPrefixText.h"

void ZROrderPanelWidget::openPreviewDialog() {}

void ZROrderPanelWidget::setPreviewExpanded(bool expanded)
{
    d->view->setPreviewExpanded(expanded);
}

QJsonObject ZROrderPanelWidget::previewContext(bool force) const
{
    ZROrderRequest request;
    ZROrderMarketContext market;
    ZROrderFundsContext funds;
    d->buildOrderRequest(request, market, funds);
    if (!d->active || !isVisible() || !d->previewView || (!force && !d->previewView->isVisible()) || !d->hasQuote)
        return {};
    const IZRUserDataService *users = IZRUserDataService::instance();
    const ZRUserAccount *account = zrCurrentTradeAccount();
    const IZRTradeDataService *trade = IZRTradeDataService::instance();
    if (!users || users->userInfo().uin <= 0 || !account || !trade || !trade->isReady())
        return {};
    if (CZRTradeCapability::forCode(d->code.toStdString()) != EnZRTradeCapabilityReason::Tradable)
        return {};
    return zrPreviewContextOf(request, account->subAcctId, quint64(users->userInfo().uin));
}

void ZROrderPanelWidget::refreshPreview(bool) {}

void ZROrderPanelWidget::renderPreview() {}

void ZROrderPanelWidget::fetchCurrentPreviewFees() {}

void ZROrderPanelWidget::requestPreviewFees(ZROrderPreviewView *, const ZROrderRequest &, const std::string &, quint64,
                                            quint64)
{
}

void ZROrderPanelWidget::invalidatePreview() {}

void ZROrderPanelWidget::retryPreview() {}

void ZROrderPanelWidget::updatePreviewLayout() {}

void ZROrderPanelWidget::positionPreviewPopup() {}
