/*
 * Gives the filter menus one way to build a row and an empty popup; the caller adds the rows,
 * connects the signals and opens it.
 */
#include "ZRUIKit/List/ZRFilterMenuSupport.h"

#include <QWidget>

ZRMenuPopup::Item zrFilterMenuRow(const QString &text, const QVariant &value, bool checked, bool toggle)
{
    ZRMenuPopup::Item item;
    item.text = text;
    item.leading = ZRMenuRow::kRadio; // the check mark
    item.checked = checked;
    item.checkable = toggle;
    item.enabled = true;
    item.data = value;
    return item;
}

ZRMenuPopup *zrNewFilterMenu(QWidget *anchor, const QString &objectName, const ZRMenuPopup::ZRMenuPopupStyle &style)
{
    auto *menu = new ZRMenuPopup(anchor);
    menu->setObjectName(objectName);
    menu->setPopupStyle(style);
    // Pointers to the menu dangle once it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    return menu;
}
