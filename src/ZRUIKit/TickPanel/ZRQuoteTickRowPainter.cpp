#include "ZRUIKit/TickPanel/ZRQuoteTickRowPainter.h"

#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/StdUI/ZRSvgWidget.h"
#include "ZRStdUI/Theme/ZRSvgIconRenderer.h"
#include "ZRStdUI/Theme/ZRTrendColor.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"
#include "ZRStdUI/Theme/ZRUiResUrlTranslator.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QRect>

#include <algorithm>
#include <numeric>

namespace {

// A few screens of rows; cost in kilobytes.
constexpr qsizetype kPictureCostLimit = 1024;
constexpr qsizetype kTextWidthLimit = 4096;
constexpr int kTimeWidth = 48; // at least; wider where the font needs it
constexpr int kArrowSize = 8;
constexpr int kArrowGap = 3;
// Between the price and the volume column: the figures never touch.
constexpr int kColumnGap = 5;
// The volume column holds at least this: a trade of any size up to a million
// shares changes no column.
constexpr const char *kVolumeColumnText = "000.0K";

constexpr const char *kArrowNames[] = {"icon_trend_up_8.svg", "icon_trend_down_8.svg", "icon_trend_flat_8.svg"};

enum TickRowCell : size_t { kTimeCell, kPriceCell, kVolumeCell, kGapCell, kArrowCell, kTickRowCellCount };
using TickRowCells = std::array<int, kTickRowCellCount>;

// The cells' widths as a box layout without spacing gives them when each
// needs at least its own: the price takes what is left over; short of room,
// the widest cells give up pixels first, down to a common cap (the texts of
// the narrowed cells are cut off, and the cells after them move left).
TickRowCells tickRowCells(int width, const TickRowCells &need)
{
    TickRowCells cells = need;
    const int wanted = std::accumulate(need.begin(), need.end(), 0);
    if (wanted <= width) {
        cells[kPriceCell] += width - wanted;
        return cells;
    }
    TickRowCells sorted = need;
    std::sort(sorted.begin(), sorted.end());
    const int count = int(sorted.size());
    int sum = 0;
    int used = 0;
    int current = 0;
    int index = 0;
    while (index < count && used < width) {
        current = sorted[size_t(index)];
        used = sum + current * (count - index);
        sum += current;
        ++index;
    }
    const int capped = count - (index - 1);
    const int deficit = used - width;
    const int cap = current - deficit / capped;
    int rest = 0;
    for (size_t i = 0; i < cells.size(); ++i) {
        int most = cap;
        rest += deficit % capped;
        if (rest >= capped) {
            --most;
            rest -= capped;
        }
        cells[i] = std::min(need[i], most);
    }
    return cells;
}

size_t sideIndex(uint8_t side)
{
    return side <= kZRTrendFlat ? size_t(side) : size_t(kZRTrendFlat);
}

// The font a caption label of figures has: the label decides it, so the
// painted rows keep the look of the labelled ones.
QFont tickRowFont()
{
    ZRLabel probe;
    probe.setZrStyle(ZRLabel::kCaption1);
    probe.setNumericFont(true);
    return probe.font();
}

} // namespace

ZRQuoteTickRowPainter::ZRQuoteTickRowPainter()
    : m_pictures(kPictureCostLimit)
{
    refresh();
}

ZRQuoteTickRowPainter::~ZRQuoteTickRowPainter() = default;

bool ZRQuoteTickRowPainter::refresh()
{
    const QFont font = tickRowFont();
    bool changed = font != m_font;
    if (changed) {
        // Widths in another font: the grid fits its columns again, every row measured.
        m_priceColumn = 0;
        m_volumeColumn = 0;
        m_widest.reset();
    }
    m_font = font;
    m_timeWidth = std::max(kTimeWidth, QFontMetrics(m_font).horizontalAdvance(QStringLiteral("00:00:00")) + 4);
    const auto take = [&changed](QColor &kept, const QColor &color) {
        if (color != kept) {
            kept = color;
            changed = true;
        }
    };
    // The rows sit on the panel's surface.
    take(m_surface, zrColorOf(QStringLiteral("ct-block-primary")));
    take(m_timeColor, zrColorOf(QStringLiteral("ct-text-h2")));
    for (size_t i = 0; i < m_trendColors.size(); ++i)
        take(m_trendColors[i], zrColorOf(QLatin1String(ZRTrendColor::colorTokenOf(EnZRTrend(i)))));
    if (refreshArrows())
        changed = true;
    if (changed) {
        m_pictures.clear();
        m_textWidths.clear();
    }
    return changed;
}

bool ZRQuoteTickRowPainter::refreshArrows()
{
    bool changed = false;
    // The icon renderers' own default backdrop.
    const QString backdrop = zrColorOf(QStringLiteral("ct-block-qmainwindow")).name(QColor::HexArgb);
    for (size_t i = 0; i < m_arrows.size(); ++i) {
        const QString token = QLatin1String(ZRTrendColor::iconTokenOf(EnZRTrend(i)));
        const QString url = ZRUiResUrlTranslator::instance().imageUrl(QLatin1String(kArrowNames[i]));
        const QString key = url + QChar(0) + token + QChar(0) + zrColorOf(token).name(QColor::HexArgb) + QChar(0)
                            + backdrop;
        if (m_arrows[i] && key == m_arrowKeys[i])
            continue;
        auto arrow = std::make_unique<ZRSvgIconRenderer>();
        arrow->setColorToken(token);
        arrow->add(url, zrSvgSizeClass(kArrowSize));
        m_arrows[i] = std::move(arrow);
        m_arrowKeys[i] = key;
        changed = true;
    }
    return changed;
}

QString ZRQuoteTickRowPainter::arrowName(uint8_t side)
{
    return QLatin1String(kArrowNames[sideIndex(side)]);
}

void ZRQuoteTickRowPainter::paint(QPainter &painter, const QRect &rect, const ZRQuoteTickRow &row)
{
    if (rect.isEmpty())
        return;
    const QPaintDevice *device = painter.device();
    const qreal ratio = device && device->devicePixelRatioF() > 0 ? device->devicePixelRatioF() : 1.0;
    const PictureKey key{row, rect.size(), ratio};
    const QPixmap *picture = m_pictures.object(key);
    if (!picture) {
        auto drawn = std::make_unique<QPixmap>(rect.size() * ratio);
        drawn->setDevicePixelRatio(ratio);
        // Opaque on the surface, the texts blend as they do on the panel itself.
        drawn->fill(m_surface);
        {
            QPainter onPicture(drawn.get());
            paintCells(onPicture, QRect(QPoint(0, 0), rect.size()), row);
        }
        const qsizetype cost = std::max<qsizetype>(1, qsizetype(drawn->width()) * drawn->height() * 4 / 1024);
        picture = drawn.get();
        if (!m_pictures.insert(key, drawn.release(), cost))
            picture = nullptr; // larger than the whole cache: drawn straight onto the row
    }
    if (picture) {
        painter.drawPixmap(rect.topLeft(), *picture);
    } else {
        painter.fillRect(rect, m_surface);
        paintCells(painter, rect, row);
    }
}

int ZRQuoteTickRowPainter::textWidth(const QString &text)
{
    if (const auto found = m_textWidths.constFind(text); found != m_textWidths.constEnd())
        return *found;
    if (m_textWidths.size() >= kTextWidthLimit)
        m_textWidths.clear();
    const int width = QFontMetrics(m_font).size(Qt::TextSingleLine, text).width();
    m_textWidths.insert(text, width);
    return width;
}

bool ZRQuoteTickRowPainter::fitColumns(const ZRQuoteTickRowList &rows)
{
    m_widest.fit(rows, [this](const QString &text) { return textWidth(text); });
    const int price = m_widest.price();
    const int volume = rows.isEmpty() ? 0 : std::max(textWidth(QLatin1String(kVolumeColumnText)), m_widest.volume());
    if (price == m_priceColumn && volume == m_volumeColumn)
        return false;
    m_priceColumn = price;
    m_volumeColumn = volume;
    m_pictures.clear();
    return true;
}

int ZRQuoteTickRowPainter::columnsRowWidth() const
{
    if (m_priceColumn <= 0 && m_volumeColumn <= 0)
        return 0;
    return m_timeWidth + m_priceColumn + kColumnGap + m_volumeColumn + kArrowGap + kArrowSize;
}

void ZRQuoteTickRowPainter::drawCell(QPainter &painter, const QRect &box, const QString &text, const QColor &color,
                                     Qt::Alignment alignment) const
{
    // Each text is cut off at its own box, as a label is at its edges.
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    painter.setPen(color);
    painter.drawText(box, int(alignment | Qt::AlignVCenter), text);
    painter.restore();
}

void ZRQuoteTickRowPainter::drawArrow(QPainter &painter, const QRect &rect, int x, uint8_t side) const
{
    if (const ZRSvgIconRenderer *arrow = m_arrows[sideIndex(side)].get())
        arrow->render(&painter, QRectF(x, rect.top() + (rect.height() - kArrowSize) / 2, kArrowSize, kArrowSize),
                      FWidgetState::Normal);
}

void ZRQuoteTickRowPainter::paintCells(QPainter &painter, const QRect &rect, const ZRQuoteTickRow &row)
{
    painter.setFont(m_font);
    const int fitted = columnsRowWidth();
    if (fitted > 0 && rect.width() >= fitted) {
        paintColumns(painter, rect, row);
        return;
    }
    // As the row's labels were laid out: each text's own width, the price also what is left over.
    const TickRowCells cells = tickRowCells(
        rect.width(), {m_timeWidth, textWidth(row.priceText), textWidth(row.volumeText), kArrowGap, kArrowSize});
    const QColor &sideColor = m_trendColors[sideIndex(row.side)];
    int x = rect.left();
    const auto box = [&](int width) { return QRect(x, rect.top(), width, rect.height()); };
    // The time keeps its whole width where the cells after it are pushed over it.
    drawCell(painter, box(m_timeWidth), row.timeText, m_timeColor, Qt::AlignLeft);
    x += cells[kTimeCell];
    drawCell(painter, box(cells[kPriceCell]), row.priceText, m_trendColors[sideIndex(row.trend)], Qt::AlignLeft);
    x += cells[kPriceCell];
    drawCell(painter, box(cells[kVolumeCell]), row.volumeText, sideColor, Qt::AlignRight);
    x += cells[kVolumeCell] + cells[kGapCell];
    drawArrow(painter, rect, x, row.side);
}

void ZRQuoteTickRowPainter::paintColumns(QPainter &painter, const QRect &rect, const ZRQuoteTickRow &row)
{
    // From the right: the arrow, the volume column, the gap, the price
    // column; what is left over lies between the time and the price.
    const int arrowX = rect.right() + 1 - kArrowSize;
    const int volumeRight = arrowX - kArrowGap;
    const int priceRight = volumeRight - m_volumeColumn - kColumnGap;
    const auto column = [&](int right, int width) { return QRect(right - width, rect.top(), width, rect.height()); };
    drawCell(painter, QRect(rect.left(), rect.top(), m_timeWidth, rect.height()), row.timeText, m_timeColor,
             Qt::AlignLeft);
    drawCell(painter, column(priceRight, m_priceColumn), row.priceText, m_trendColors[sideIndex(row.trend)],
             Qt::AlignRight);
    drawCell(painter, column(volumeRight, m_volumeColumn), row.volumeText, m_trendColors[sideIndex(row.side)],
             Qt::AlignRight);
    drawArrow(painter, rect, arrowX, row.side);
}
