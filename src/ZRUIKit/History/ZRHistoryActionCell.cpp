/*
 * A table cell that shows one icon and reports a click on its row: setOrder stores or clears the
 * row and the icon's visibility with it, and mouseReleaseEvent hands the stored row to the
 * callback. Without a row or a callback a click does nothing.
 */
#include "ZRUIKit/History/ZRHistoryActionCell.h"

#include "ZRStdUI/StdUI/ZRSvgWidget.h"

#include <QHBoxLayout>
#include <QMouseEvent>

ZRHistoryActionCell::ZRHistoryActionCell(QWidget *parent)
    : QWidget(parent)
    , m_icon(new ZRSvgWidget(this))
{
    m_icon->setSvgName(QStringLiteral("icon_trade_details_16.svg"));
    m_icon->setIconSize(16);
    m_icon->setIconColorToken(QStringLiteral("ct-icon-h1"));
    // Mouse events on the icon go to the cell beneath it, so the whole cell, icon included, is
    // handled by mouseReleaseEvent.
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_icon->hide();
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_icon, 0, Qt::AlignVCenter);
    layout->addStretch();
}

ZRHistoryActionCell::~ZRHistoryActionCell() = default;

void ZRHistoryActionCell::setOrder(const ZROrder *row)
{
    if (row)
        m_row = *row;
    else
        m_row.reset();
    m_icon->setVisible(m_row.has_value());
}

void ZRHistoryActionCell::setDetailCallback(DetailCallback callback)
{
    m_callback = std::move(callback);
}

void ZRHistoryActionCell::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    if (m_row && m_callback) {
        // The callback may rebind this cell; it gets its own copy.
        const ZROrder row = *m_row;
        m_callback(row);
    }
}
