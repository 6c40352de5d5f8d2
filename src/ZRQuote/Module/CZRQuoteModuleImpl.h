#pragma once

#include "ZRQuote/IZRQuoteModule.h"
#include "ZRQuote/Module/TplZRPageInterface.h"
#include "ZRQuote/ZRQuoteGlobal.h"

// The quote page of IZRQuoteModule: a ZRQuoteMainWidget.
class ZRQUOTE_EXPORT CZRQuoteModuleImpl : public TplZRPageInterface<IZRQuoteModule>
{
protected:
    QWidget *buildPage(QWidget *parent) override;
};
