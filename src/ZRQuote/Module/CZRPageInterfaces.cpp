#include "ZRQuote/Module/CZRQuoteModuleImpl.h"
#include "ZRQuote/Module/CZRWatchListModuleImpl.h"

#include "ZRQuote/Module/ZRWatchListMainWidget.h"
#include "ZRStdUI/Card/ZRPlaceholderComponentModule.h"

QWidget *CZRQuoteModuleImpl::buildPage(QWidget *parent)
{
    return ZRPlaceholderComponentModule(QStringLiteral("quote.page"), false).createView(parent);
}

QWidget *CZRWatchListModuleImpl::buildPage(QWidget *parent)
{
    return new ZRWatchListMainWidget(parent);
}
