/*
 * A QPainter opened on TextRecorder draws through the device's own Engine, which remembers the
 * current transform, turns each text item into a RecordedText and drops pixmaps, polygons and
 * paths. Entries stay in painting order and pile up over successive paints, as nothing here clears
 * them.
 */
#pragma once

// A paint device that keeps the texts drawn on it, each with its box in the
// device's coordinates, so a test reads what a picture says and where.
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QTextItem>
#include <QTransform>

namespace zrtest {

struct RecordedText
{
    QString text;
    QRectF box; // advance wide, ascent + descent high, on the baseline
};

class TextRecorder : public QPaintDevice
{
public:
    explicit TextRecorder(const QSize &size)
        : m_size(size)
    {
    }

    QPaintEngine *paintEngine() const override { return &m_engine; }
    const QList<RecordedText> &texts() const { return m_engine.texts; }
    // The first text that starts with prefix; an empty one when none does.
    RecordedText find(const QString &prefix) const
    {
        // The earliest drawn match wins: with "Buy limit" painted before "Buy", find("Buy")
        // returns "Buy limit". An empty prefix matches the first entry.
        for (const RecordedText &t : m_engine.texts) {
            if (t.text.startsWith(prefix))
                return t;
        }
        return {};
    }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            // 25.4 mm per inch over 96 dots, in whole numbers, to agree with the dpi below: 480
            // pixels give 127 mm.
            return m_size.width() * 254 / 960;
        case PdmHeightMM:
            return m_size.height() * 254 / 960;
        case PdmNumColors:
            return 0x7fffffff;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // Qt expects the ratio times this fixed-point scale; the ratio is 1, so the scale
            // itself is the answer.
            return int(devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        Engine()
            : QPaintEngine(QPaintEngine::AllFeatures)
        {
        }
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &state) override
        {
            if (state.state() & QPaintEngine::DirtyTransform)
                m_transform = state.transform();
        }
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath &) override {}
        void drawTextItem(const QPointF &p, const QTextItem &item) override
        {
            // p is the baseline's left end in painter coordinates. After translate(10, 20), text
            // at (5, 12) with ascent 9 and descent 3 maps to (15, 32) and gets a box with top 23
            // and height 12.
            const QPointF at = m_transform.map(p);
            texts.append({item.text(), QRectF(at.x(), at.y() - item.ascent(), item.width(),
                                              item.ascent() + item.descent())});
        }
        Type type() const override { return QPaintEngine::User; }

        QList<RecordedText> texts;

    private:
        QTransform m_transform;
    };

    QSize m_size;
    // Mutable because paintEngine() is const yet must return a pointer QPainter can draw through.
    mutable Engine m_engine;
};

} // namespace zrtest
