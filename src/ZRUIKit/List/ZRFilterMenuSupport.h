#pragma once

#include "ZRStdUI/StdUI/Menu/ZRMenuPopup.h"

#include <QString>
#include <QVariant>

class QWidget;

// What every filter menu of the trade lists shares: its rows and the popup
// itself. Internal to the library.

// Menus open this far under their anchor.
inline constexpr int kZRFilterMenuGap = 6;

// A row with the check mark; `toggle` rows stay open when chosen.
ZRMenuPopup::Item zrFilterMenuRow(const QString &text, const QVariant &value, bool checked, bool toggle);
// A menu owned by the anchor, deleted when it closes.
ZRMenuPopup *zrNewFilterMenu(QWidget *anchor, const QString &objectName, const ZRMenuPopup::ZRMenuPopupStyle &style);
