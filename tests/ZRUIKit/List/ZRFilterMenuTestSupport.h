#pragma once

// Reading and driving the open filter menus of the trade lists.

#include "../../ZRStdUI/Menu/ZRMenuFixture.h"

#include "ZRBaseBiz/Lang/IZRLang.h"

#include <QStringList>
#include <QWidget>

namespace zrtest {

// The open menu of the anchor, found by the object name the menus give it.
inline ZRMenuPopup *openFilterMenu(QWidget &anchor, const char *name)
{
    for (ZRMenuPopup *menu : anchor.findChildren<ZRMenuPopup *>(QLatin1String(name), Qt::FindDirectChildrenOnly))
        if (menu->isVisible())
            return menu;
    return nullptr;
}

inline QStringList filterMenuTexts(const ZRMenuPopup &menu)
{
    QStringList texts;
    for (const ZRMenuPopup::Item &item : ZRMenuPopupPeer::items(menu))
        texts << item.text;
    return texts;
}

inline QList<bool> filterMenuChecks(const ZRMenuPopup &menu)
{
    QList<bool> checks;
    for (const ZRMenuPopup::Item &item : ZRMenuPopupPeer::items(menu))
        checks << item.checked;
    return checks;
}

inline void clickFilterMenuRow(ZRMenuPopup &menu, int row)
{
    click(*ZRMenuPopupPeer::row(menu, row), QPoint(10, 10));
}

// Menus open under the anchor; a test that switches the language leaves
// simplified Chinese behind it.
class FilterMenuFixture : public MenuFixture
{
protected:
    void TearDown() override
    {
        MenuFixture::TearDown();
        IZRLang::switchLanguage(kZRLangZhCn);
    }

    QWidget anchor;
};

} // namespace zrtest
