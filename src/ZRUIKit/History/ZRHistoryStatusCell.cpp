/*
 * Shows a history row's order status as an icon and a text. setOrder stores the few values needed
 * and calls refresh, which looks up icon, colour and text in the table for the current mode; a
 * language change runs the same refresh.
 */
#include "ZRUIKit/History/ZRHistoryStatusCell.h"

#include "ZRBizData/Trade/Model/ZROrder.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/StdUI/ZRSvgWidget.h"
#include "ZRUIKit/List/ZROrderDisplayTexts.h"

#include <QEvent>
#include <QHBoxLayout>

ZRHistoryStatusCell::ZRHistoryStatusCell(QWidget *parent)
    : QWidget(parent)
    , m_icon(new ZRSvgWidget(this))
    , m_label(new ZRLabel(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_icon->setIconSize(16);
    m_label->setZrStyle(ZRLabel::kBody);
    m_label->setTextColorKey(QStringLiteral("ct-text-h1"));
    m_label->setNumericFont(true);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->setSpacing(0);
    layout->addWidget(m_icon, 0, Qt::AlignVCenter);
    layout->addWidget(m_label, 1, Qt::AlignVCenter);
    refresh();
}

ZRHistoryStatusCell::~ZRHistoryStatusCell() = default;

void ZRHistoryStatusCell::setOrder(const ZROrder *row, bool wealth)
{
    // The values are copied and the row pointer is not kept, so a later refresh works even if the
    // rows have since been replaced.
    m_wealth = wealth;
    m_status = row ? row->orderStatus : 0;
    m_productType = row ? row->productType : 0;
    refresh();
}

void ZRHistoryStatusCell::refresh()
{
    const QString name = m_wealth ? zrWealthOrderStatusIconName(m_status) : zrOrderStatusIconName(m_status);
    const QString token = m_wealth ? zrWealthOrderStatusIconToken(m_status) : zrOrderStatusIconToken(m_status);
    // An empty token: the icon keeps its own colours.
    m_icon->setPreserveColors(token.isEmpty());
    if (!token.isEmpty())
        m_icon->setIconColorToken(token);
    if (!name.isEmpty())
        m_icon->setSvgName(name);
    // Without an icon name the previous picture stays loaded, so hiding it keeps a reused cell
    // from showing the icon of its former order.
    m_icon->setVisible(!name.isEmpty());
    m_label->setText(m_wealth ? zrWealthOrderStatusText(m_status, m_productType)
                              : zrOrderStatusText(EnZROrderStatus(m_status)));
}

void ZRHistoryStatusCell::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        refresh();
}
