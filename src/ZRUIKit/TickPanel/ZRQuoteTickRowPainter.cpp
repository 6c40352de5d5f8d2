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

namespace {

// A few screens of rows; cost in kilobytes.
constexpr qsizetype kPictureCostLimit = 1024;
constexpr qsizetype kTextWidthLimit = 4096;
constexpr int kTimeWidth = 48; // at least; wider where the font needs it
constexpr int kArrowSize = 8;
constexpr int kArrowGap = 3;
// Between the time, the price and the volume, however long each is: no two
// figures ever run into one another.
constexpr int kColumnGap = 4;

constexpr const char *kArrowNames[] = {"icon_trend_up_8.svg", "icon_trend_down_8.svg", "icon_trend_flat_8.svg"};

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
    m_timeWidth = std::max(kTimeWidth, QFontMetrics(m_font).horizontalAdvance(QStringLiteral("00:00:00")));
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
    const int volume = m_widest.volume();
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
    return rowWidth(m_priceColumn, m_volumeColumn);
}

int ZRQuoteTickRowPainter::rowWidth(int price, int volume) const
{
    return m_timeWidth + kColumnGap + price + kColumnGap + volume + kArrowGap + kArrowSize;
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
    // The grid's columns, or the row's own texts where they are wider (a
    // row of no grid): prices and volumes right-aligned in them, what is
    // left over between the time and the price.
    const int price = std::max(m_priceColumn, textWidth(row.priceText));
    const int volume = std::max(m_volumeColumn, textWidth(row.volumeText));
    const int right = rect.right() + 1;
    int x = rect.left();
    const auto box = [&](int width) { return QRect(x, rect.top(), width, rect.height()); };
    drawCell(painter, box(m_timeWidth), row.timeText, m_timeColor, Qt::AlignLeft);
    x += m_timeWidth + kColumnGap + std::max(0, rect.width() - rowWidth(price, volume));
    // Short of room a figure that does not fit whole is left out, never cut
    // or run into its neighbour: a cut figure reads as another number.
    if (x + price > right)
        return;
    drawCell(painter, box(price), row.priceText, m_trendColors[sideIndex(row.trend)], Qt::AlignRight);
    x += price + kColumnGap;
    if (x + volume > right)
        return;
    drawCell(painter, box(volume), row.volumeText, m_trendColors[sideIndex(row.side)], Qt::AlignRight);
    x += volume + kArrowGap;
    if (x + kArrowSize <= right)
        drawArrow(painter, rect, x, row.side);
}
