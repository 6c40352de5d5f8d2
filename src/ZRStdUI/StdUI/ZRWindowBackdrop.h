#pragma once

#include "ZRStdUI/Theme/ZRTokenColor.h"
#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QImage>
#include <QWidget>

#include <future>

// The painted background layer of the main window: the page colour under a
// soft radial light (a glow at the top centre in the dark skin, a sheen in
// the light one). The layer is painted once per size, pixel ratio and skin,
// in device pixels, so that others can sample it; only its top band, where
// the light lies, is kept as an image, the rest is one flat colour. When
// shown, the layer is painted ahead on a free thread of the global pool while
// the rest of the window is shown; a paint or a sample waits for it.
// Transparent for the mouse.
class ZRSTDUI_EXPORT ZRWindowBackdrop : public QWidget
{
    Q_OBJECT
public:
    explicit ZRWindowBackdrop(QWidget *parent = nullptr);
    ~ZRWindowBackdrop() override;

    // "ct-block-page" in the dark skin, "ct-block-frame" otherwise.
    static QString baseColorToken();
    // The backdrop under rect (widget coordinates); null outside the widget.
    QImage captureBackdrop(const QRect &rect) const;
    // Invalid outside the widget or on an empty one.
    QColor colorAt(const QPoint &point) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // What a layer is painted from.
    struct LayerKey
    {
        QSize size;
        qreal ratio = 1;
        QRgb base = 0;
        bool dark = false;
        bool operator==(const LayerKey &) const = default;
        // The layer's size in device pixels.
        QSize target() const;
    };
    struct Layer
    {
        QImage band;
        QRgb below = 0;
        QSize size;
    };

    // The widget in device pixels.
    QSize targetSize() const;
    LayerKey currentKey() const;
    // Any thread; null band on an empty or failed image.
    static Layer paintLayer(const LayerKey &key);
    // False on an empty widget.
    bool ensureLayer() const;
    void paintLayerAhead();
    void invalidateCache();

    mutable ZRTokenColor m_baseColor;
    mutable QImage m_band;
    mutable QRgb m_below = 0;
    mutable QSize m_layerSize; // the whole layer's, in device pixels
    // The layer being painted ahead for m_aheadKey; the task owns all it uses.
    mutable std::future<Layer> m_ahead;
    LayerKey m_aheadKey;
};

// A window's restored geometry: 80 % of the available area, at least the
// minimum size, at most the area, centred. Null for an invalid area.
ZRSTDUI_EXPORT QRect zrNormalWindowRect(const QRect &available, const QSize &minimumSize);
// The 80 % rectangle for a window that would be restored to (almost) the
// whole available area; otherwise the current rectangle.
ZRSTDUI_EXPORT QRect zrRestoreTargetRect(const QRect &current, const QRect &available, const QSize &minimumSize);
