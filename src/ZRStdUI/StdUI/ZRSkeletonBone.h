#pragma once

#include "ZRStdUI/Theme/ZRTokenColor.h"
#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QWidget>

// One rounded block of a skeleton screen, in the card colour, shown while
// the content it stands for loads.
class ZRSTDUI_EXPORT ZRSkeletonBone : public QWidget
{
    Q_OBJECT
public:
    explicit ZRSkeletonBone(QWidget *parent = nullptr);
    ~ZRSkeletonBone() override;

    // Negative sides are 0; the widget takes the size.
    void setBoneSize(const QSize &size);
    void setBoneSize(int width, int height);
    QSize boneSize() const;
    // Negative values are 0; drawn at most half the shorter side.
    void setBoneRadius(int radius);
    int boneRadius() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QColor boneColor() const;

    mutable ZRTokenColor m_color{QStringLiteral("ct-block-card")};
    int m_boneWidth = 0;
    int m_boneHeight = 0;
    int m_boneRadius = 2;
};
