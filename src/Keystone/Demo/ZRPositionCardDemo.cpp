/*
 * Shows the position card and walks it through its tabs, its empty presentations, the filter menu
 * and the search suggestions. Two local builders make the states: one lets the card load by itself
 * and waits for rows, the other sets an empty list and a load state directly on the view. The menu
 * and suggestions states start from the first kind and replace its action or its check. Entering a
 * state clears the menu and search text left by the one before.
 */
#include "Keystone/Demo/ZRPositionCardDemo.h"

#include "ZRStdUI/StdUI/ZREmptyState.h"
#include "ZRUIKit/CashFlow/ZRCashFlowStore.h"
#include "ZRUIKit/History/ZRHistoryOrderWidget.h"
#include "ZRUIKit/History/ZRHistorySegment.h"
#include "ZRUIKit/Position/ZRPositionPanelCard.h"
#include "ZRUIKit/Position/ZRPositionPanelView.h"
#include "ZRUIKit/Position/ZRPositionSearchBox.h"
#include "ZRStdUI/StdUI/Menu/ZRMenuPopup.h"
#include "ZRUIKit/Order/ZROrderSecuritySearchPopup.h"

#include <QLineEdit>

namespace {

// Reached once the card's own loading has put rows (or its hosted list) on the tab.
bool positionCardDemoLoaded(const ZRPositionPanelCard *card, int tab)
{
    // The tab is compared first, so rows still showing on another tab do not count. An account
    // with nothing on the wanted tab never passes this check.
    if (!card || card->view()->currentTabId() != tab)
        return false;
    switch (tab) {
    case 3: {
        const ZRHistoryOrderWidget *history = card->view()->historyWidget();
        return history && !history->segment().loading && !history->segment().visibleRows.empty();
    }
    // The cash flow rows are read from the shared store instead of the card's view, so the store
    // must exist, have finished loading and hold at least one row.
    case 4:
        return ZRCashFlowStore::instance() && ZRCashFlowStore::instance()->loadState() == ZRCashFlowLoadState::kLoaded
               && !ZRCashFlowStore::instance()->rows().isEmpty();
    default:
        return card->view()->rowCount() > 0;
    }
}

// Every state starts without an open filter menu and with an empty search box.
void positionCardDemoReset(ZRPositionPanelCard *card)
{
    if (auto *menu = card->findChild<ZRMenuPopup *>(QStringLiteral("zrPositionFilterMenu"), Qt::FindDirectChildrenOnly))
        menu->close();
    if (auto *edit = card->view()->findChild<ZRPositionSearchBox *>()->findChild<QLineEdit *>())
        edit->clear();
}

} // namespace

QWidget *ZRPositionCardDemo::createWindow(const QStringList &)
{
    m_card = new ZRPositionPanelCard;
    m_card->resize(m_card->sizeHint());
    return m_card;
}

QList<ZRDemo::State> ZRPositionCardDemo::states()
{
    // The pointer is copied into the lambdas here, so createWindow has to run first; otherwise
    // they hold null, entering does nothing and no state is reached.
    const QPointer<ZRPositionPanelCard> card = m_card;
    QList<State> states;
    const auto tabState = [card](const char *name, int tab) {
        State state;
        state.name = QString::fromLatin1(name);
        state.enter = [card, tab] {
            if (!card)
                return;
            // The reset comes before the reload, so the card does not load with a search text from
            // the previous state.
            positionCardDemoReset(card);
            card->view()->setCurrentTabId(tab);
            card->reload();
        };
        state.reached = [card, tab] { return positionCardDemoLoaded(card, tab); };
        state.timeoutMs = 60000;
        return state;
    };
    // The empty presentations as the card shows them while a load runs or after it failed.
    const auto loadState = [card](const char *name, int tab, ZRPositionPanelView::LoadState load) {
        State state;
        state.name = QString::fromLatin1(name);
        state.enter = [card, tab, load] {
            if (!card)
                return;
            positionCardDemoReset(card);
            card->view()->setCurrentTabId(tab);
            // No reload is started here. The rows are emptied first, so that the empty
            // presentation has nothing to compete with when the load state is set.
            card->view()->setRows({});
            card->view()->setLoadState(load);
        };
        state.reached = [card] {
            const auto *empty = card ? card->view()->findChild<ZREmptyState *>() : nullptr;
            return empty && empty->isVisible();
        };
        return state;
    };
    states.append(tabState("positions", 1));
    states.append(tabState("orders", 2));
    states.append(tabState("history", 3));
    states.append(tabState("cashflow", 4));
    states.append(loadState("loading", 1, ZRPositionPanelView::kLoading));
    states.append(loadState("failed", 2, ZRPositionPanelView::kFailed));
    // The type menu open under its trigger, and the suggestions of a typed "0".
    State menu = tabState("filter-menu", 1);
    // A copy of the original action is kept because menu.enter is replaced next; calling
    // menu.enter from inside its replacement would recurse.
    const auto enterPositions = menu.enter;
    menu.enter = [card, enterPositions] {
        enterPositions();
        if (card)
            Q_EMIT card->view()->typeFilterClicked();
    };
    menu.reached = [card] {
        const auto *open = card ? card->findChild<ZRMenuPopup *>(QStringLiteral("zrPositionFilterMenu"),
                                                                 Qt::FindDirectChildrenOnly)
                                : nullptr;
        // The menu opens while the reload may still be running, so both the open menu and the
        // loaded rows are required.
        return open && open->isVisible() && positionCardDemoLoaded(card, 1);
    };
    states.append(menu);
    State suggestions = tabState("suggestions", 1);
    suggestions.reached = [card] {
        // The "0" is typed from the check and not on entry, so it goes in only once the rows are
        // loaded. It is typed only into an empty box, so later calls just look for a visible
        // popup.
        if (!positionCardDemoLoaded(card, 1))
            return false;
        auto *edit = card->view()->findChild<ZRPositionSearchBox *>()->findChild<QLineEdit *>();
        if (edit->text().isEmpty())
            edit->setText(QStringLiteral("0"));
        for (const auto *popup : card->view()->findChildren<ZROrderSecuritySearchPopup *>())
            if (popup->isVisible())
                return true;
        return false;
    };
    states.append(suggestions);
    return states;
}
