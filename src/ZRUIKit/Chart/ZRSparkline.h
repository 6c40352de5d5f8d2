#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QWidget>

// The intraday course of one security in a watch-list row or tile: a dashed
// baseline for the reference (the previous close) across the middle, the
// line in the trend's colour fading towards its left end, and a soft fill
// down to the line's lowest point. Holds only its inputs; the geometry is
// worked out in every paint. Repaints on skin and trend-colour switches.
class ZRUIKIT_EXPORT ZRSparkline : public QWidget
{
    Q_OBJECT
public:
    enum Trend {
        kUp = 0,
        kDown = 1,
        kFlat = 2,
    };
    Q_ENUM(Trend)

    enum Size {
        kList = 0,
        kGrid = 1,
    };
    Q_ENUM(Size)

    // What one paint draws, in widget coordinates.
    struct Geometry
    {
        QRectF plot;
        double baselineY = 0.0;
        QList<QPointF> points;
        QPainterPath fill; // one closed quad per segment above the lowest point
        double top = 0.0;
        double bottom = 0.0;
        double scale = 0.0;
        bool hasLine = false;
    };

    explicit ZRSparkline(QWidget *parent = nullptr);
    ~ZRSparkline() override;

    void setSeries(const QList<double> &values, double reference, Trend trend);
    void clear();
    void setSize(Size size);
    Size size() const { return m_size; }
    const QList<double> &values() const { return m_values; }
    double reference() const { return m_reference; }
    Trend trend() const { return m_trend; }

    static int heightPx(Size size) { return size == kGrid ? 32 : 44; }
    // Non-finite values are skipped; fewer than two finite ones draw no line.
    static Geometry geometryFor(const QList<double> &values, double reference, const QSize &widgetSize);
    // The alpha fraction at the faded left end of the line.
    static double fadeAlpha(Trend trend, int scheme);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<double> m_values;
    double m_reference = 0.0;
    Trend m_trend = kFlat;
    Size m_size = kList;
};
