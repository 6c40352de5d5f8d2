/*
 * Shows a position list in a trade list window and offers two states of it, both entered by
 * restoring a list state and reached once rows are in. createWindow has to run before states,
 * whose closures copy the list pointer as it stands then and do nothing after the list is gone.
 */
#include "Keystone/Demo/ZRPositionListDemo.h"

#include "Keystone/Demo/ZRTradeListDemoWindow.h"
#include "ZRUIKit/Position/ZRPositionListWidget.h"

#include <QJsonObject>

namespace {

constexpr QSize kPositionListDemoSize(1280, 800);

} // namespace

QWidget *ZRPositionListDemo::createWindow(const QStringList &)
{
    auto *window = new ZRTradeListDemoWindow;
    m_list = new ZRPositionListWidget;
    window->setList(m_list);
    window->resize(kPositionListDemoSize);
    m_list->start();
    return window;
}

QList<ZRDemo::State> ZRPositionListDemo::states()
{
    const QPointer<ZRPositionListWidget> list = m_list;
    QList<State> states;
    State holdings;
    holdings.name = QStringLiteral("holdings");
    holdings.enter = [list] {
        if (list)
            list->restoreState({});
    };
    holdings.reached = [list] { return list && list->rowCount() > 0; };
    states.append(holdings);

    State sorted;
    sorted.name = QStringLiteral("sorted");
    sorted.enter = [list] {
        if (list)
            list->restoreState(QJsonObject{{QStringLiteral("sortKey"), QStringLiteral("holdingPl")},
                                           {QStringLiteral("sortOrder"), 1}});
    };
    // Rows may already be there from the state before, so the sort column has to be set too.
    sorted.reached = [list] { return list && list->rowCount() > 0 && list->sortColumn() >= 0; };
    states.append(sorted);
    return states;
}
