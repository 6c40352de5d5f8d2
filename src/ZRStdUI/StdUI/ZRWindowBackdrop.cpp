/*
 * Keeps the window's background as an image band that holds the radial light, plus one colour for
 * everything below it. Painting, captureBackdrop and colorAt all go through ensureLayer, which
 * reuses the band, takes the result painted ahead, or paints the layer on the spot.
 * paintLayerAhead starts that work on a pool thread when the widget is shown, and a LayerKey tells
 * whether its result still fits. A resize or skin change drops the band, so the next use builds it
 * again.
 */
#include "ZRStdUI/StdUI/ZRWindowBackdrop.h"

#include "ZRStdUI/StdUI/ZRFreePoolThread.h"
#include "ZRStdUI/Theme/ZRThemeManager.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace {

// The gradient is a unit circle that the transform stretches to an ellipse centred on w / 2 and
// slightly above the top edge. Its height follows the width alone: at k = 1 (w about 1585) it ends
// at 275.8 - 94.2, about 182 pixels down.
QBrush darkLight(qreal w)
{
    QRadialGradient gradient(0, 0, 1);
    gradient.setInterpolationMode(QGradient::ComponentInterpolation);
    gradient.setColorAt(0, QColor::fromRgbF(1, 1, 1, 0.32f));
    gradient.setColorAt(1, QColor::fromRgbF(1, 1, 1, 0));
    const qreal k = (w / 2) / 792.4362586649171;
    QBrush brush(gradient);
    brush.setTransform(QTransform(w / 2, 0, 0, k * 275.83335215154875, w / 2, k * -94.16665971539506));
    return brush;
}

// Here the ellipse scales with both sides and is tilted. Its lowest point lies at about 0.063 h +
// 0.159 h, so the band takes roughly the top 22 % of the height. Both stops are opaque, so the
// colour below the band is the grey, while in darkLight it is the base colour.
QBrush lightSheen(qreal w, qreal h)
{
    QRadialGradient gradient(0, 0, 1);
    gradient.setInterpolationMode(QGradient::ComponentInterpolation);
    gradient.setColorAt(0, QColor::fromRgbF(1, 1, 1, 1));
    const float grey = 0.9176470637321472f;
    gradient.setColorAt(1, QColor::fromRgbF(grey, grey, grey, 1));
    QBrush brush(gradient);
    brush.setTransform(QTransform(w * -0.0028713055555555558, h * -0.15849555555555553, w * 0.3200340277777778,
                                  h * -0.008958111111111111, w * 0.48146597222222226, h * 0.06295844444444444));
    return brush;
}

// The lowest point of the brush's ellipse (its unit circle mapped): below it
// the gradient pads with its last colour, the same in every pixel.
qreal ellipseBottom(const QTransform &t)
{
    // A mapped circle point has y = dy + m12 cos a + m22 sin a, whose maximum is dy plus the
    // length of (m12, m22).
    return t.dy() + std::hypot(t.m12(), t.m22());
}

} // namespace

ZRWindowBackdrop::ZRWindowBackdrop(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_baseColor.setToken(baseColorToken());
}

ZRWindowBackdrop::~ZRWindowBackdrop() = default;

QString ZRWindowBackdrop::baseColorToken()
{
    return ZRThemeManager::instance().currentTheme() == kZRThemeBlack ? QStringLiteral("ct-block-page")
                                                                       : QStringLiteral("ct-block-frame");
}

QSize ZRWindowBackdrop::LayerKey::target() const
{
    return QSize(qRound(size.width() * ratio), qRound(size.height() * ratio));
}

QSize ZRWindowBackdrop::targetSize() const
{
    return LayerKey{size(), devicePixelRatioF()}.target();
}

ZRWindowBackdrop::LayerKey ZRWindowBackdrop::currentKey() const
{
    return {size(), devicePixelRatioF(), m_baseColor.value().rgba(),
            ZRThemeManager::instance().currentTheme() == kZRThemeBlack};
}

ZRWindowBackdrop::Layer ZRWindowBackdrop::paintLayer(const LayerKey &key)
{
    Layer layer;
    layer.size = key.target();
    const qreal ratio = key.ratio;
    const qreal w = key.size.width();
    const qreal h = key.size.height();
    // Runs on a pool thread as well as the GUI thread, so it must read nothing but the key.
    const QBrush light = key.dark ? darkLight(w) : lightSheen(w, h);
    // One row past the ellipse shows the flat colour of the rest.
    const int rows = std::min(layer.size.height(), int(std::ceil(ellipseBottom(light.transform()) * ratio)) + 1);
    // At least one row is needed, as the last one supplies the colour below. An empty width gives
    // a null image, which callers see as a failed layer.
    QImage band(layer.size.width(), std::max(rows, 1), QImage::Format_RGB32);
    if (band.isNull())
        return layer;
    // With the ratio set, the painter works in the widget's logical coordinates, the ones the
    // brushes are built in.
    band.setDevicePixelRatio(ratio);
    QPainter painter(&band);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(0, 0, w, band.height() / ratio);
    painter.fillRect(area, QColor::fromRgba(key.base));
    painter.fillRect(area, light);
    painter.end();
    layer.below = band.pixel(0, band.height() - 1);
    layer.band = std::move(band);
    return layer;
}

bool ZRWindowBackdrop::ensureLayer() const
{
    const QSize target = targetSize();
    if (target.isEmpty())
        return false;
    // Only the size is compared, so a colour change has to clear m_band first, as changeEvent
    // does.
    if (!m_band.isNull() && m_layerSize == target)
        return true;
    const LayerKey key = currentKey();
    Layer layer;
    // get() blocks until the pool thread is done. A result for another size, ratio, colour or skin
    // is dropped and the layer painted here.
    if (m_ahead.valid() && m_aheadKey == key)
        layer = m_ahead.get();
    else
        layer = paintLayer(key);
    m_ahead = std::future<Layer>();
    if (layer.band.isNull())
        return false;
    m_band = std::move(layer.band);
    m_below = layer.below;
    m_layerSize = layer.size;
    return true;
}

void ZRWindowBackdrop::paintLayerAhead()
{
    const LayerKey key = currentKey();
    const QSize target = key.target();
    // Nothing to start when the band already fits, the widget is empty, or the same layer is under
    // way.
    if ((!m_band.isNull() && m_layerSize == target) || target.isEmpty() || (m_ahead.valid() && m_aheadKey == key))
        return;
    // The key is captured by value and paintLayer is static, so the task never touches the widget.
    // If no task could be started, ensureLayer paints the layer when it is needed.
    std::future<Layer> layer = zrRunOnFreePoolThread([key] { return paintLayer(key); });
    if (!layer.valid())
        return;
    m_ahead = std::move(layer);
    m_aheadKey = key;
}

QImage ZRWindowBackdrop::captureBackdrop(const QRect &rect) const
{
    const QRect area = rect.intersected(this->rect());
    if (area.isEmpty() || !ensureLayer())
        return QImage();
    const qreal r = m_band.devicePixelRatio();
    const QRect pixels(qRound(area.x() * r), qRound(area.y() * r), qRound(area.width() * r), qRound(area.height() * r));
    QImage part(pixels.size(), QImage::Format_RGB32);
    // Rows that lie below the band have no image to copy and keep this flat colour.
    part.fill(m_below);
    const QRect fromBand = pixels.intersected(m_band.rect());
    if (!fromBand.isEmpty()) {
        QPainter painter(&part);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(fromBand.topLeft() - pixels.topLeft(), m_band, fromBand);
    }
    part.setDevicePixelRatio(r);
    return part;
}

QColor ZRWindowBackdrop::colorAt(const QPoint &point) const
{
    if (!rect().contains(point) || !ensureLayer())
        return QColor();
    const qreal r = m_band.devicePixelRatio();
    // At a ratio below 1, rounding can land one past the end: a width of 2 at 0.5 is one pixel,
    // and x = 1 rounds to 1, which is clamped to 0.
    const int x = std::clamp(int(std::lround(point.x() * r)), 0, m_layerSize.width() - 1);
    const int y = std::clamp(int(std::lround(point.y() * r)), 0, m_layerSize.height() - 1);
    return QColor(y < m_band.height() ? m_band.pixel(x, y) : m_below);
}

void ZRWindowBackdrop::paintEvent(QPaintEvent *event)
{
    if (!ensureLayer())
        return;
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), m_band);
    const qreal bandHeight = m_band.height() / m_band.devicePixelRatio();
    // The band's height is converted back to logical units, and only the exposed part of the flat
    // area is filled.
    const QRectF below = QRectF(0, bandHeight, width(), height() - bandHeight).intersected(QRectF(event->rect()));
    if (!below.isEmpty())
        painter.fillRect(below, QColor(m_below));
}

void ZRWindowBackdrop::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The window's other widgets are shown and laid out before the first
    // paint: the layer is painted meanwhile.
    paintLayerAhead();
}

void ZRWindowBackdrop::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    invalidateCache();
}

void ZRWindowBackdrop::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::StyleChange && !ZRThemeManager::inSkinClearPass()) {
        // The base token depends on the skin, so it is set again before the next layer key is
        // built.
        m_baseColor.setToken(baseColorToken());
        invalidateCache();
        update();
    }
    QWidget::changeEvent(event);
}

void ZRWindowBackdrop::invalidateCache()
{
    // A layer being painted ahead is left running; ensureLayer compares its key before using it.
    m_band = QImage();
}

QRect zrNormalWindowRect(const QRect &available, const QSize &minimumSize)
{
    if (!available.isValid())
        return QRect();
    // An available 1920 x 1040 gives 1536 x 832 at offset (192, 104). A minimum width of 1600
    // would raise the width to 1600, but a minimum larger than the area is cut to the area.
    const int w = std::min(std::max(available.width() * 80 / 100, minimumSize.width()), available.width());
    const int h = std::min(std::max(available.height() * 80 / 100, minimumSize.height()), available.height());
    return QRect(available.x() + (available.width() - w) / 2, available.y() + (available.height() - h) / 2, w, h);
}

QRect zrRestoreTargetRect(const QRect &current, const QRect &available, const QSize &minimumSize)
{
    // One pixel of slack per side length: 1919 x 1039 in 1920 x 1040 still counts as the whole
    // area.
    if (available.isValid() && current.width() >= available.width() - 1
        && current.height() >= available.height() - 1)
        return zrNormalWindowRect(available, minimumSize);
    return current;
}
