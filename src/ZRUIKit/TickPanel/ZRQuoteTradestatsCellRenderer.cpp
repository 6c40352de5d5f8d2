/*
 * Paints table cells straight from a row list shared with the table: the model index supplies the
 * row number, and the column fixed at construction picks the text and colour. Text columns go
 * through one helper, while the last column draws a three-part bar and then the rate beside it.
 * The list is borrowed and read again at each paint, so it has to stay alive as long as cells are
 * painted.
 */
#include "ZRUIKit/TickPanel/ZRQuoteTradestatsCellRenderer.h"

#include "ZRStdUI/Theme/ZRTrendColor.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr int kTradestatsTextPixelSize = 11;
// Measured from the cell's left edge, like the bar. The bar is 48 wide, so the rate starts 4
// pixels after it; a wider bar needs a larger value here.
constexpr int kTradestatsRateLeft = 52;
constexpr int kTradestatsRateWidth = 40;

void drawTradestatsCellText(QPainter *painter, const QRect &rect, const QString &text, const QString &token)
{
    if (text.isEmpty())
        return;
    QFont font = painter->font();
    font.setPixelSize(kTradestatsTextPixelSize);
    painter->setFont(font);
    painter->setPen(zrColorOf(token));
    painter->drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, text);
}

QString tradestatsTrendToken(uint8_t trend)
{
    return QLatin1String(ZRTrendColor::colorTokenOf(EnZRTrend(trend)));
}

void paintTradestatsRatioCell(QPainter *painter, const QRect &cell, const ZRQuoteTradestatsRow &row)
{
    const QPaintDevice *device = painter->device();
    const qreal ratio = device && device->devicePixelRatioF() > 0 ? device->devicePixelRatioF() : 1.0;
    const QRectF bar = ZRQuoteTradestatsCellRenderer::ratioBarRect(cell, ratio);
    // The widths add up to 46, or are all 0 when the row has no shares, and then only the rate is
    // drawn. Shares of 0.5, 0.3 and 0.2 give 23, 14 and 9, placed at offsets 0, 24 and 39, so the
    // bar ends at 48.
    const std::array<int, 3> widths = splitTradestatsBar(row.buyRatio, row.sellRatio, row.neutralRatio,
                                                         ZRQuoteTradestatsCellRenderer::kBarSegmentsWidth);
    const std::array<QColor, 3> colours = {zrColorOf(tradestatsTrendToken(kZRTrendUp)),
                                           zrColorOf(tradestatsTrendToken(kZRTrendDown)),
                                           zrColorOf(QStringLiteral("ct-text-trends-stable"))};
    // Keeps the antialiasing, the missing pen and the brush from reaching the rate text below and
    // later cells.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(Qt::NoPen);
    qreal x = bar.left();
    for (size_t i = 0; i < widths.size(); ++i) {
        if (widths[i] > 0) {
            painter->setBrush(colours[i]);
            painter->drawRoundedRect(QRectF(x, bar.top(), widths[i], bar.height()), 2, 2);
        }
        // The gap is added after a skipped segment too, so without a buy share the sell segment
        // starts 1 pixel in.
        x += widths[i] + 1;
    }
    painter->restore();
    drawTradestatsCellText(painter, QRect(cell.left() + kTradestatsRateLeft, cell.top(), kTradestatsRateWidth,
                                          cell.height()),
                           row.rateText, QStringLiteral("ct-text-h1"));
}

} // namespace

ZRQuoteTradestatsCellRenderer::ZRQuoteTradestatsCellRenderer(int column, const QList<ZRQuoteTradestatsRow> *rows,
                                                             QObject *parent)
    : ZRTableCellRenderer(parent)
    , m_column(column)
    , m_rows(rows)
{
}

ZRQuoteTradestatsCellRenderer::~ZRQuoteTradestatsCellRenderer() = default;

QRectF ZRQuoteTradestatsCellRenderer::ratioBarRect(const QRect &cell, qreal devicePixelRatio)
{
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    // Converting to QRectF first keeps the half pixel of an odd height, which the integer centre
    // of QRect would lose.
    const qreal centre = QRectF(cell).center().y();
    // Rounds in device pixels and converts back. A cell at top 0 with height 25 and a ratio of 1.5
    // gives 10.5 * 1.5 = 15.75, rounded to 16, so the top is 16 / 1.5, about 10.67.
    const qreal top = std::round((centre - 2) * ratio) / ratio;
    return QRectF(cell.left(), top, kBarWidth, kBarHeight);
}

void ZRQuoteTradestatsCellRenderer::paintContent(QPainter *painter, const QStyleOptionViewItem &option,
                                                 const QModelIndex &index) const
{
    const int i = index.row();
    // The list can change between paints, so the row is checked against its current size. Refusing
    // columns above 5 also means that the default case below stands for column 5 alone.
    if (!m_rows || i < 0 || i >= m_rows->size() || m_column < 0 || m_column > 5)
        return;
    const ZRQuoteTradestatsRow &row = m_rows->at(i);
    const QRect &r = option.rect;
    switch (m_column) {
    case 0:
        // Only the price follows the row's own trend; buy and sell keep the up and down colours
        // whatever the price did.
        drawTradestatsCellText(painter, r, row.priceText, tradestatsTrendToken(row.trend));
        break;
    case 1:
        drawTradestatsCellText(painter, r, row.buyText, tradestatsTrendToken(kZRTrendUp));
        break;
    case 2:
        drawTradestatsCellText(painter, r, row.sellText, tradestatsTrendToken(kZRTrendDown));
        break;
    case 3:
        drawTradestatsCellText(painter, r, row.neutralText, QStringLiteral("ct-text-trends-stable"));
        break;
    case 4:
        drawTradestatsCellText(painter, r, row.volumeText, QStringLiteral("ct-text-h1"));
        break;
    default:
        paintTradestatsRatioCell(painter, r, row);
        break;
    }
}
