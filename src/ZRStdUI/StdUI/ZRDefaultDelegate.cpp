/*
 * Paints the cell panel for a table view and supplies the widgets placed in cells. With a factory
 * set, createEditor first takes a widget from the list of spares and builds one only when none is
 * left; destroyEditor puts closed widgets back on that list up to the limit. The list is mutable
 * because both methods are const.
 */
#include "ZRStdUI/StdUI/ZRDefaultDelegate.h"

#include "ZRStdUI/StdUI/ZRTableView.h"
#include "ZRStdUI/StdUI/ZRTableViewHorizontalHeader.h"

#include <QApplication>
#include <QPainter>
#include <QPaintDevice>

ZRDefaultDelegate::ZRDefaultDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

// The pointers are guarded: a spare already deleted with its parent reads null here, and deleting
// null does nothing.
ZRDefaultDelegate::~ZRDefaultDelegate()
{
    // Spares are children of the view, not of the delegate: a delegate
    // replaced by a new set of columns would otherwise leave them behind.
    for (const QPointer<QWidget> &spare : std::as_const(m_spareWidgets))
        delete spare.data();
}

void ZRDefaultDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt(option);
    // Has to run before the changes below, because it resets the item position to End and the
    // header's answer must win.
    initStyleOption(&opt, index);
    if (ZRTableView *view = m_tableView.data()) {
        opt.state &= ~QStyle::State_HasFocus;
        // A pixmap as paint device during a drag means the cell is being rendered into an image,
        // not onto the screen, so only that image turns slightly see-through.
        if (view->isDragging() && painter->device() && painter->device()->devType() == QInternal::Pixmap)
            painter->setOpacity(0.9);
        if (auto *header = qobject_cast<ZRTableViewHorizontalHeader *>(view->horizontalHeader()))
            opt.viewItemPosition = header->viewItemPosition(index.column());
    }
    opt.state &= ~(QStyle::State_Selected | QStyle::State_MouseOver);
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
}

QWidget *ZRDefaultDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                         const QModelIndex &index) const
{
    if (m_widgetFactory) {
        // Made where the view keeps it: moving a new widget to another
        // parent polishes it a second time.
        if (ZRTableView *view = m_tableView.data(); view && parent == view->viewport())
            parent = view->widgetCellParentForColumn(index.column());
        // A spare whose parent died has become null; it is dropped and the next one tried. With
        // the list [A, null], the null is discarded and A is handed out.
        while (!m_spareWidgets.isEmpty()) {
            QWidget *spare = m_spareWidgets.takeLast().data();
            if (!spare)
                continue;
            if (spare->parentWidget() != parent)
                spare->setParent(parent);
            return spare;
        }
        return m_widgetFactory(parent);
    }
    // Returning null for other data types leaves the cell without an editor.
    if (index.data(Qt::DisplayRole).typeId() == QMetaType::QString)
        return QStyledItemDelegate::createEditor(parent, option, index);
    return nullptr;
}

void ZRDefaultDelegate::destroyEditor(QWidget *editor, const QModelIndex &index) const
{
    // With the default limit 0 the size test is 0 >= 0, so the base class disposes of the widget;
    // with limit 2 the third closed widget goes the same way.
    if (!editor || !m_widgetFactory || m_spareWidgets.size() >= m_spareWidgetLimit) {
        QStyledItemDelegate::destroyEditor(editor, index);
        return;
    }
    // The view has hidden it and let go of it.
    m_spareWidgets.append(editor);
}

void ZRDefaultDelegate::setSpareWidgetLimit(int count)
{
    // A negative count acts as 0, and lowering the limit trims surplus spares at once.
    m_spareWidgetLimit = qMax(0, count);
    while (m_spareWidgets.size() > m_spareWidgetLimit) {
        if (QWidget *spare = m_spareWidgets.takeLast().data())
            spare->deleteLater();
    }
}

void ZRDefaultDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->text.clear();
    option->icon = QIcon();
    option->features = QStyleOptionViewItem::None;
    option->viewItemPosition = QStyleOptionViewItem::End;
}

void ZRDefaultDelegate::setTableView(ZRTableView *view)
{
    m_tableView = view;
}

ZRTableView *ZRDefaultDelegate::tableView() const
{
    return m_tableView.data();
}

void ZRDefaultDelegate::setWidgetFactory(ZRWidgetFactory factory)
{
    m_widgetFactory = std::move(factory);
}
