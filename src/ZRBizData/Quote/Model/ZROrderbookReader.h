#pragma once

// The members that the book of a security and the book of an option leg share,
// read the same way for both.

#include "ZRBizData/Quote/Model/ZRJsonReader.h"
#include "ZRBizData/Quote/Model/ZROrderbookItem.h"

template <typename Book>
void zrReadOrderbookSides(const QJsonObject &o, Book &book)
{
    book.power = zrReadInteger(o, "power");
    book.buyPct = zrReadDouble(o, "buyPct");
    book.sellPct = zrReadDouble(o, "sellPct");
    book.buyOrders = zrReadList<ZROrderbookItem>(o, "buyOrders");
    book.sellOrders = zrReadList<ZROrderbookItem>(o, "sellOrders");
}
