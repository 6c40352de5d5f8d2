// The user-facing half of the watch-list table: selection and the yielded
// state, hover, clicks, keys, the wheel, the sort cycle, drag reordering
// with its hint, and the row menu.
#include "ZRQuote/WatchList/Table/ZRWatchListTable.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRQuote/WatchList/Table/ZRReorderHint.h"
#include "ZRQuote/WatchList/Table/ZRWatchListAdapter.h"
#include "ZRStdUI/StdUI/Menu/ZRMenuPopup.h"
#include "ZRStdUI/StdUI/ZRTableModel.h"
#include "ZRUIKit/Quote/ZRWatchListRow.h"

#include <QCursor>
#include <QDragMoveEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cmath>

using namespace zrwatchlistcolumns;

namespace {

// How long a reorder hint stays up, in milliseconds, unless a press, a wheel turn or a new drag
// hides it sooner.
constexpr int kReorderHintMs = 2500;

// The integer part of the remainder plus the amount; the fraction stays.
int takeWheelStep(double &remainder, double amount)
{
    // Slow wheels send amounts below one step, which would be lost if each were rounded alone. Two
    // amounts of 0.5 give step 0, then step 1 with nothing left. Truncation is toward zero, so
    // -1.5 gives -1 and keeps -0.5.
    remainder += amount;
    const double step = std::trunc(remainder);
    remainder -= step;
    return int(step);
}

} // namespace

// ---- selection and the yielded state ------------------------------------------

void ZRWatchListTable::clearSelection()
{
    if (QItemSelectionModel *selection = selectionModel())
        selection->clear();
    // Forgetting the symbol lets the next user selection of the same security be announced again.
    m_lastSelectedSymbol.clear();
    m_yielded = true;
    rebuildRowWidgets();
}

void ZRWatchListTable::followSymbol(const QString &symbol)
{
    // A symbol that no row lists gives -1 and ends in the yielded state, so an earlier selection
    // does not linger.
    const int row = rowOf(symbol);
    QItemSelectionModel *selection = selectionModel();
    if (row < 0 || !selection || !model()) {
        clearSelection();
        return;
    }
    // Already the last selected symbol: the selection handlers announce nothing.
    m_yielded = false;
    m_lastSelectedSymbol = symbol;
    // Both assignments above must come first. With m_yielded still set the handlers would clear
    // this very selection, and with the old symbol they would emit symbolSelected.
    selection->setCurrentIndex(model()->index(row, 0),
                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Both selection handlers call this first and stop when it returns true. It undoes a selection
// that was made while the table is yielded, such as one set by the view itself.
bool ZRWatchListTable::discardSelectionWhileYielded()
{
    QItemSelectionModel *selection = selectionModel();
    if (!m_yielded || m_yieldGuard || !selection)
        return false;
    const QModelIndex current = selection->currentIndex();
    if (!current.isValid() && !selection->hasSelection())
        return false;
    const int row = current.isValid() ? current.row() : -1;
    const QString symbol = row >= 0 && row < m_rows.size() ? m_rows.at(row).code : QStringLiteral("<none>");
    ZRLOG_INFO(Quote, "[watchlist-table] 让位态吞掉一次非用户选中 row={} symbol={}", row, symbol);
    // clear() runs the selection handlers again, and they call back into this method. The guard
    // makes those inner calls return false instead of clearing a second time.
    m_yieldGuard = true;
    selection->clear();
    m_yieldGuard = false;
    rebuildRowWidgets();
    return true;
}

void ZRWatchListTable::onCurrentRowChanged(const QModelIndex &current, const QModelIndex &previous)
{
    if (discardSelectionWhileYielded())
        return;
    // previous is invalid on a first selection and its row is then -1, so refreshRowWidget has to
    // accept a row that does not exist.
    refreshRowWidget(previous.row());
    refreshRowWidget(current.row());
}

void ZRWatchListTable::onSelectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    if (discardSelectionWhileYielded())
        return;
    for (const QItemSelection *ranges : {&selected, &deselected}) {
        for (const QItemSelectionRange &range : *ranges) {
            // The row above and the row below each range are refreshed too: a change of row 3
            // alone refreshes rows 2, 3 and 4. At the first row this starts at -1, at the last it
            // ends one past the rows.
            for (int row = range.top() - 1; row <= range.bottom() + 1; ++row)
                refreshRowWidget(row);
        }
    }
    const QItemSelectionModel *selection = selectionModel();
    // A pure deselection is not announced, and m_lastSelectedSymbol keeps its value.
    if (selected.isEmpty() || !selection)
        return;
    const QModelIndex current = selection->currentIndex();
    // Only a current row that is itself selected counts. The bound check covers a model index
    // beyond the end of m_rows.
    if (!current.isValid() || !selection->isSelected(current) || current.row() >= m_rows.size())
        return;
    const QString &code = m_rows.at(current.row()).code;
    // Stops repeats when the same security is selected again, and keeps followSymbol silent
    // because it stores the symbol beforehand.
    if (code == m_lastSelectedSymbol)
        return;
    m_lastSelectedSymbol = code;
    Q_EMIT symbolSelected(code);
}

void ZRWatchListTable::onEnterIndex(const QModelIndex &index)
{
    if (index.row() == m_hoveredRow)
        return;
    const int old = m_hoveredRow;
    // The new row is stored before either refresh, so both rows are refreshed against the new
    // hover state.
    m_hoveredRow = index.row();
    refreshRowWidget(old);
    refreshRowWidget(m_hoveredRow);
}

void ZRWatchListTable::onLeaveIndex()
{
    if (m_hoveredRow < 0)
        return;
    const int old = m_hoveredRow;
    m_hoveredRow = -1;
    refreshRowWidget(old);
}

// ---- mouse, keys and wheel ----------------------------------------------------------

void ZRWatchListTable::mousePressEvent(QMouseEvent *event)
{
    // A new generation disarms the timer of a hint already shown: its captured number no longer
    // matches.
    ++m_hintGeneration;
    hideReorderHint();
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) {
        const QPoint pos = event->position().toPoint();
        QModelIndex index = indexAt(pos);
        // A press beside the last column hits no cell. Looking again at x 0 on the same height
        // finds the row, so empty space to its right counts as that row.
        if (!index.isValid() && viewport()->rect().contains(pos))
            index = indexAt(QPoint(0, pos.y()));
        if (index.isValid())
            m_yielded = false;
    }
    ZRTableView::mousePressEvent(event);
}

void ZRWatchListTable::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Only activation 1 reports double clicks; the base class gets the event in either case.
    if (event->button() == Qt::LeftButton && m_activation == 1) {
        const QModelIndex index = indexAt(event->position().toPoint());
        if (index.isValid() && index.row() < m_rows.size())
            Q_EMIT symbolActivated(m_rows.at(index.row()).code);
    }
    ZRTableView::mouseDoubleClickEvent(event);
}

void ZRWatchListTable::keyPressEvent(QKeyEvent *event)
{
    // Any key ends the yielded state, and does so before the base class may move the current row,
    // so that the move is kept.
    m_yielded = false;
    ZRTableView::keyPressEvent(event);
}

bool ZRWatchListTable::eventFilter(QObject *watched, QEvent *event)
{
    // A wheel turn over a scroll bar takes the same path as one over the rows, with the same step
    // size and remainders. Returning true keeps the bar from scrolling a second time.
    if (event->type() == QEvent::Wheel && (watched == verticalScrollBar() || watched == horizontalScrollBar())) {
        wheelEvent(static_cast<QWheelEvent *>(event));
        return true;
    }
    return ZRTableView::eventFilter(watched, event);
}

void ZRWatchListTable::wheelEvent(QWheelEvent *event)
{
    ++m_hintGeneration;
    hideReorderHint();
    const QPoint pixel = event->pixelDelta();
    const QPoint angle = event->angleDelta();
    // Pixel deltas are used as they are when the device sends them. Otherwise a usual wheel notch
    // of 120 moves the vertical bar by 120 * 60 / 120 = 60, while a horizontal angle is taken
    // unscaled.
    const bool usePixels = !pixel.isNull();
    double dx = usePixels ? pixel.x() : angle.x();
    double dy = usePixels ? pixel.y() : angle.y() * 60.0 / 120.0;
    QScrollBar *horizontal = horizontalScrollBar();
    QScrollBar *vertical = verticalScrollBar();
    // Shift turns a vertical wheel sideways, but only if there is something to scroll to. The
    // angle is taken unscaled here as well, so a notch of 120 moves 120.
    if (dx == 0 && horizontal->maximum() > 0 && (event->modifiers() & Qt::ShiftModifier)) {
        dx = usePixels ? pixel.y() : angle.y();
        dy = 0;
    }
    const int stepX = takeWheelStep(m_wheelRemainderX, dx);
    const int stepY = takeWheelStep(m_wheelRemainderY, dy);
    bool moved = false;
    if (stepX != 0) {
        const int before = horizontal->value();
        horizontal->setValue(before - stepX);
        // setValue keeps the value within the bar's range, so comparing before and after tells
        // whether the table really scrolled.
        moved = moved || horizontal->value() != before;
    }
    if (stepY != 0) {
        const int before = vertical->value();
        vertical->setValue(before - stepY);
        moved = moved || vertical->value() != before;
    }
    // At the end of the range nothing moves and the event is ignored, which lets a parent widget
    // scroll instead.
    event->setAccepted(moved);
}

// ---- the sort cycle ---------------------------------------------------------------------

void ZRWatchListTable::onHeaderClicked(int section)
{
    // Price and change are metrics 0 and 1, and the metric columns follow from kFirstMetricId.
    // Other sections leave -1 and do not sort. Clicks on one column go from descending to
    // ascending to unsorted; another column starts at descending again.
    int metric = -1;
    if (section == m_layout.price)
        metric = 0;
    else if (section == m_layout.change)
        metric = 1;
    else if (section >= m_layout.firstMetric && section < m_layout.firstMetric + kMetricColumnCount)
        metric = section - m_layout.firstMetric + kFirstMetricId;
    if (metric < 0)
        return;
    QHeaderView *header = horizontalHeader();
    if (metric != m_sortMetric) {
        m_sortMetric = metric;
        m_sortAscending = false;
    } else if (m_sortAscending) {
        // Third click on the same column: -1 means no sort and allows drag reordering again.
        m_sortMetric = -1;
        m_sortAscending = false;
        header->setSortIndicatorShown(false);
        Q_EMIT sortRequested(-1, false);
        return;
    } else {
        m_sortAscending = true;
    }
    header->setSortIndicator(section, m_sortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
    header->setSortIndicatorShown(true);
    Q_EMIT sortRequested(m_sortMetric, m_sortAscending);
}

int ZRWatchListTable::sortedSection() const
{
    if (m_sortMetric == 0)
        return m_layout.price;
    if (m_sortMetric == 1)
        return m_layout.change;
    // The reverse of the mapping in onHeaderClicked: metric kFirstMetricId + 2 is section
    // firstMetric + 2. It needs an active sort, since -1 would give a section that is not the
    // sorted one.
    return m_layout.firstMetric + m_sortMetric - kFirstMetricId;
}

// ---- drag reordering ------------------------------------------------------------------

void ZRWatchListTable::hideReorderHint()
{
    if (m_hint)
        m_hint->hide();
}

int ZRWatchListTable::dragSourceRow(const QMimeData *mime)
{
    // Data dragged from elsewhere lacks this format and gives -1, which the callers treat as no
    // known source row.
    if (!mime || !mime->hasFormat(ZRTableModel::dragDropFormat()))
        return -1;
    return ZRTableModel::firstEncodedRow(mime->data(ZRTableModel::dragDropFormat()));
}

bool ZRWatchListTable::crossesSections(int source, int target) const
{
    // Rows out of range count as not crossing, so a caller that goes on to use them must check the
    // range itself, as moveRowTo does.
    return source >= 0 && target >= 0 && source < m_rows.size() && target < m_rows.size()
        && m_rows.at(source).pinned != m_rows.at(target).pinned;
}

void ZRWatchListTable::startDrag(Qt::DropActions supportedActions)
{
    ++m_hintGeneration;
    hideReorderHint();
    // Under a sort the displayed order is not the user's own, so no drag begins and the hint names
    // the sorted column.
    if (m_sortMetric >= 0) {
        const QString title = model() ? model()->headerData(sortedSection(), Qt::Horizontal).toString() : QString();
        if (!title.isEmpty())
            showReorderHint(IZRLang::tr(30147).replace(QLatin1String("%1"), title), QCursor::pos());
        return;
    }
    // Taken once, before the first drag, because dragMoveEvent switches the indicator off and that
    // value must not be saved as the normal one.
    if (!m_dropIndicatorSaved) {
        m_savedDropIndicator = showDropIndicator();
        m_dropIndicatorSaved = true;
    }
    // The drag runs inside this call, and the move and drop events arrive before it returns. The
    // lines below therefore see how it ended.
    ZRTableView::startDrag(supportedActions);
    setDropIndicatorShown(m_savedDropIndicator);
    if (m_dropBlocked)
        showReorderHint(IZRLang::tr(30149), QCursor::pos());
    m_dropBlocked = false;
}

void ZRWatchListTable::dragMoveEvent(QDragMoveEvent *event)
{
    const int source = dragSourceRow(event->mimeData());
    const QModelIndex target = indexAt(event->position().toPoint());
    if (source >= 0 && target.isValid() && crossesSections(source, target.row())) {
        // Remembered until startDrag resumes, which then explains why the row could not be
        // dropped. The repaint removes an indicator drawn at an earlier position.
        m_dropBlocked = true;
        setDropIndicatorShown(false);
        viewport()->update();
        event->ignore();
        return;
    }
    m_dropBlocked = false;
    setDropIndicatorShown(m_savedDropIndicator);
    ZRTableView::dragMoveEvent(event);
}

void ZRWatchListTable::dropEvent(QDropEvent *event)
{
    ZRTableView::dropEvent(event);
    // A refused drop keeps the flag, so that startDrag still shows the hint.
    if (event->isAccepted())
        m_dropBlocked = false;
}

bool ZRWatchListTable::moveRowTo(qint64 source, qint64 target)
{
    if (m_sortMetric >= 0 || crossesSections(int(source), int(target)))
        return false;
    if (source < 0 || target < 0 || source >= m_rows.size() || target >= m_rows.size())
        return false;
    // The row is taken out first and then put in at target: moving 0 to 2 in A, B, C, D gives B,
    // C, A, D. Equal positions change nothing but still report the order.
    if (source != target)
        m_rows.move(source, target);
    QStringList symbols;
    symbols.reserve(m_rows.size());
    for (const ZRWatchListRowSnapshot &row : std::as_const(m_rows))
        symbols.append(row.code);
    if (m_adapter)
        m_adapter->notifyAllChanged();
    m_sortMetric = -1;
    horizontalHeader()->setSortIndicatorShown(false);
    // Sends the complete order as a list of its own, independent of m_rows. The row widgets are
    // rebuilt afterwards, from the rows as they are once the listeners have run.
    Q_EMIT orderRequested(symbols);
    rebuildRowWidgets();
    return true;
}

void ZRWatchListTable::showReorderHint(const QString &text, const QPoint &globalPos)
{
    if (text.isEmpty())
        return;
    if (!m_hint)
        m_hint = new ZRReorderHint(viewport());
    m_hint->setMessage(text);
    const QSize size = m_hint->sizeHint();
    const QRect bounds = viewport()->rect().adjusted(8, 8, -8, -8);
    const QPoint local = viewport()->mapFromGlobal(globalPos) + QPoint(12, 12);
    // The hint stays 8 pixels inside the viewport. In a width of 300 the bounds run from 8 to 291,
    // so a hint 100 wide starts at 192 at most. The outer max lets one that is too wide start at
    // the left edge.
    const int x = std::max(bounds.left(), std::min(local.x(), bounds.right() - size.width() + 1));
    const int y = std::max(bounds.top(), std::min(local.y(), bounds.bottom() - size.height() + 1));
    m_hint->setGeometry(x, y, size.width(), size.height());
    m_hint->show();
    m_hint->raise();
    // Each hint gets its own number. If a second one appears after 1000 ms, the first timer finds
    // a newer number at 2500 ms and leaves it alone; the second hides it at 3500 ms.
    const quint64 generation = ++m_hintGeneration;
    QTimer::singleShot(kReorderHintMs, this, [this, generation] {
        if (generation != m_hintGeneration)
            return;
        ++m_hintGeneration;
        hideReorderHint();
    });
}

// ---- the row menu ---------------------------------------------------------------------------

QList<ZRMenuPopup::Item> ZRWatchListTable::rowMenuItems(const ZRWatchListRowSnapshot &row)
{
    QList<ZRMenuPopup::Item> items;
    const auto iconItem = [](const QString &text, const char *icon, const QVariant &value) {
        ZRMenuPopup::Item item;
        item.text = text;
        item.leading = ZRMenuRow::kIcon;
        item.iconName = QString::fromLatin1(icon);
        item.data = value;
        return item;
    };
    if (row.tradable)
        items.append(iconItem(IZRLang::tr(30137), "icon_trade_16.svg", QStringLiteral("trade")));
    ZRMenuPopup::Item groups = iconItem(IZRLang::tr(30138), "icon_plus_16.svg", QVariant());
    for (const ZRWatchListRowGroup &group : row.groupEntries) {
        ZRMenuPopup::Item entry;
        entry.text = group.name;
        entry.leading = ZRMenuRow::kCheck;
        entry.checkable = true;
        entry.checked = group.joined;
        // Group entries carry their numeric id while the actions carry a word, and openRowMenu
        // handles the two through separate signals.
        entry.data = group.groupId;
        groups.children.append(entry);
    }
    // Without groups the entry stays in the menu but cannot be opened.
    groups.enabled = !groups.children.isEmpty();
    items.append(groups);
    items.append(iconItem(IZRLang::tr(30139), "icon_heart_filled_16.svg", QStringLiteral("remove")));
    items.append(row.pinned ? iconItem(IZRLang::tr(30150), "icon_pin_16.svg", QStringLiteral("unpin"))
                            : iconItem(IZRLang::tr(30140), "icon_pin_16.svg", QStringLiteral("pin")));

    return items;
}

void ZRWatchListTable::openRowMenu(const QPoint &viewportPos)
{
    const QModelIndex index = indexAt(viewportPos);
    if (!index.isValid() || index.row() >= m_rows.size())
        return;
    // A copy: selecting the row may let a listener replace the rows.
    const ZRWatchListRowSnapshot row = m_rows.at(index.row());
    // In the yielded state the handlers would discard this selection; a right press on the row
    // lifts that state beforehand.
    setCurrentIndex(index);

    const QList<ZRMenuPopup::Item> items = rowMenuItems(row);
    if (m_menu)
        m_menu->close();
    auto *menu = new ZRMenuPopup(this);
    // The menu deletes itself on closing, and the QPointer m_menu then becomes null by itself.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setPopupStyle(ZRMenuPopup::ZRMenuPopupStyle::functionCaliber());
    m_menu = menu;
    m_menuSymbol = row.code;
    const QString symbol = row.code;
    connect(menu, &ZRMenuPopup::itemChosen, this, [this, symbol](const QVariant &value) {
        const QString choice = value.toString();
        if (choice == QLatin1String("trade")) {
            // The rows may have changed while the menu was open, so the security must still be
            // listed and tradable at the moment of the choice.
            const int listed = rowOf(symbol);
            if (listed >= 0 && m_rows.at(listed).tradable)
                Q_EMIT tradeRequested(symbol);
        } else if (choice == QLatin1String("remove")) {
            Q_EMIT removeRequested(symbol);
        } else if (choice == QLatin1String("pin")) {
            Q_EMIT pinRequested(symbol);
        } else if (choice == QLatin1String("unpin")) {
            Q_EMIT unpinRequested(symbol);
        }
    });
    connect(menu, &ZRMenuPopup::itemToggled, this, [this, symbol](const QVariant &value, bool checked) {
        Q_EMIT groupToggledRequested(symbol, value.toInt(), checked);
    });
    menu->popupAt(viewport()->mapToGlobal(viewportPos), items);
}

void ZRWatchListTable::revertGroupToggle(const QString &symbol, int groupId, bool joined)
{
    // Does nothing once the menu is closed or belongs to another security.
    if (!m_menu || !m_menu->isVisible() || m_menuSymbol != symbol)
        return;
    // joined is the state that was asked for, so its opposite is restored: a join that did not go
    // through is unchecked again.
    m_menu->setItemChecked(groupId, !joined);
}
