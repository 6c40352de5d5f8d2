/*
 * Turns the generated position panel window into five named states, two with rows and three
 * without, built by two small factories that differ in how they enter and in which branch of
 * positionDemoShows they wait on. The window pointer is copied when states is called, so
 * createWindow comes first; once the window is gone, entering does nothing and no state is
 * reached.
 */
#include "Keystone/Demo/ZRPositionPanelDemo.h"

#include "Keystone/Demo/ZRPositionPanelDemoWindow.h"
#include "ZRStdUI/StdUI/ZREmptyState.h"
#include "ZRUIKit/List/ZRSecurityNames.h"
#include "ZRUIKit/Position/ZRPositionPanelView.h"

namespace {

constexpr QSize kPositionDemoSize(992, 672);

// Rows are pictured once their names are in: no lookup of the directory under way.
bool positionDemoShows(const ZRPositionPanelDemoWindow *window, int tab, bool rows)
{
    if (!window || window->view()->currentTabId() != tab)
        return false;
    // isVisible is false while any parent is hidden, so a rowless state cannot be reached before
    // the window is shown.
    const auto *empty = window->view()->findChild<ZREmptyState *>();
    return rows ? window->view()->rowCount() > 0 && !ZRSecurityNames::instance()->isLookingUp()
                : empty && empty->isVisible();
}

} // namespace

QWidget *ZRPositionPanelDemo::createWindow(const QStringList &)
{
    m_window = new ZRPositionPanelDemoWindow;
    m_window->resize(kPositionDemoSize);
    return m_window;
}

QList<ZRDemo::State> ZRPositionPanelDemo::states()
{
    const QPointer<ZRPositionPanelDemoWindow> window = m_window;
    QList<State> states;
    const auto rowsState = [window](const char *name, int tab) {
        State state;
        state.name = QString::fromLatin1(name);
        state.enter = [window, tab] {
            if (window)
                window->showRows(tab);
        };
        state.reached = [window, tab] { return positionDemoShows(window, tab, true); };
        return state;
    };
    const auto emptyState = [window](const char *name, int tab, ZRPositionPanelView::LoadState load) {
        State state;
        state.name = QString::fromLatin1(name);
        state.enter = [window, tab, load] {
            if (!window)
                return;
            // The tab goes first: if the switch emits currentTabChanged, the window answers with
            // showRows, and rows taken away earlier would come back.
            window->view()->setCurrentTabId(tab);
            window->showWithoutRows(load);
        };
        state.reached = [window, tab] { return positionDemoShows(window, tab, false); };
        return state;
    };
    states.append(rowsState("positions", 1));
    states.append(rowsState("orders", 2));
    states.append(emptyState("loading", 1, ZRPositionPanelView::kLoading));
    states.append(emptyState("failed", 2, ZRPositionPanelView::kFailed));
    states.append(emptyState("empty", 1, ZRPositionPanelView::kReady));
    return states;
}
