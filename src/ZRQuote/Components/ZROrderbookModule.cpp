#include "ZRQuote/Components/ZROrderbookModule.h"

#include "ZRUIKit/OrderBook/ZROrderbookWidget.h"

ZROrderbookModule::ZROrderbookModule(const QString &code)
    : TplZRCodeFollowModule(code, "orderbook-module")
{
}

ZROrderbookModule::~ZROrderbookModule() = default;
