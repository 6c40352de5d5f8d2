/*
 * Routes the short create and modify overloads to the implementation's full ones, with a
 * default-constructed request in place of the missing one.
 */
#include "ZRBizData/Trade/Order/IZROrderGateway.h"

IZROrderGateway::~IZROrderGateway() = default;

void IZROrderGateway::createOrder(const QJsonObject &params, ReceiptCallback callback)
{
    createOrder(params, ZROrderRequest{}, std::move(callback));
}

void IZROrderGateway::modifyOrder(const QJsonObject &params, const ZROrder &order, ReceiptCallback callback)
{
    modifyOrder(params, order, ZROrderRequest{}, std::move(callback));
}
