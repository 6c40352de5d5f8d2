#pragma once

#include "ZRQuote/WatchList/Cells/ZRWatchListRowSnapshot.h"
#include "ZRQuote/ZRQuoteGlobal.h"
#include "ZRStdUI/Theme/ZRTokenColor.h"
#include "ZRStdUI/Theme/ZRTrendColor.h"

#include <QFont>
#include <QList>
#include <QRect>

class QPainter;
class QWidget;

// One text line a cell paints itself instead of holding a label for it: its
// text, colour token and place in the cell. prepare() measures it for that
// font once; paint() draws it as a plain (or right-eliding) label of that
// rect would.
struct ZRQUOTE_EXPORT ZRWatchListCellLine
{
    QString text;
    QRect rect;
    bool shown = false;

    QString colorKey() const { return color.token(); }
    void setColorKey(const QString &key);
    // The text's advance in that font, measured once per text and font.
    qreal advance(const QFont &font);
    // Elides or finds the baseline again only when the text, the rect or the
    // font changed since the last call.
    void prepare(const QFont &font, bool elide);
    void paint(QPainter &painter, const QFont &font, Qt::Alignment alignment);

private:
    ZRTokenColor color;
    // What prepare() measured, and for what.
    QString m_shownText;
    int m_baseline = -1; // -1: the rect's own vertical centring
    int m_advance = 0;
    bool m_elide = false;
    QString m_preparedText;
    QSize m_preparedSize;
    QFont m_preparedFont;
    bool m_prepared = false;
    QString m_measuredText;
    QFont m_measuredFont;
    qreal m_measured = -1;
};

// What the three row cells share: the row they look at (an empty one outside
// the list), the trend, and the row height that shows second lines.
namespace zrwatchlistcell {

// The row, or an empty one (flat, no texts) when index is outside rows.
const ZRWatchListRowSnapshot &rowAt(const QList<ZRWatchListRowSnapshot> *rows, int index);
EnZRTrend trendOf(int trend);
// Taller than a compact row: second lines are shown.
bool isTall(const QWidget *cell);
// Cells show data, never take input.
void makePassive(QWidget *widget);

} // namespace zrwatchlistcell
