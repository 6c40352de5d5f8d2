#pragma once

#include "ZRUIKit/CashFlow/ZRCashFlowFilters.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QString>

#include <functional>
#include <string>
#include <vector>

class QWidget;

// The menus of the cash-flow filters and the texts of the buttons that open
// them. A menu opens under its anchor (as its child, deleted when closed),
// returns at once and calls back with the whole new record when a row is
// chosen. A null anchor or an empty callback opens nothing. Main thread.

// Currency, direction or type; the type rows are the type list's top level.
ZRUIKIT_EXPORT void zrShowCashFlowFilterMenu(QWidget *anchor, ZRCashFlowFilterKind kind,
                                             const ZRCashFlowFilters &filters,
                                             const std::vector<ZRCashFlowTypeItem> &types,
                                             const std::vector<std::string> &currencies,
                                             const std::function<void(const ZRCashFlowFilters &)> &callback);
// Empty for a kind outside ZRCashFlowFilterKind.
ZRUIKIT_EXPORT QString zrCashFlowFilterButtonText(ZRCashFlowFilterKind kind, const ZRCashFlowFilters &filters,
                                                  const std::vector<ZRCashFlowTypeItem> &types);
// "USD", "HKD", "CNH", then the given codes trimmed and upper-cased, each once.
ZRUIKIT_EXPORT std::vector<QString> zrCashFlowCurrencyOptions(const std::vector<std::string> &currencies);
