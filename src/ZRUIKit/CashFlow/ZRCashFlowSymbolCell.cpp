/*
 * Fills one cell of the cash-flow table with a market tag and a security code. The constructor
 * passes both child widgets to zrLayOutSymbolCell once, and setItem then rewrites them for a row.
 * Each path through setItem sets both the tag's visibility and the label's text, so the same cell
 * can be given one row after another.
 */
#include "ZRUIKit/CashFlow/ZRCashFlowSymbolCell.h"

#include "ZRBizData/Trade/Model/ZRCashFlow.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRUIKit/List/ZROrderDisplayTexts.h"

#include <QHBoxLayout>

ZRMarketTag::Market zrCashFlowMarketTag(const QString &market)
{
    const QString key = market.toLower();
    if (key == QLatin1String("sh"))
        return ZRMarketTag::kSH;
    if (key == QLatin1String("sz"))
        return ZRMarketTag::kSZ;
    if (key == QLatin1String("hk"))
        return ZRMarketTag::kHK;
    if (key == QLatin1String("us"))
        return ZRMarketTag::kUS;
    return ZRMarketTag::kUnknown;
}

void zrLayOutSymbolCell(QWidget *cell, ZRMarketTag *tag, ZRLabel *label)
{
    cell->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setZrStyle(ZRLabel::kBody);
    label->setTextColorKey(QStringLiteral("ct-text-h1"));
    label->setNumericFont(true);
    tag->hide();
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->setSpacing(4);
    layout->addWidget(tag, 0, Qt::AlignVCenter);
    layout->addWidget(label, 1, Qt::AlignVCenter);
}

ZRCashFlowSymbolCell::ZRCashFlowSymbolCell(QWidget *parent)
    : QWidget(parent)
    , m_tag(new ZRMarketTag(this))
    , m_label(new ZRLabel(this))
{
    zrLayOutSymbolCell(this, m_tag, m_label);
}

ZRCashFlowSymbolCell::~ZRCashFlowSymbolCell() = default;

void ZRCashFlowSymbolCell::setItem(const ZRCashFlowItem &row)
{
    const QString code = QString::fromStdString(row.stockCode).trimmed();
    if (code.isEmpty()) {
        m_tag->hide();
        m_label->setText(kZRMissingValueText);
        return;
    }
    const QString market = QString::fromStdString(row.marketCode);
    // "bj" is handled before zrCashFlowMarketTag, which would give kUnknown for it and so hide the
    // tag; here the tag is shown with its text set by hand.
    if (market.compare(QLatin1String("bj"), Qt::CaseInsensitive) == 0) {
        m_tag->setMarket(ZRMarketTag::kUnknown);
        m_tag->setText(QStringLiteral("BJ"));
        m_tag->show();
    } else {
        const ZRMarketTag::Market tag = zrCashFlowMarketTag(market);
        m_tag->setMarket(tag);
        // A market without a tag leaves the code standing alone.
        m_tag->setVisible(tag != ZRMarketTag::kUnknown);
    }
    m_label->setText(code);
}
