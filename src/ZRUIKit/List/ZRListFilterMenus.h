#pragma once

#include "ZRUIKit/List/ZRListFilters.h"

#include <QSet>
#include <QString>

#include <functional>

class QWidget;

// The drop-down menus that edit one list filter at a time, and the texts of
// the buttons that open them. A menu opens under its anchor (as the anchor's
// child, deleted when closed) and returns at once; a single-select menu calls
// back once with the whole new record and closes, a multi-select menu calls
// back on every toggle and stays open. A null anchor or an empty callback
// opens nothing. Main thread.

// Status opens the wealth or the security status menu by the filters' mode;
// direction in wealth mode is a multi-select menu of the four wealth sides.
ZRUIKIT_EXPORT void zrShowListFilterMenu(QWidget *anchor, ZRListFilterKind kind, const ZRListFilters &filters,
                                         const std::function<void(const ZRListFilters &)> &callback);
// Multi-select menus of the status categories: securities 1-8, wealth 1-7.
ZRUIKIT_EXPORT void zrShowSecurityStatusMenu(QWidget *anchor, const QSet<int> &selected,
                                             const std::function<void(const QSet<int> &)> &callback);
ZRUIKIT_EXPORT void zrShowWealthStatusMenu(QWidget *anchor, const QSet<int> &selected, bool alternativeLabel,
                                           const std::function<void(const QSet<int> &)> &callback);

ZRUIKIT_EXPORT QString zrListFilterButtonText(ZRListFilterKind kind, const ZRListFilters &filters);
// The chosen categories in ascending order, ", " between them in English and
// "、" otherwise; the all-statuses text when none is chosen.
ZRUIKIT_EXPORT QString zrSecurityStatusFilterText(const QSet<int> &selected);
ZRUIKIT_EXPORT QString zrWealthStatusFilterText(const QSet<int> &selected, bool alternativeLabel);
