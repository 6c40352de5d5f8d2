/*
 * Builds the two pages out of line, so the interface headers need not include the widgets they
 * create.
 */
#include "ZRQuote/Module/CZRQuoteModuleImpl.h"
#include "ZRQuote/Module/CZRWatchListModuleImpl.h"

#include "ZRQuote/Module/ZRQuoteMainWidget.h"
#include "ZRQuote/Module/ZRWatchListMainWidget.h"

QWidget *CZRQuoteModuleImpl::buildPage(QWidget *parent)
{
    return new ZRQuoteMainWidget(parent);
}

QWidget *CZRWatchListModuleImpl::buildPage(QWidget *parent)
{
    return new ZRWatchListMainWidget(parent);
}
