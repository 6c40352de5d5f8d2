#pragma once

#include "ZRUIKit/TickPanel/ZRQuoteTickRows.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QWidget>

#include <memory>

class ZRQuoteTickRowPainter;

// One trade of the tick grid, 18 pixels high: time, price in the colour of
// its trend, volume and arrow in the colour of the side. The row paints its
// cells itself with the painter its grid shares: a push shifts every row, so
// taking a row is a few text comparisons and a repaint.
class ZRUIKIT_EXPORT ZRQuoteTickRowWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 18;

    // Without a painter the row has one of its own.
    explicit ZRQuoteTickRowWidget(QWidget *parent = nullptr, std::shared_ptr<ZRQuoteTickRowPainter> painter = {});
    ~ZRQuoteTickRowWidget() override;

    // Repaints only when the row differs from the one shown.
    void setRow(const ZRQuoteTickRow &row);
    // Colours again from the current theme and trend scheme.
    void applyColors();

    QString timeText() const { return m_row.timeText; }
    QString priceText() const { return m_row.priceText; }
    QString volumeText() const { return m_row.volumeText; }
    QString iconName() const;
    uint8_t side() const { return m_row.side; }
    uint8_t trend() const { return m_row.trend; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    std::shared_ptr<ZRQuoteTickRowPainter> m_painter;
    ZRQuoteTickRow m_row;
};
