#pragma once

#include "ZRQuote/IZRModuleInterface.h"

// The quote page: the watch list, the chart and the detail columns.
class Q_DECL_EXPORT IZRQuoteModule : public IZRModuleInterface
{
public:
    ~IZRQuoteModule() override = default;
};
