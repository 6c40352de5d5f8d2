#pragma once

#include "ZRQuote/ZRQuoteGlobal.h"

// Registers the seven "quote" cards with the component registry, titled in
// the language current now; a second call replaces them.
ZRQUOTE_EXPORT void registerQuoteComponents();
// Removes every "quote" card; returns how many were removed.
ZRQUOTE_EXPORT int unregisterQuoteComponents();
