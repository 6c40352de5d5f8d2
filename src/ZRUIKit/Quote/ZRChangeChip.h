#pragma once

#include "ZRStdUI/Theme/ZRTrendColor.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QString>
#include <QWidget>

// A short change text (a change percentage) on a translucent chip in its
// trend's colour, the text's ink centred both ways and elided at the right.
// An empty text paints nothing. Repaints on skin and trend-scheme changes.
class ZRUIKIT_EXPORT ZRChangeChip : public QWidget
{
    Q_OBJECT
public:
    explicit ZRChangeChip(QWidget *parent = nullptr);
    ~ZRChangeChip() override;

    // A trend of 3 or more counts as flat; equal text and trend change nothing.
    void setChange(const QString &text, EnZRTrend trend);
    const QString &text() const { return m_text; }
    EnZRTrend trend() const { return m_trend; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    EnZRTrend m_trend = kZRTrendFlat;
};
