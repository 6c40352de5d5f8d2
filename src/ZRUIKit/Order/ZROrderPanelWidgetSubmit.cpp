// The order ticket's road to a written order: the submit flow and the trade
// unlock, the Hong Kong reminders and the US preparation, the confirmation
// and the results.
#include "ZRUIKit/Order/ZROrderPanelWidget.h"

#include "ZRBizData/Order/ZROrderPrepareResult.h"
#include "ZRUIKit/Order/ZROrderPanelState.h"

void ZROrderPanelWidget::startSubmitFlow() {}

void ZROrderPanelWidget::toggleTradeLock() {}

void ZROrderPanelWidget::unlockTrade(bool) {}

void ZROrderPanelWidget::submitTradeUnlock(bool) {}

void ZROrderPanelWidget::confirmOrderWarnings(const ZROrderCheckReport &, const ZROrderFundsContext &, bool) {}

void ZROrderPanelWidget::continueAfterWarnings(bool) {}

void ZROrderPanelWidget::submitOrder() {}

void ZROrderPanelWidget::submitHkOrder() {}

void ZROrderPanelWidget::dispatchOrderWrite(const ZROrderRequest &, const ZROrderMarketContext &, bool,
                                            std::function<void(const ZROrderSubmitResult &)>)
{
}

void ZROrderPanelWidget::handleSubmitResult(const ZROrderSubmitResult &) {}

void ZROrderPanelWidget::handleSubmitFailure(const ZROrderSubmitResult &, const QString &, bool) {}

void ZROrderPanelWidget::startHkReminders() {}

void ZROrderPanelWidget::advanceHkReminders() {}

void ZROrderPanelWidget::abortHkReminders(bool) {}

bool ZROrderPanelWidget::hkReminderRequestMatches() const
{
    return false;
}

void ZROrderPanelWidget::prepareUSOrder() {}

void ZROrderPanelWidget::fetchUSOrderWarnings() {}

void ZROrderPanelWidget::abortUSOrder(bool) {}

bool ZROrderPanelWidget::usOrderRequestMatches() const
{
    return false;
}

void ZROrderPanelWidget::refreshDefaultUSSession(bool) {}

void ZROrderPanelWidget::presetUSSessionFromCache(IZRQuoteDataService &, const QString &, ZRTradeSession) {}

void ZROrderPanelWidget::openConfirmDialog() {}

void ZROrderPanelWidget::closeConfirmDialog() {}

void ZROrderPanelWidget::openModifyConfirm(bool) {}

void ZROrderPanelWidget::showOrderResult(const QString &, bool, bool) {}

void ZROrderPanelWidget::showOrderError(const QString &) {}

void ZROrderPanelWidget::showFundsFetchError() {}

void ZROrderPanelWidget::clearResultHint() {}

void ZROrderPanelWidget::showAgreementDisclosure(EnZROrderDisclosure) {}
