/*
 * Copies a row's price texts and trend colour into two text lines and paints them right-aligned.
 * setRow() and the trend colour message run refresh(), which fills the lines and calls relayout()
 * for their rectangles; a resize or a font change needs relayout() alone. The cell reads the
 * shared row list in refresh(), so a change in that list shows after the next setRow() or trend
 * colour message.
 */
#include "ZRQuote/WatchList/Cells/ZRWatchListPriceCell.h"

#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/StdUI/ZRLabel.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr Qt::Alignment kZRPriceAlignment = Qt::AlignRight | Qt::AlignVCenter;

} // namespace

ZRWatchListPriceCell::ZRWatchListPriceCell(const QList<ZRWatchListRowSnapshot> *rows, QWidget *parent)
    : QWidget(parent)
    , m_rows(rows)
{
    zrwatchlistcell::makePassive(this);
    m_ext.setColorKey(QStringLiteral("ct-text-h2"));
    // refresh() ends in relayout(), which prepares the lines with these fonts, so they are set
    // first.
    applyFonts();
    IZRMessageDispatch::bind(
        kZRMsg_TrendColorChanged, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { refresh(); }, this);
    refresh();
}

ZRWatchListPriceCell::~ZRWatchListPriceCell()
{
    // The bound handler captures this and must not outlive the cell.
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

void ZRWatchListPriceCell::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        // Both fonts derive from the widget's own font; the lines are then prepared again with the
        // new ones.
        applyFonts();
        relayout();
    }
}

void ZRWatchListPriceCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_price.paint(painter, m_priceFont, kZRPriceAlignment);
    m_ext.paint(painter, m_extFont, kZRPriceAlignment);
}

void ZRWatchListPriceCell::applyFonts()
{
    m_priceFont = ZRLabel::styleFont(ZRLabel::kBody, true, font());
    m_extFont = ZRLabel::styleFont(ZRLabel::kNsCaption1, true, font());
}

void ZRWatchListPriceCell::refresh()
{
    const ZRWatchListRowSnapshot &row = zrwatchlistcell::rowAt(m_rows, m_row);
    m_price.text = row.priceText;
    m_price.setColorKey(QString::fromLatin1(ZRTrendColor::colorTokenOf(zrwatchlistcell::trendOf(row.trend))));
    m_ext.text = row.extPriceText;
    setAccessibleName(m_ext.text.isEmpty() ? m_price.text : m_price.text + QLatin1Char(' ') + m_ext.text);
    relayout();
    update();
}

void ZRWatchListPriceCell::relayout()
{
    const int textWidth = std::max(width() - 8, 0);
    const bool second = zrwatchlistcell::isTall(this) && !m_ext.text.isEmpty();
    // At 48 px high a lone price is centred at y 16. With a second line it moves up to y 7 to 23,
    // and the extended price takes 27 to 41.
    m_price.rect = QRect(0, second ? 7 : (height() - 16) / 2, textWidth, 16);
    m_price.shown = true;
    m_price.prepare(m_priceFont, false);
    m_ext.shown = second;
    m_ext.rect = QRect(0, 27, textWidth, 14);
    if (second)
        m_ext.prepare(m_extFont, false);
}
