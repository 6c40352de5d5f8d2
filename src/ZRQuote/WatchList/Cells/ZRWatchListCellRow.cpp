/*
 * Draws a cell's text line without a label widget and gives the row cells a few shared helpers.
 * The caller sets text and rect, calls prepare with the font and then paint. After a change of
 * text, size or font prepare must run again, since paint uses the text and baseline stored by it.
 */
#include "ZRQuote/WatchList/Cells/ZRWatchListCellRow.h"

#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRUIKit/Quote/ZRWatchListRow.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QWidget>


void ZRWatchListCellLine::setColorKey(const QString &key)
{
    if (key != color.token())
        color.setToken(key);
}

qreal ZRWatchListCellLine::advance(const QFont &font)
{
    // A negative value means nothing is measured yet; 0 is a valid result, for an empty text.
    if (m_measured < 0 || text != m_measuredText || font != m_measuredFont) {
        m_measuredText = text;
        m_measuredFont = font;
        m_measured = QFontMetricsF(font).horizontalAdvance(text);
    }
    return m_measured;
}

void ZRWatchListCellLine::prepare(const QFont &font, bool elide)
{
    // Compares the size of rect, not its position: the baseline is stored relative to the top, so
    // a moved line needs no new measuring.
    if (m_prepared && elide == m_elide && text == m_preparedText && rect.size() == m_preparedSize
        && font == m_preparedFont)
        return;
    m_prepared = true;
    m_elide = elide;
    m_preparedText = text;
    m_preparedSize = rect.size();
    m_preparedFont = font;
    m_baseline = -1;
    const QFontMetrics metrics(font);
    if (elide) {
        // A text that fits is its own elided text.
        m_shownText = advance(font) <= rect.width() ? text : metrics.elidedText(text, Qt::ElideRight, rect.width());
        return;
    }
    m_shownText = text;
    // As a label does: one line whose ink would leave a rect shorter than
    // its font moves just enough to stay inside.
    if (text.isEmpty() || text.contains(QLatin1Char('\n')))
        return;
    const std::optional<int> baseline = ZRLabel::inkKeepingBaseline(metrics, metrics.tightBoundingRect(text),
                                                                     rect.height(), QRect(QPoint(), rect.size()));
    if (!baseline)
        return;
    m_baseline = *baseline;
    m_advance = metrics.horizontalAdvance(text);
}

void ZRWatchListCellLine::paint(QPainter &painter, const QFont &font, Qt::Alignment alignment)
{
    if (!shown || m_shownText.isEmpty())
        return;
    painter.setFont(font);
    painter.setPen(color.value());
    // An elided line is drawn from the left whatever alignment says.
    if (m_elide) {
        painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, m_shownText);
    } else if (m_baseline >= 0) {
        // With left 10, width 100 and advance 30, centred text starts at 10 + 35 = 45.
        // Right-aligned text starts at 109 + 1 - 30 = 80, as QRect::right() is the last pixel
        // inside.
        int x = rect.left();
        if (alignment & Qt::AlignHCenter)
            x = rect.left() + (rect.width() - m_advance) / 2;
        else if (alignment & Qt::AlignRight)
            x = rect.right() + 1 - m_advance;
        painter.drawText(x, rect.top() + m_baseline, m_shownText);
    } else {
        painter.drawText(rect, int(alignment) | Qt::TextForceLeftToRight, m_shownText);
    }
}

namespace zrwatchlistcell {

const ZRWatchListRowSnapshot &rowAt(const QList<ZRWatchListRowSnapshot> *rows, int index)
{
    // Static, so the returned reference stays valid. A reference into rows lasts only until that
    // list changes.
    static const ZRWatchListRowSnapshot empty;
    if (!rows || index < 0 || index >= rows->size())
        return empty;
    return rows->at(index);
}

// 1 is up and 2 is down; any other value, negative ones included, is flat.
EnZRTrend trendOf(int trend)
{
    return trend == 1 ? kZRTrendUp : (trend == 2 ? kZRTrendDown : kZRTrendFlat);
}

bool isTall(const QWidget *cell)
{
    return cell->height() > ZRWatchListRow::heightForMode(1);
}

// Mouse events pass through to the widget beneath, so the row can still be clicked there.
void makePassive(QWidget *widget)
{
    widget->setFocusPolicy(Qt::NoFocus);
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
}

} // namespace zrwatchlistcell
