// The order ticket's checks while the user types.
#include "ZRUIKit/Order/ZROrderPanelWidget.h"

#include "ZRUIKit/Order/ZROrderPanelState.h"

void ZROrderPanelWidget::revalidate() {}
