/*
 * Shows one of three views: tabs with the table, a skeleton, or a failure view. The load flags and
 * the row count are the shared state, and applyVisibleView turns them into visibility whenever
 * setLoadState or setViewModel changes them. Tabs and the group menu are both filled from the last
 * view model, and a choice in the menu only emits groupSelected; the page marks the new group when
 * a later model says it is selected. The skeleton and failure view lie outside the layout and are
 * placed by hand.
 */
#include "ZRQuote/WatchList/Page/ZRWatchListPage.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRQuote/WatchList/Page/ZRWatchListFailureView.h"
#include "ZRQuote/WatchList/Page/ZRWatchListSkeleton.h"
#include "ZRQuote/WatchList/Table/ZRWatchListTable.h"
#include "ZRStdUI/StdUI/Menu/ZRMenuPopup.h"
#include "ZRStdUI/StdUI/ZREmptyState.h"
#include "ZRStdUI/StdUI/ZRFilterTabs.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

ZRWatchListPage::ZRWatchListPage(QWidget *parent)
    : QWidget(parent)
    , m_tabBar(new QWidget(this))
    , m_tabs(new ZRFilterTabs(m_tabBar))
    , m_table(new ZRWatchListTable(this))
    , m_skeleton(new ZRWatchListSkeleton(this))
    , m_empty(new ZREmptyState(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *tabLayout = new QHBoxLayout(m_tabBar);
    tabLayout->setContentsMargins(16, 0, 15, 0);
    tabLayout->setSpacing(0);
    tabLayout->addWidget(m_tabs);
    m_tabs->setTabSize(ZRFilterTab::ZRFilterTabSize::k24);
    m_tabs->setTrailingAction(QStringLiteral("icon_arrow_down_f_8.svg"));
    m_tabBar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout->addWidget(m_tabBar, 0);
    connect(m_tabs, &ZRFilterTabs::currentChanged, this, &ZRWatchListPage::groupSelected);
    connect(m_tabs, &ZRFilterTabs::trailingClicked, this, &ZRWatchListPage::openGroupMenu);

    m_table->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(m_table, 1);
    connect(m_table, &ZRWatchListTable::symbolSelected, this, &ZRWatchListPage::symbolSelected);
    connect(m_table, &ZRWatchListTable::symbolActivated, this, &ZRWatchListPage::symbolActivated);
    connect(m_table, &ZRWatchListTable::removeRequested, this, &ZRWatchListPage::removeRequested);
    connect(m_table, &ZRWatchListTable::groupToggledRequested, this, &ZRWatchListPage::groupToggledRequested);
    connect(m_table, &ZRWatchListTable::pinRequested, this, &ZRWatchListPage::pinRequested);
    connect(m_table, &ZRWatchListTable::unpinRequested, this, &ZRWatchListPage::unpinRequested);
    connect(m_table, &ZRWatchListTable::tradeRequested, this, &ZRWatchListPage::tradeRequested);
    connect(m_table, &ZRWatchListTable::orderRequested, this, &ZRWatchListPage::orderRequested);
    connect(m_table, &ZRWatchListTable::sortRequested, this, &ZRWatchListPage::sortRequested);

    m_skeleton->hide();
    m_empty->setKind(FEmptyStateKind::AddStock);
    m_empty->setText(IZRLang::tr(40001));
    m_empty->hide();

    placeSkeleton();
    // Both load flags are false and no rows are known yet, so a new page starts with the empty
    // state inside the table.
    applyVisibleView();
}

ZRWatchListPage::~ZRWatchListPage() = default;

ZRWatchListFailureView *ZRWatchListPage::failureView()
{
    // Made on demand and connected just once, here. It starts hidden because applyVisibleView
    // decides when it shows.
    if (!m_failure) {
        m_failure = new ZRWatchListFailureView(this);
        m_failure->hide();
        connect(m_failure, &ZRWatchListFailureView::retryRequested, this, &ZRWatchListPage::retryRequested);
    }
    return m_failure;
}

bool ZRWatchListPage::sameTabs(const QList<ZRWatchListGroupTab> &a, const QList<ZRWatchListGroupTab> &b)
{
    // The selected flag is left out on purpose, so that a mere change of selection does not
    // rebuild the tabs. The four-iterator form also compares the lengths.
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(),
                      [](const ZRWatchListGroupTab &x, const ZRWatchListGroupTab &y) {
                          return x.id == y.id && x.name == y.name && x.count == y.count;
                      });
}

void ZRWatchListPage::setViewModel(const ZRWatchListViewModel &model)
{
    m_groups = model.groups;
    const auto selected = std::find_if(m_groups.cbegin(), m_groups.cend(),
                                       [](const ZRWatchListGroupTab &g) { return g.selected; });
    // With no group selected, -1 is passed on as the current id.
    const int currentId = selected == m_groups.cend() ? -1 : selected->id;
    if (sameTabs(m_groups, m_tabGroups)) {
        m_tabs->setCurrentId(currentId);
    } else {
        m_tabGroups = m_groups;
        QList<ZRFilterTabs::Item> items;
        items.reserve(m_groups.size());
        for (const ZRWatchListGroupTab &group : std::as_const(m_groups))
            items.append({QStringLiteral("%1(%2)").arg(group.name, QString::number(group.count)), group.id});
        // Blocked during the rebuild, since currentChanged is wired to groupSelected and the
        // model's own update would otherwise come back as a user's choice.
        const QSignalBlocker blocker(m_tabs);
        m_tabs->syncTabs(items);
        m_tabs->setCurrentId(currentId);
    }
    // Stored before applyVisibleView, which reads it to decide whether the empty state belongs in
    // the table.
    m_rowCount = int(model.rows.size());
    applyVisibleView();
    m_table->setViewModel(model);
}

void ZRWatchListPage::setLoadState(bool loading, bool failed)
{
    if (loading == m_loading && failed == m_failed)
        return;
    m_loading = loading;
    m_failed = failed;
    applyVisibleView();
}

void ZRWatchListPage::setGroupList(const QList<ZRWatchListGroupTab> &groups, const QList<bool> &hidden)
{
    // Kept for the accessors only; the tabs and the group menu take their groups from
    // setViewModel.
    m_allGroups = groups;
    m_hidden = hidden;
}

void ZRWatchListPage::setTitleOffset(int offset)
{
    offset = std::max(offset, 0);
    if (offset == m_titleOffset)
        return;
    m_titleOffset = offset;
    // isVisibleTo ignores whether the page itself is on screen, so a failure view on a hidden page
    // is moved as well. A hidden failure view needs nothing now, as applyVisibleView places it
    // when it shows.
    if (m_failure && m_failure->isVisibleTo(this))
        placeFailureView();
}

void ZRWatchListPage::retranslate()
{
    m_empty->setText(IZRLang::tr(40001));
    // A failure view made later reads its texts in its own constructor.
    if (m_failure)
        m_failure->retranslate();
}

void ZRWatchListPage::setDisplayMode(int mode)
{
    m_table->setDisplayMode(mode);
    // Read back from the table, so the skeleton's rows follow the mode the table reports and not
    // the raw argument.
    m_skeleton->setDisplayMode(m_table->displayMode());
}

void ZRWatchListPage::setColumnLayout(int layout)
{
    m_table->setColumnLayout(layout);
}

void ZRWatchListPage::setChangeStyle(int style)
{
    m_table->setChangeStyle(style);
}

void ZRWatchListPage::setActivation(int activation)
{
    m_table->setActivation(activation);
}

void ZRWatchListPage::setConfigKey(const QString &key)
{
    m_table->setConfigKey(key);
}

void ZRWatchListPage::setMetrics(const QStringList &keys)
{
    m_table->setMetrics(keys);
}

void ZRWatchListPage::clearSelection()
{
    m_table->clearSelection();
}

void ZRWatchListPage::followSymbol(const QString &symbol)
{
    m_table->followSymbol(symbol);
}

void ZRWatchListPage::revertGroupToggle(const QString &symbol, int groupId, bool joined)
{
    m_table->revertGroupToggle(symbol, groupId, joined);
}

void ZRWatchListPage::applyVisibleView()
{
    // Failure wins over loading: with both flags set the skeleton stays hidden and the failure
    // view shows.
    const bool failed = m_failed;
    const bool loading = !failed && m_loading;
    const bool content = !failed && !loading;
    m_tabBar->setVisible(content);
    m_table->setVisible(content);
    // Raised as it comes up: raising a shown skeleton again (a later child
    // such as the empty state given back stands after it) would repaint it
    // and every bone while nothing visible covers it.
    if (loading && m_skeleton->isHidden())
        m_skeleton->raise();
    m_skeleton->setVisible(loading);
    if (failed) {
        failureView()->show();
        placeFailureView();
        m_failure->raise();
    } else if (m_failure) {
        m_failure->hide();
    }
    // The one empty-state widget is lent to the table while there are no rows to show, and handed
    // over only if the table does not hold it already.
    if (content && m_rowCount == 0) {
        if (m_table->emptyState() != m_empty)
            m_table->setEmptyState(m_empty);
        m_table->syncEmptyState();
    } else if (m_table->emptyState() == m_empty) {
        // Taken back once rows arrive or another view takes over. It is hidden before and after
        // the reparenting, because no layout of the page would place it there.
        m_table->takeEmptyState();
        m_empty->hide();
        m_empty->setParent(this);
        m_empty->hide();
    }
}

void ZRWatchListPage::placeFailureView()
{
    // Needs m_failure to exist. The view is centred and then lifted by half the title offset: a
    // page 600 high, a hint of 200 and an offset of 40 give y = 200 - 20 = 180.
    const int height = m_failure->sizeHint().height();
    m_failure->setGeometry(0, (this->height() - height) / 2 - m_titleOffset / 2, width(), height);
}

void ZRWatchListPage::placeSkeleton()
{
    // Runs on every resize; the skeleton's setters return early on unchanged values, so repeating
    // them costs no new layout.
    m_skeleton->setGeometry(rect());
    m_skeleton->setTopHeights(36, ZRWatchListTable::headerHeight());
    m_skeleton->setSidePadding(16);
    m_skeleton->setDividerInset(8);
    m_skeleton->setTrailingWidth(24);
    m_skeleton->setDisplayMode(m_table->displayMode());
}

void ZRWatchListPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeSkeleton();
    if (m_failure && m_failure->isVisibleTo(this))
        placeFailureView();
}

QList<ZRMenuPopup::Item> ZRWatchListPage::groupMenuItems() const
{
    QList<ZRMenuPopup::Item> items;
    for (const ZRWatchListGroupTab &group : std::as_const(m_groups)) {
        ZRMenuPopup::Item item;
        item.text = group.name;
        item.leading = ZRMenuRow::kRadio;
        item.checked = group.selected;
        // The id travels with the entry, and openGroupMenu reads it back as an int when the entry
        // is chosen.
        item.data = group.id;
        items.append(item);
    }
    return items;
}

void ZRWatchListPage::openGroupMenu()
{
    const QList<ZRMenuPopup::Item> items = groupMenuItems();
    auto *menu = new ZRMenuPopup(this);
    // Each opening makes a new menu, which deletes itself on closing.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setPopupStyle(ZRMenuPopup::ZRMenuPopupStyle::selectCaliber());
    connect(menu, &ZRMenuPopup::itemChosen, this, [this](const QVariant &value) { Q_EMIT groupSelected(value.toInt()); });
    m_tabs->setTrailingActive(true);
    // The trailing button stays marked while the menu is open. The QPointer covers a close that
    // arrives after the tabs are gone.
    connect(menu, &ZRMenuPopup::closed, this, [tabs = QPointer<ZRFilterTabs>(m_tabs)] {
        if (tabs)
            tabs->setTrailingActive(false);
    });
    // Without a trailing button rectangle the menu hangs from the whole tab bar. Either way the
    // rectangle is mapped to global coordinates for the popup.
    QRect trigger = m_tabs->trailingButtonRect();
    QRect global = trigger.isNull() ? QRect(m_tabBar->mapToGlobal(QPoint(0, 0)), m_tabBar->size())
                                    : QRect(m_tabs->mapToGlobal(trigger.topLeft()), trigger.size());
    menu->popupUnder(global, items, ZRMenuPopup::kRight, 6);
}
