#include "ZRUIKit/History/ZRHistorySymbolCell.h"

#include "ZRBizData/Trade/Model/ZROrder.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/StdUI/ZRMarketTag.h"
#include "ZRUIKit/CashFlow/ZRCashFlowSymbolCell.h"
#include "ZRUIKit/List/ZRTradeListSupport.h"

#include <QHBoxLayout>

ZRHistorySymbolCell::ZRHistorySymbolCell(QWidget *parent)
    : QWidget(parent)
    , m_tag(new ZRMarketTag(this))
    , m_label(new ZRLabel(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_label->setZrStyle(ZRLabel::kBody);
    m_label->setTextColorKey(QStringLiteral("ct-text-h1"));
    m_label->setNumericFont(true);
    m_tag->hide();
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->setSpacing(4);
    layout->addWidget(m_tag, 0, Qt::AlignVCenter);
    layout->addWidget(m_label, 1, Qt::AlignVCenter);
}

ZRHistorySymbolCell::~ZRHistorySymbolCell() = default;

void ZRHistorySymbolCell::setOrder(const ZROrder *row, bool showMarket)
{
    if (!row)
        return;
    if (showMarket) {
        const QString market = QString::fromStdString(row->marketCode);
        // Only the gateway's own lower-case "bj" is Beijing; "BJ" is unknown.
        const bool beijing = market == QLatin1String("bj");
        const ZRMarketTag::Market tag = beijing ? ZRMarketTag::kUnknown : zrCashFlowMarketTag(market);
        m_tag->setMarket(tag);
        if (beijing)
            m_tag->setText(QStringLiteral("BJ"));
        m_tag->setVisible(tag != ZRMarketTag::kUnknown || beijing);
    } else {
        m_tag->hide();
    }
    m_label->setText(QString::fromStdString(ZRTradeListSupport::textOrDash(row->stockCode)));
}
