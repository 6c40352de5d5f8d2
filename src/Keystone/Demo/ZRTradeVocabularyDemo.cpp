/*
 * Shows the vocabulary window and describes the pictures to take of it: the table without filters,
 * then one state per filter menu. Entering a state closes open menus, sets the filters it needs
 * and clicks the button; reached looks for a visible menu under that button. The states share the
 * one window through guarded pointers copied in states(), so createWindow has to run first.
 */
#include "Keystone/Demo/ZRTradeVocabularyDemo.h"

#include "Keystone/Demo/ZRTradeVocabularyWindow.h"
#include "ZRStdUI/StdUI/Menu/ZRMenuPopup.h"
#include "ZRStdUI/StdUI/ZRButton.h"

#include <QApplication>
#include <QPainter>

namespace {

void closeVocabularyMenus()
{
    // Popups can be stacked, and closing the active one makes the one below it active, so this
    // goes on until none is left.
    while (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
}

// A menu of the button is open.
bool vocabularyMenuOpen(ZRTradeVocabularyWindow *window, ZRTradeVocabularyWindow::Button which)
{
    if (!window)
        return false;
    // Menus are looked up among the button's own descendants, so an open menu of another button
    // does not count.
    for (const ZRMenuPopup *menu : window->button(which)->findChildren<ZRMenuPopup *>())
        if (menu->isVisible())
            return true;
    return false;
}

// The window with its own open menus over it; the client's other windows,
// which may lie over it on the screen, stay out of the picture.
QImage vocabularyCapture(ZRTradeVocabularyWindow *window)
{
    if (!window)
        return {};
    QImage image = window->grab().toImage();
    QPainter painter(&image);
    // A menu is a window of its own and missing from the grab, so it is painted in at its offset
    // on the screen. With the window at (100, 50) and a menu at (120, 90), it lands at (20, 40);
    // what reaches past the window's edge is cut off.
    const QPoint origin = window->mapToGlobal(QPoint(0, 0));
    for (ZRMenuPopup *menu : window->findChildren<ZRMenuPopup *>())
        if (menu->isVisible())
            painter.drawPixmap(menu->mapToGlobal(QPoint(0, 0)) - origin, menu->grab());
    return image;
}

} // namespace

QWidget *ZRTradeVocabularyDemo::createWindow(const QStringList &)
{
    m_window = new ZRTradeVocabularyWindow;
    m_window->resize(1540, 880);
    return m_window;
}

QList<ZRDemo::State> ZRTradeVocabularyDemo::states()
{
    const QPointer<ZRTradeVocabularyWindow> window = m_window;
    QList<State> states;
    State table;
    table.name = QStringLiteral("table");
    table.enter = [window] {
        closeVocabularyMenus();
        if (window)
            window->resetFilters();
    };
    table.reached = [window] { return window && window->rowCount() > 0; };
    table.capture = [window] { return vocabularyCapture(window); };
    states.append(table);

    struct MenuState
    {
        const char *name;
        ZRTradeVocabularyWindow::Button button;
        bool wealth;
    };
    static constexpr MenuState kMenus[] = {
        {"menu-product", ZRTradeVocabularyWindow::kProductButton, false},
        {"menu-market", ZRTradeVocabularyWindow::kMarketButton, false},
        {"menu-currency", ZRTradeVocabularyWindow::kCurrencyButton, false},
        {"menu-status", ZRTradeVocabularyWindow::kStatusButton, false},
        {"menu-direction", ZRTradeVocabularyWindow::kDirectionButton, false},
        {"menu-security-status", ZRTradeVocabularyWindow::kSecurityStatusButton, false},
        {"menu-wealth-status", ZRTradeVocabularyWindow::kWealthStatusButton, false},
        {"menu-wealth-direction", ZRTradeVocabularyWindow::kDirectionButton, true},
    };
    for (const MenuState &menu : kMenus) {
        State open;
        open.name = QLatin1String(menu.name);
        open.enter = [window, menu] {
            closeVocabularyMenus();
            if (!window)
                return;
            // Starting from empty filters keeps a state free of the list filters chosen before it.
            // They are set before the click because the menu opens with the filters the window
            // holds at that moment.
            ZRListFilters filters;
            if (menu.wealth)
                filters.productTypes = {1};
            window->setFilters(filters);
            window->button(menu.button)->click();
        };
        open.reached = [window, menu] { return vocabularyMenuOpen(window, menu.button); };
        open.capture = [window] { return vocabularyCapture(window); };
        states.append(open);
    }
    return states;
}
