/*
 * Shows the watch-list card in a window and works it from outside, much as a user would. The
 * helpers find the visible tabs, table and retry button in the widget tree; states() combines them
 * into steps that click, press rows or ask for a menu, and into checks that read the model's
 * display texts. createWindow sets the card and window that all of this starts from. The failure
 * state comes first in the list, since the retried state after it clicks the retry view away.
 */
#include "Keystone/Demo/ZRWatchListDemo.h"

#include "ZRStdUI/Card/ZRCardFactory.h"
#include "ZRStdUI/Card/ZRCardFrame.h"
#include "ZRStdUI/StdUI/Menu/ZRMenuPopup.h"
#include "ZRStdUI/StdUI/ZRButton.h"
#include "ZRStdUI/StdUI/ZREmptyState.h"
#include "ZRStdUI/StdUI/ZRFilterTab.h"
#include "ZRStdUI/StdUI/ZRFilterTabs.h"
#include "ZRStdUI/StdUI/ZRTableView.h"
#include "ZRStdUI/Theme/ZRThemeManager.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr QSize kWatchListDemoSize(1280, 800);
constexpr int kWatchListDemoLinkGroup = 1;
// A row with its quote shows the code, the name and the price at least.
constexpr int kWatchListDemoFilledCells = 3;

const QString kWatchListDemoSuspended = QStringLiteral("hk08083");
const QString kWatchListDemoDelayed = QStringLiteral("hk02800");
const QString kWatchListDemoIndex = QStringLiteral("hk800000");

// The first visible child of the type under root.
template<typename T>
T *watchListDemoShown(QWidget *root)
{
    if (!root)
        return nullptr;
    // A child counts as visible only when its parents are too, so this gives null until the window
    // is shown and passes over widgets on hidden pages.
    for (T *child : root->findChildren<T *>())
        if (child->isVisible())
            return child;
    return nullptr;
}

void closeWatchListDemoMenus()
{
    // Goes through the top-level widgets of the whole application, so open menus of other windows
    // are closed as well.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *menu = qobject_cast<ZRMenuPopup *>(top); menu && menu->isVisible())
            menu->closeAll();
}

bool watchListDemoMenuShown()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (qobject_cast<ZRMenuPopup *>(top) && top->isVisible())
            return true;
    return false;
}

int filledCells(const ZRTableView *table, int row)
{
    const QAbstractItemModel *model = table->model();
    int filled = 0;
    // Counts cells with display text; a column that is drawn without any text adds nothing.
    for (int column = 0; column < model->columnCount(); ++column)
        if (!model->index(row, column).data().toString().isEmpty())
            ++filled;
    return filled;
}

} // namespace

QWidget *ZRWatchListDemo::createWindow(const QStringList &)
{
    auto *window = new QWidget;
    window->setObjectName(QStringLiteral("zrWatchListDemo"));
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(8, 8, 8, 8);
    m_card = zrCreateCardFrame(QStringLiteral("quote.watchlist"), kWatchListDemoLinkGroup, window);
    m_card->setClosable(false);
    // As the quote page shows it: under its own section title, without the
    // card's title bar and link-group chip.
    m_card->setTitleBarVisible(false);
    layout->addWidget(m_card);
    // Its own column settings, apart from the quote page's.
    // As many metric columns as the window shows beside the sparklines
    // without scrolling: no figure loses its unit at the window's edge.
    const QJsonArray metrics = {QStringLiteral("changeValue"),  QStringLiteral("volume"),
                                QStringLiteral("turnover"),     QStringLiteral("marketCap"),
                                QStringLiteral("turnoverRate"), QStringLiteral("amplitude")};
    const QJsonObject state{{QStringLiteral("configKey"), QStringLiteral("watchlist-demo")},
                            {QStringLiteral("columnLayout"), QStringLiteral("split")},
                            {QStringLiteral("metrics"), metrics}};
    m_card->restoreState(QJsonObject{{QStringLiteral("state"), state}});
    window->resize(kWatchListDemoSize);
    m_window = window;
    return window;
}

ZRFilterTabs *ZRWatchListDemo::shownTabs() const
{
    return watchListDemoShown<ZRFilterTabs>(m_card);
}

ZRTableView *ZRWatchListDemo::shownTable() const
{
    return watchListDemoShown<ZRTableView>(m_card);
}

ZRButton *ZRWatchListDemo::shownRetryButton() const
{
    if (!m_card)
        return nullptr;
    // The empty state has to be visible, of the no-network kind, and show its button. An empty
    // list with another message is not taken for a failure.
    for (ZREmptyState *state : m_card->findChildren<ZREmptyState *>())
        if (state->isVisible() && state->kind() == FEmptyStateKind::NoNetwork && state->actionButton()
            && state->actionButton()->isVisible())
            return state->actionButton();
    return nullptr;
}

void ZRWatchListDemo::selectTab(const QString &name)
{
    ZRFilterTabs *tabs = shownTabs();
    if (!tabs)
        return;
    // The name need only begin the tab's text, so a text such as "港股 12" is found by "港股". The
    // first match is taken.
    for (ZRFilterTab *tab : tabs->findChildren<ZRFilterTab *>())
        if (tab->text().startsWith(name)) {
            // The signal is sent directly, so what is connected to it runs without a mouse event.
            Q_EMIT tab->clicked();
            return;
        }
}

bool ZRWatchListDemo::tabShown(const QString &name) const
{
    ZRFilterTabs *tabs = shownTabs();
    ZRTableView *table = shownTable();
    // A table without rows is not a shown tab, nor is one with the retry view still up.
    if (!tabs || !table || table->model()->rowCount() == 0 || shownRetryButton())
        return false;
    const auto tabList = tabs->findChildren<ZRFilterTab *>();
    const bool selected = std::any_of(tabList.cbegin(), tabList.cend(), [&name](const ZRFilterTab *tab) {
        return tab->isSelected() && tab->text().startsWith(name);
    });
    if (!selected)
        return false;
    // One row with too few texts is enough to hold the tab back: two filled cells mean that its
    // quote has not come yet.
    for (int row = 0; row < table->model()->rowCount(); ++row)
        if (filledCells(table, row) < kWatchListDemoFilledCells)
            return false;
    return true;
}

QModelIndex ZRWatchListDemo::rowOf(const QString &code) const
{
    ZRTableView *table = shownTable();
    if (!table)
        return {};
    const QAbstractItemModel *model = table->model();
    // Looks in every column, so it does not matter where the code stands, but the cell's text has
    // to equal it exactly. The index returned is that of the matching cell, not of the row's first
    // one.
    for (int row = 0; row < model->rowCount(); ++row)
        for (int column = 0; column < model->columnCount(); ++column)
            if (model->index(row, column).data().toString() == code)
                return model->index(row, column);
    return {};
}

bool ZRWatchListDemo::rowQuoted(const QString &code) const
{
    const QModelIndex index = rowOf(code);
    // A valid index means that a table is shown, so the null table is never passed to
    // filledCells().
    return index.isValid() && filledCells(shownTable(), index.row()) >= kWatchListDemoFilledCells;
}

// Takes both pictures in one go, because the view cannot be called up again after a retry. The
// first is returned and the dark one kept for the next capture.
QImage ZRWatchListDemo::captureFailureBothSkins()
{
    if (!m_window)
        return {};
    const QImage light = m_window->grab().toImage();
    ZRThemeManager &themes = ZRThemeManager::instance();
    themes.switchTheme(kZRThemeBlack);
    // Pending events are handled before the grab so that updates queued by the theme change get
    // into the picture.
    QApplication::processEvents();
    m_failureDark = m_window->grab().toImage();
    themes.switchTheme(kZRThemeWhite);
    QApplication::processEvents();
    return light;
}

QList<ZRDemo::State> ZRWatchListDemo::states()
{
    const auto state = [](const char *name, std::function<void()> enter, std::function<bool()> reached) {
        State s;
        s.name = QLatin1String(name);
        // Every state closes open menus first, so that a menu of the step before is not left over
        // the next picture. The step itself may be empty, as for "failure".
        s.enter = [enter = std::move(enter)] {
            closeWatchListDemoMenus();
            if (enter)
                enter();
        };
        s.reached = std::move(reached);
        return s;
    };
    QList<State> list;

    // The platform failed the first fetches: the retry view, once a run.
    State failure = state("failure", nullptr, [this] { return shownRetryButton() || !m_failureDark.isNull(); });
    failure.capture = [this] { return m_failureDark.isNull() ? captureFailureBothSkins() : m_failureDark; };
    list.append(failure);

    // Retried (again, while the platform still fails) until the table shows.
    const auto retry = [this] {
        if (ZRButton *button = shownRetryButton())
            button->click();
    };
    list.append(state("retried", [this, retry] {
        retry();
        selectTab(QStringLiteral("全部"));
        if (ZRTableView *table = shownTable())
            table->scrollToTop();
    }, [this, retry] {
        // The check retries by itself, since a fetch may fail again after the state was entered.
        // While the retry button is up tabShown() stays false.
        retry();
        selectTab(QStringLiteral("全部"));
        return tabShown(QStringLiteral("全部"));
    }));

    // Each tab from its first row.
    const auto showTab = [this](const QString &tab) {
        selectTab(tab);
        if (ZRTableView *table = shownTable())
            table->scrollToTop();
    };
    for (const auto &[name, title] : {std::pair{"all", QStringLiteral("全部")}, std::pair{"hk", QStringLiteral("港股")},
                                      std::pair{"us", QStringLiteral("美股")}, std::pair{"tech", QStringLiteral("科技")}}) {
        // A copy, because the callbacks outlive the loop's list and a lambda cannot capture a
        // structured binding before C++20.
        const QString tab = title;
        list.append(state(name, [showTab, tab] { showTab(tab); }, [this, tab] { return tabShown(tab); }));
    }

    // A row chosen as a press on it does; the Hong Kong tab holds all three.
    const auto pressRow = [this](const QString &code) {
        selectTab(QStringLiteral("港股"));
        ZRTableView *table = shownTable();
        const QModelIndex index = rowOf(code);
        if (!table || !index.isValid())
            return;
        // Scrolled first: the rectangle of a row out of view lies outside the viewport, and the
        // press would miss it.
        table->scrollTo(index);
        const QPoint at = table->visualRect(index).center();
        // The view handles the mouse on its viewport, in viewport coordinates. As in Qt's own
        // events, the left button is among the held buttons on the press and no longer on the
        // release.
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, table->viewport()->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(table->viewport(), &event);
        }
    };
    const auto selected = [this](const QString &code) {
        ZRTableView *table = shownTable();
        // rowQuoted() has to come before the row comparison: a missing code gives row -1, which
        // would equal the row of a table with nothing selected.
        return tabShown(QStringLiteral("港股")) && rowQuoted(code) && table->currentIndex().row() == rowOf(code).row();
    };
    for (const auto &[name, row] : {std::pair{"suspended", kWatchListDemoSuspended}, std::pair{"delayed", kWatchListDemoDelayed}}) {
        const QString code = row;
        list.append(state(name, [pressRow, code] { pressRow(code); }, [selected, code] { return selected(code); }));
    }

    // The index's row menu: add to group, remove and pin, but no trade.
    const auto openIndexMenu = [this] {
        ZRTableView *table = shownTable();
        // rowOf() gives the cell with the code, so the menu's point is taken from column 1 of the
        // same row. With a menu already open no second one is asked for.
        const QModelIndex index = rowOf(kWatchListDemoIndex);
        // Pressed on the name, as a trader would, so the menu leaves the code in view.
        if (table && index.isValid() && !watchListDemoMenuShown())
            Q_EMIT table->customContextMenuRequested(table->visualRect(index.siblingAtColumn(1)).center());
    };
    list.append(state("index-menu", [pressRow] { pressRow(kWatchListDemoIndex); },
                      [selected, openIndexMenu] {
                          // The menu is opened from the check and not on entering, because the row
                          // has to be quoted and selected first. Later calls find it open and just
                          // confirm it.
                          if (!selected(kWatchListDemoIndex))
                              return false;
                          openIndexMenu();
                          return watchListDemoMenuShown();
                      }));
    return list;
}
