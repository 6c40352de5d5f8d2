/*
 * Instantiates the follow-card template for the order book widget; the module itself supplies only
 * a log tag.
 */
#include "ZRQuote/Components/ZROrderbookModule.h"

#include "ZRQuote/Components/TplZRCodeFollowModuleImpl.h"
#include "ZRUIKit/OrderBook/ZROrderbookWidget.h"

template class ZRQUOTE_EXPORT TplZRCodeFollowModule<ZROrderbookWidget>;

ZROrderbookModule::ZROrderbookModule(const QString &code)
    : TplZRCodeFollowModule(code, "orderbook-module")
{
}

ZROrderbookModule::~ZROrderbookModule() = default;
