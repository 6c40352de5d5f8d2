#pragma once

#include "ZRStdUI/Theme/ZRTokenColor.h"
#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QWidget>

// A thin horizontal or vertical line in a theme colour. The thickness may be
// fractional and lives in the dynamic property "zrLineThickness" (so a style
// sheet can set it; 1 when unset); padding adds room on both sides.
class ZRSTDUI_EXPORT ZRSeparator : public QWidget
{
    Q_OBJECT
public:
    enum Orientation {
        kHorizontal = 0,
        kVertical = 1,
    };

    ZRSeparator(Orientation orientation, const QString &colorToken, QWidget *parent = nullptr);
    ~ZRSeparator() override;

    // Empty tokens are refused.
    void setColorToken(const QString &token);
    QString colorToken() const;
    // Only finite values above 0.
    void setLineThickness(double thickness);
    double lineThickness() const;
    // Negative values are 0.
    void setLinePadding(int padding);
    int linePadding() const;

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void applyThickness();

    Orientation m_orientation;
    QString m_colorToken;
    ZRTokenColor m_lineColor;
    int m_linePadding = 0;
};
