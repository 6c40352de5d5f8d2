/*
 * Shows a history row's market tag and stock code, both set by setOrder for whichever row the cell
 * currently serves.
 */
#include "ZRUIKit/History/ZRHistorySymbolCell.h"

#include "ZRBizData/Trade/Model/ZROrder.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/StdUI/ZRMarketTag.h"
#include "ZRUIKit/CashFlow/ZRCashFlowSymbolCell.h"
#include "ZRUIKit/List/ZRTradeListSupport.h"

ZRHistorySymbolCell::ZRHistorySymbolCell(QWidget *parent)
    : QWidget(parent)
    , m_tag(new ZRMarketTag(this))
    , m_label(new ZRLabel(this))
{
    zrLayOutSymbolCell(this, m_tag, m_label);
}

ZRHistorySymbolCell::~ZRHistorySymbolCell() = default;

void ZRHistorySymbolCell::setOrder(const ZROrder *row, bool showMarket)
{
    // A null row returns before any change, so the cell goes on showing its previous order.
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
        // Set at each call in securities mode, because the cell may have served a row whose tag
        // was hidden. The extra test is needed since "bj" carries kUnknown.
        m_tag->setVisible(tag != ZRMarketTag::kUnknown || beijing);
    } else {
        m_tag->hide();
    }
    m_label->setText(QString::fromStdString(ZRTradeListSupport::textOrDash(row->stockCode)));
}
