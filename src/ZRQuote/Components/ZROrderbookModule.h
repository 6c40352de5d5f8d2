#pragma once

#include "ZRQuote/Components/TplZRCodeFollowModule.h"

class ZROrderbookWidget;

extern template class ZRQUOTE_EXPORT TplZRCodeFollowModule<ZROrderbookWidget>;

// The "quote.orderbook" card: the order book of the followed security.
class ZRQUOTE_EXPORT ZROrderbookModule : public TplZRCodeFollowModule<ZROrderbookWidget>
{
public:
    explicit ZROrderbookModule(const QString &code);
    ~ZROrderbookModule() override;
};
