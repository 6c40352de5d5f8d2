#include "ZRUIKit/Support/ZRFakeTradeOrderService.h"

ZRFakeTradeOrderService::ZRFakeTradeOrderService()
{
    setInstance(this);
}

ZRFakeTradeOrderService::~ZRFakeTradeOrderService()
{
    if (instance() == this)
        setInstance(nullptr);
}
