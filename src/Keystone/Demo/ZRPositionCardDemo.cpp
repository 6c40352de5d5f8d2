#include "Keystone/Demo/ZRPositionCardDemo.h"

#include "ZRStdUI/StdUI/ZREmptyState.h"
#include "ZRUIKit/CashFlow/ZRCashFlowStore.h"
#include "ZRUIKit/History/ZRHistoryOrderWidget.h"
#include "ZRUIKit/History/ZRHistorySegment.h"
#include "ZRUIKit/Position/ZRPositionPanelCard.h"
#include "ZRUIKit/Position/ZRPositionPanelView.h"

namespace {

// Reached once the card's own loading has put rows (or its hosted list) on the tab.
bool positionCardDemoLoaded(const ZRPositionPanelCard *card, int tab)
{
    if (!card || card->view()->currentTabId() != tab)
        return false;
    switch (tab) {
    case 3: {
        const ZRHistoryOrderWidget *history = card->view()->historyWidget();
        return history && !history->segment().loading && !history->segment().visibleRows.empty();
    }
    case 4:
        return ZRCashFlowStore::instance() && ZRCashFlowStore::instance()->loadState() == ZRCashFlowLoadState::kLoaded
               && !ZRCashFlowStore::instance()->rows().isEmpty();
    default:
        return card->view()->rowCount() > 0;
    }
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
    const QPointer<ZRPositionPanelCard> card = m_card;
    QList<State> states;
    const auto tabState = [card](const char *name, int tab) {
        State state;
        state.name = QString::fromLatin1(name);
        state.enter = [card, tab] {
            if (!card)
                return;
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
            card->view()->setCurrentTabId(tab);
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
    return states;
}
