#pragma once

#include "ZRQuote/IZRWatchListModule.h"
#include "ZRQuote/Module/TplZRPageInterface.h"
#include "ZRQuote/ZRQuoteGlobal.h"

// The stand-alone watch-list page of IZRWatchListModule: a ZRWatchListMainWidget.
class ZRQUOTE_EXPORT CZRWatchListModuleImpl : public TplZRPageInterface<IZRWatchListModule>
{
protected:
    QWidget *buildPage(QWidget *parent) override;
};
