#include "ZRQuote/WatchList/Cells/ZRWatchListPriceCell.h"

#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRQuote/WatchList/Cells/ZRWatchListCellRow.h"
#include "ZRStdUI/StdUI/ZRLabel.h"

#include <algorithm>

ZRWatchListPriceCell::ZRWatchListPriceCell(const QList<ZRWatchListRowSnapshot> *rows, QWidget *parent)
    : QWidget(parent)
    , m_rows(rows)
    , m_price(new ZRLabel(this))
{
    zrwatchlistcell::makePassive(this);
    m_price->setZrStyle(ZRLabel::kBody);
    m_price->setNumericFont(true);
    m_price->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    zrwatchlistcell::makePassive(m_price);
    IZRMessageDispatch::bind(
        kZRMsg_TrendColorChanged, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { refresh(); }, this);
    refresh();
}

ZRWatchListPriceCell::~ZRWatchListPriceCell()
{
    IZRMessageDispatch::unBind(this);
}

void ZRWatchListPriceCell::setRow(int index)
{
    m_row = index;
    refresh();
}

QSize ZRWatchListPriceCell::sizeHint() const
{
    return {72, 48};
}

QSize ZRWatchListPriceCell::minimumSizeHint() const
{
    return sizeHint();
}

void ZRWatchListPriceCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void ZRWatchListPriceCell::refresh()
{
    const ZRWatchListRowSnapshot &row = zrwatchlistcell::rowAt(m_rows, m_row);
    m_price->setText(row.priceText);
    m_price->setTextColorKey(QString::fromLatin1(ZRTrendColor::colorTokenOf(zrwatchlistcell::trendOf(row.trend))));
    m_extText = row.extPriceText;
    relayout();
}

void ZRWatchListPriceCell::relayout()
{
    const int textWidth = std::max(width() - 8, 0);
    const bool second = zrwatchlistcell::isTall(this) && !m_extText.isEmpty();
    m_price->setGeometry(0, second ? 7 : (height() - 16) / 2, textWidth, 16);
    if (!m_extPrice) {
        if (!second)
            return;
        m_extPrice = new ZRLabel(this);
        m_extPrice->setZrStyle(ZRLabel::kNsCaption1);
        m_extPrice->setTextColorKey(QStringLiteral("ct-text-h2"));
        m_extPrice->setNumericFont(true);
        m_extPrice->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        zrwatchlistcell::makePassive(m_extPrice);
    }
    m_extPrice->setText(m_extText);
    m_extPrice->setVisible(second);
    m_extPrice->setGeometry(0, 27, textWidth, 14);
}
