/*
 * Fills the window with the skin's surface colour and lays the list out over it, edge to edge but
 * for 12 pixels at the top; as a child, the list is deleted with the window.
 */
#include "Keystone/Demo/ZRTradeListDemoWindow.h"

#include "ZRStdUI/Theme/ZRUiResProvider.h"

#include <QPainter>
#include <QVBoxLayout>

ZRTradeListDemoWindow::ZRTradeListDemoWindow(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 12, 0, 0);
    layout->setSpacing(0);
}

ZRTradeListDemoWindow::~ZRTradeListDemoWindow() = default;

void ZRTradeListDemoWindow::setList(QWidget *list)
{
    list->setParent(this);
    layout()->addWidget(list);
}

void ZRTradeListDemoWindow::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), zrColorOf(QStringLiteral("ct-block-primary")));
}
