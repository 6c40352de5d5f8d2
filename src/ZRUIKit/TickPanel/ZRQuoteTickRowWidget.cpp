#include "ZRUIKit/TickPanel/ZRQuoteTickRowWidget.h"

#include "ZRStdUI/Theme/ZRThemeManager.h"
#include "ZRUIKit/TickPanel/ZRQuoteTickRowPainter.h"

#include <QEvent>
#include <QPainter>

ZRQuoteTickRowWidget::ZRQuoteTickRowWidget(QWidget *parent, std::shared_ptr<ZRQuoteTickRowPainter> painter)
    : QWidget(parent)
    , m_painter(painter ? std::move(painter) : std::make_shared<ZRQuoteTickRowPainter>())
{
    setFixedHeight(kHeight);
    // The painter covers the whole row: nothing under it needs painting first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

ZRQuoteTickRowWidget::~ZRQuoteTickRowWidget() = default;

void ZRQuoteTickRowWidget::setRow(const ZRQuoteTickRow &row)
{
    if (row == m_row)
        return;
    m_row = row;
    update();
}

void ZRQuoteTickRowWidget::applyColors()
{
    m_painter->refresh();
    update();
}

QString ZRQuoteTickRowWidget::iconName() const
{
    return ZRQuoteTickRowPainter::arrowName(m_row.side);
}

void ZRQuoteTickRowWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_painter->paint(painter, rect(), m_row);
}

void ZRQuoteTickRowWidget::changeEvent(QEvent *event)
{
    // A new skin's style sheet: its colours and arrows, as the labels and icons take theirs.
    if (event->type() == QEvent::StyleChange && !ZRThemeManager::inSkinClearPass())
        applyColors();
    QWidget::changeEvent(event);
}
