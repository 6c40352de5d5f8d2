#pragma once

#include "ZRUIKit/TickPanel/ZRQuoteTickRows.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QWidget>

#include <array>

class ZRLabel;
class ZRSvgWidget;

// One trade of the tick grid, 18 pixels high: time, price in the colour of
// its trend, volume and arrow in the colour of the side.
class ZRUIKIT_EXPORT ZRQuoteTickRowWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 18;

    explicit ZRQuoteTickRowWidget(QWidget *parent = nullptr);
    ~ZRQuoteTickRowWidget() override;

    // Sets only the texts and colours that differ.
    void setRow(const ZRQuoteTickRow &row);
    // Colours again from the current theme and trend scheme.
    void applyColors();

    QString timeText() const;
    QString priceText() const;
    QString volumeText() const;
    QString iconName() const;
    uint8_t side() const { return m_side; }
    uint8_t trend() const { return m_trend; }

private:
    void applyTrendColor();
    void applySideColor();
    // The arrow of a side; a side out of range shows the flat one.
    static size_t sideIndex(uint8_t side);

    ZRLabel *m_time = nullptr;
    ZRLabel *m_price = nullptr;
    ZRLabel *m_volume = nullptr;
    // One arrow per side, loaded once: a push shifts every row, and
    // reloading an icon per row and push costs more than the rest.
    QWidget *m_iconBox = nullptr;
    std::array<ZRSvgWidget *, 3> m_icons{};
    uint8_t m_side = 2;
    uint8_t m_trend = 2;
};
