#pragma once

#include "ZRUIKit/TickPanel/ZRQuoteTickRows.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QStaticText>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>

class QPainter;
class QRect;
class ZRSvgIconRenderer;

// How the rows of one tick grid paint: the time in the heading colour, the
// price in the colour of its trend, the volume right-aligned and the arrow in
// the colour of the side, in the caption font's figures. Shared by the rows
// of a grid: a push moves every text to another row, and a text laid out
// once here is not laid out again by each row it passes through.
class ZRUIKIT_EXPORT ZRQuoteTickRowPainter
{
public:
    static constexpr int kTimeWidth = 48; // at least; wider where the font needs it
    static constexpr int kArrowSize = 8;
    static constexpr int kArrowGap = 3;

    ZRQuoteTickRowPainter();
    ~ZRQuoteTickRowPainter();
    ZRQuoteTickRowPainter(const ZRQuoteTickRowPainter &) = delete;
    ZRQuoteTickRowPainter &operator=(const ZRQuoteTickRowPainter &) = delete;

    // Font, colours and arrows again from the current theme and trend
    // scheme; false when all of them stayed as they were.
    bool refresh();
    void paint(QPainter &painter, const QRect &rect, const ZRQuoteTickRow &row);

    int timeWidth() const { return m_timeWidth; }
    // The arrow file of a side; a side out of range has the flat one.
    static QString arrowName(uint8_t side);

private:
    struct LaidOutText
    {
        QStaticText text;
        qreal advance = 0;
        qreal width = 0; // with what its last glyph overhangs
    };

    // A copy: looking up the next text may move the stored ones.
    LaidOutText laidOut(const QString &text);
    // Left-aligned at the box's left edge, or right-aligned at its right one;
    // vertically centred; clipped to the box only when it does not fit.
    void drawText(QPainter &painter, const QRect &box, const LaidOutText &text, const QColor &color, bool right) const;
    bool refreshArrows();

    QFont m_font;
    qreal m_lineHeight = 0;
    int m_timeWidth = kTimeWidth;
    QColor m_timeColor;
    std::array<QColor, 3> m_trendColors;
    // Per side: the file, colour token and colours each arrow was loaded with.
    std::array<QString, 3> m_arrowKeys;
    std::array<std::unique_ptr<ZRSvgIconRenderer>, 3> m_arrows;
    QHash<QString, LaidOutText> m_texts;
};
