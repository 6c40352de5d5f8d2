#pragma once

#include "ZRQuote/IZRModuleInterface.h"

// The stand-alone watch-list page: the watch list beside the detail card.
class Q_DECL_EXPORT IZRWatchListModule : public IZRModuleInterface
{
public:
    ~IZRWatchListModule() override = default;
};
