#pragma once

#include "ZRUIKit/TickPanel/ZRQuoteTickRows.h"
#include "ZRUIKit/TickPanel/ZRQuoteTickWidestTexts.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QCache>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>

class QPainter;
class QRect;
class ZRSvgIconRenderer;

// How the rows of one tick grid paint: the time in the heading colour, the
// price in the colour of its trend, the volume and the arrow in the colour of
// the side, in the caption font's figures, on the panel's surface. The time,
// the price and the volume stand a fixed gap apart at every length; fitted to
// the grid's rows, prices and volumes stand right-aligned in columns as wide
// as their widest texts, so that their digits line up from row to row. A row
// too narrow for its columns leaves out the figures that do not fit whole.
// Shared by the rows of a grid, it keeps each row's picture: a push
// moves every row's content to the next row widget, which then shows a
// picture already drawn instead of laying out and drawing its texts again.
class ZRUIKIT_EXPORT ZRQuoteTickRowPainter
{
public:
    ZRQuoteTickRowPainter();
    ~ZRQuoteTickRowPainter();
    ZRQuoteTickRowPainter(const ZRQuoteTickRowPainter &) = delete;
    ZRQuoteTickRowPainter &operator=(const ZRQuoteTickRowPainter &) = delete;

    // Font, colours and arrows again from the current theme and trend
    // scheme, dropping the pictures when any of them changed; false when
    // all stayed as they were.
    bool refresh();
    // Covers every pixel of `rect`, on the panel's surface colour.
    void paint(QPainter &painter, const QRect &rect, const ZRQuoteTickRow &row);

    // The price and volume columns as wide as the widest texts of the rows,
    // dropping the pictures when they change; true when they did. Measures
    // only the rows that differ from those of the last fit. Without rows
    // each row's cells take their own widths.
    bool fitColumns(const ZRQuoteTickRowList &rows);
    // The width a row needs to show the fitted columns whole, their gaps
    // included; 0 without fitted rows.
    int columnsRowWidth() const;

    // The arrow file of a side; a side out of range has the flat one.
    static QString arrowName(uint8_t side);

private:
    struct PictureKey
    {
        ZRQuoteTickRow row;
        QSize size;
        qreal ratio = 1;

        bool operator==(const PictureKey &other) const = default;
        friend size_t qHash(const PictureKey &key, size_t seed = 0)
        {
            return qHashMulti(seed, key.row.timeText, key.row.priceText, key.row.volumeText, key.row.side,
                              key.row.trend, key.size.width(), key.size.height());
        }
    };

    void paintCells(QPainter &painter, const QRect &rect, const ZRQuoteTickRow &row);
    // A row's width with price and volume columns that wide.
    int rowWidth(int price, int volume) const;
    void drawCell(QPainter &painter, const QRect &box, const QString &text, const QColor &color,
                  Qt::Alignment alignment) const;
    void drawArrow(QPainter &painter, const QRect &rect, int x, uint8_t side) const;
    int textWidth(const QString &text);
    bool refreshArrows();

    QFont m_font;
    int m_timeWidth = 0;
    // The fitted columns; 0 before a fit.
    int m_priceColumn = 0;
    int m_volumeColumn = 0;
    ZRQuoteTickWidestTexts m_widest;
    QColor m_surface;
    QColor m_timeColor;
    std::array<QColor, 3> m_trendColors;
    // Per side: the file, colour token and colours each arrow was loaded with.
    std::array<QString, 3> m_arrowKeys;
    std::array<std::unique_ptr<ZRSvgIconRenderer>, 3> m_arrows;
    // The rows' pictures, the least recently shown let go first; cost in kilobytes.
    QCache<PictureKey, QPixmap> m_pictures;
    // Laid-out widths of the texts shown lately: prices and volumes repeat all day.
    QHash<QString, int> m_textWidths;
};
