// The order ticket's fee preview.
#include "ZRUIKit/Order/ZROrderPanelWidget.h"

#include "ZRUIKit/Order/ZROrderPanelState.h"
#include "ZRUIKit/Order/ZROrderPanelView.h"

void ZROrderPanelWidget::openPreviewDialog() {}

void ZROrderPanelWidget::setPreviewExpanded(bool expanded)
{
    d->view->setPreviewExpanded(expanded);
}

QJsonObject ZROrderPanelWidget::previewContext(bool) const
{
    return {};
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
