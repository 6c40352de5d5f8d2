#include "ZRUIKit/TickPanel/ZRQuoteTickRowPainter.h"

#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/StdUI/ZRSvgWidget.h"
#include "ZRStdUI/Theme/ZRSvgIconRenderer.h"
#include "ZRStdUI/Theme/ZRTrendColor.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"
#include "ZRStdUI/Theme/ZRUiResUrlTranslator.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// A grid's worth of texts many times over; past it the texts are laid out afresh.
constexpr qsizetype kLaidOutTextLimit = 2048;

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
{
    refresh();
}

ZRQuoteTickRowPainter::~ZRQuoteTickRowPainter() = default;

bool ZRQuoteTickRowPainter::refresh()
{
    bool changed = false;
    const QFont font = tickRowFont();
    if (font != m_font || m_lineHeight <= 0) {
        m_font = font;
        const QFontMetricsF metrics(m_font);
        m_lineHeight = metrics.ascent() + metrics.descent();
        m_timeWidth =
            std::max(kTimeWidth, QFontMetrics(m_font).horizontalAdvance(QStringLiteral("00:00:00")) + 4);
        m_texts.clear();
        changed = true;
    }
    const QColor timeColor = zrColorOf(QStringLiteral("ct-text-h2"));
    if (timeColor != m_timeColor) {
        m_timeColor = timeColor;
        changed = true;
    }
    for (size_t i = 0; i < m_trendColors.size(); ++i) {
        const QColor color = zrColorOf(QLatin1String(ZRTrendColor::colorTokenOf(EnZRTrend(i))));
        if (color != m_trendColors[i]) {
            m_trendColors[i] = color;
            changed = true;
        }
    }
    return refreshArrows() || changed;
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

ZRQuoteTickRowPainter::LaidOutText ZRQuoteTickRowPainter::laidOut(const QString &text)
{
    auto found = m_texts.constFind(text);
    if (found != m_texts.constEnd())
        return *found;
    if (m_texts.size() >= kLaidOutTextLimit)
        m_texts.clear();
    LaidOutText laid;
    laid.text.setTextFormat(Qt::PlainText);
    laid.text.setText(text);
    const QFontMetricsF metrics(m_font);
    laid.advance = metrics.horizontalAdvance(text);
    laid.width = metrics.size(Qt::TextSingleLine, text).width();
    return *m_texts.insert(text, laid);
}

void ZRQuoteTickRowPainter::paint(QPainter &painter, const QRect &rect, const ZRQuoteTickRow &row)
{
    painter.setFont(m_font);
    const size_t side = sideIndex(row.side);
    const LaidOutText time = laidOut(row.timeText);
    const LaidOutText price = laidOut(row.priceText);
    const LaidOutText volume = laidOut(row.volumeText);
    const TickRowCells cells = tickRowCells(
        rect.width(), {m_timeWidth, int(std::ceil(price.width)), int(std::ceil(volume.width)), kArrowGap, kArrowSize});
    int x = rect.left();
    const auto nextBox = [&](size_t cell) {
        const QRect box(x, rect.top(), cells[cell], rect.height());
        x += cells[cell];
        return box;
    };
    // The time keeps its whole width where the cells after it are pushed over it.
    drawText(painter, nextBox(kTimeCell).adjusted(0, 0, m_timeWidth - cells[kTimeCell], 0), time, m_timeColor, false);
    drawText(painter, nextBox(kPriceCell), price, m_trendColors[sideIndex(row.trend)], false);
    drawText(painter, nextBox(kVolumeCell), volume, m_trendColors[side], true);
    nextBox(kGapCell);
    if (const ZRSvgIconRenderer *arrow = m_arrows[side].get())
        arrow->render(&painter, QRectF(x, rect.top() + (rect.height() - kArrowSize) / 2, kArrowSize, kArrowSize),
                      FWidgetState::Normal);
}

void ZRQuoteTickRowPainter::drawText(QPainter &painter, const QRect &box, const LaidOutText &text, const QColor &color,
                                     bool right) const
{
    if (text.text.text().isEmpty() || box.width() <= 0)
        return;
    // As a label draws: placed by the advance, cut off at the box where the text's extent leaves it.
    const QPointF topLeft(right ? box.left() + box.width() - text.advance : box.left(),
                          box.top() + (box.height() - m_lineHeight) / 2);
    const bool fits = topLeft.x() >= box.left() && topLeft.x() + text.width <= box.left() + box.width();
    if (!fits) {
        painter.save();
        painter.setClipRect(box, Qt::IntersectClip);
    }
    painter.setPen(color);
    painter.drawStaticText(topLeft, text.text);
    if (!fits)
        painter.restore();
}
