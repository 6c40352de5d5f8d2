#pragma once

#include "ZRStdUI/Theme/ZRTokenColor.h"
#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QAbstractButton>

// The themed text push button: draws itself (rounded fill, a border for the
// outline preset, centred text) in the colours of one of nine style presets;
// hover and pressed looks are overlays blended over the fill. Compact, large
// and link sizes take their font from a font token.
class ZRSTDUI_EXPORT ZRButton : public QAbstractButton
{
    Q_OBJECT
public:
    enum ZRButtonStyle {
        kPrimary = 0,
        kPrimaryLight = 1,
        kSecondary = 2,
        kSecondaryLight = 3,
        kText = 4,
        kDanger = 5,
        kLink = 6,
        kNeutral = 7,
        kOutline = 8,
    };
    Q_ENUM(ZRButtonStyle)
    Q_PROPERTY(ZRButtonStyle zrStyle READ zrStyle WRITE setZrStyle)
    Q_PROPERTY(QString zrStyleName READ zrStyleName)

    explicit ZRButton(QWidget *parent = nullptr);
    ~ZRButton() override;

    void setZrStyle(ZRButtonStyle style);
    ZRButtonStyle zrStyle() const;
    QString zrStyleName() const;
    // Compact and large exclude each other.
    void setCompact(bool compact);
    bool isCompact() const;
    void setLarge(bool large);
    bool isLarge() const;
    // Negative values are 0.
    void setCornerRadius(int radius);
    int cornerRadius() const;

    QSize sizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void applyColors();
    void applyFont();

    ZRButtonStyle m_style = kPrimary;
    ZRTokenColor m_background;
    ZRTokenColor m_text;
    ZRTokenColor m_hoverBackground;
    ZRTokenColor m_pressedBackground;
    ZRTokenColor m_disabledBackground;
    ZRTokenColor m_disabledText;
    ZRTokenColor m_border;
    ZRTokenColor m_disabledBorder;
    int m_cornerRadius = 4;
    bool m_compact = false;
    bool m_large = false;
    bool m_hovered = false;
    bool m_pressed = false;
};

// An overlay over a base colour: a partly transparent overlay over an opaque
// base mixes to an opaque colour; otherwise the overlay itself.
ZRSTDUI_EXPORT QColor zrBlendOverlay(const QColor &base, const QColor &overlay);
