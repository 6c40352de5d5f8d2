/*
 * Plays keyboard and mouse input into widgets by building Qt events and sending them straight to
 * the target. Typing, clicking and following an order link all end in zrDemoKey or zrDemoMouse,
 * whose events are handled before the call returns.
 */
#include "Keystone/Demo/ZRDemoInput.h"

#include "ZRStdUI/StdUI/ZRTableView.h"
#include "ZRUIKit/List/ZRTradeListLayout.h"
#include "ZRUIKit/OrderList/ZROrderListWidget.h"
#include "ZRUIKit/OrderList/ZROrderSegment.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

void zrDemoKey(QWidget *target, int key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

void zrDemoType(QWidget *field, const QString &text)
{
    field->setFocus(Qt::OtherFocusReason);
    // Each character goes out with key code 0, so only its text tells the field what was typed;
    // "ab" gives press a, release a, press b, release b.
    for (const QChar c : text)
        zrDemoKey(field, 0, QString(c));
}

void zrDemoMouse(QWidget *target, QEvent::Type type, const QPointF &at)
{
    const bool held = type != QEvent::MouseButtonRelease;
    // A move names no changed button yet reports the left one as held; a release names the left
    // button and holds none.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, target->mapToGlobal(at), button, held ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

void zrDemoClick(QWidget *target, const QPoint &at)
{
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        zrDemoMouse(target, type, QPointF(at));
}

bool zrDemoClickOrderLink(ZROrderListWidget *list, int row, int link)
{
    const ZROrderSegment &open = list->segment(0);
    // The negative test comes before the cast, which would turn -1 into a huge index.
    if (row < 0 || size_t(row) >= open.visibleRows.size())
        return false;
    const QModelIndex index = open.table->model()->index(row, ZROrderListColumns::kAction);
    // visualRect is in viewport coordinates, so the click below goes to the viewport and not to
    // the table.
    const QRect cell = open.table->visualRect(index).marginsRemoved(open.table->cellPadding(index.column()));
    const QStringList links = open.cellValue(row, index.column()).value(QStringLiteral("a")).toStringList();
    const QList<ZRTradeListSupport::ActionRect> rects = ZRTradeListSupport::actionRects(open.table->font(), cell, links);
    if (link < 0 || link >= rects.size())
        return false;
    zrDemoClick(open.table->viewport(), rects.at(link).rect.center());
    return true;
}
