#pragma once

#include "ZRStdUI/StdUI/ZRTableColumn.h"

#include <QPointer>
#include <QStyledItemDelegate>

class ZRTableView;

// The table's default delegate: paints only the cell panel (the view paints
// hover and selection as row bands) and builds widget cells from the column's
// factory.
class ZRSTDUI_EXPORT ZRDefaultDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit ZRDefaultDelegate(QObject *parent = nullptr);
    ~ZRDefaultDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // The factory's widget; without one, the standard editor for string cells only.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;

    void setTableView(ZRTableView *view);
    ZRTableView *tableView() const; // null once the view is gone
    void setWidgetFactory(ZRWidgetFactory factory);
    // Keeps up to `count` factory widgets of closed cells, hidden, and hands
    // them out again instead of building new ones (0, the default: a closed
    // cell's widget is deleted). Only for cells that setEditorData binds whole.
    // The spares go with the delegate.
    void setSpareWidgetLimit(int count);
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override;

protected:
    // Clears text, icon and features: the delegate never draws cell content itself.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    QPointer<ZRTableView> m_tableView;
    ZRWidgetFactory m_widgetFactory;
    int m_spareWidgetLimit = 0;
    mutable QList<QPointer<QWidget>> m_spareWidgets;
};
