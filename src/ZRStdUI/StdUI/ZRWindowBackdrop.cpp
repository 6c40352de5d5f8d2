#include "ZRStdUI/StdUI/ZRWindowBackdrop.h"

#include "ZRStdUI/Theme/ZRThemeManager.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace {

void paintDarkLight(QPainter &painter, qreal w, qreal h)
{
    QRadialGradient gradient(0, 0, 1);
    gradient.setInterpolationMode(QGradient::ComponentInterpolation);
    gradient.setColorAt(0, QColor::fromRgbF(1, 1, 1, 0.32f));
    gradient.setColorAt(1, QColor::fromRgbF(1, 1, 1, 0));
    const qreal k = (w / 2) / 792.4362586649171;
    QBrush brush(gradient);
    brush.setTransform(QTransform(w / 2, 0, 0, k * 275.83335215154875, w / 2, k * -94.16665971539506));
    painter.fillRect(QRectF(0, 0, w, h), brush);
}

void paintLightSheen(QPainter &painter, qreal w, qreal h)
{
    QRadialGradient gradient(0, 0, 1);
    gradient.setInterpolationMode(QGradient::ComponentInterpolation);
    gradient.setColorAt(0, QColor::fromRgbF(1, 1, 1, 1));
    const float grey = 0.9176470637321472f;
    gradient.setColorAt(1, QColor::fromRgbF(grey, grey, grey, 1));
    QBrush brush(gradient);
    brush.setTransform(QTransform(w * -0.0028713055555555558, h * -0.15849555555555553, w * 0.3200340277777778,
                                  h * -0.008958111111111111, w * 0.48146597222222226, h * 0.06295844444444444));
    painter.fillRect(QRectF(0, 0, w, h), brush);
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

const QImage &ZRWindowBackdrop::layer() const
{
    const qreal ratio = devicePixelRatioF();
    const QSize target(qRound(width() * ratio), qRound(height() * ratio));
    if (!m_layer.isNull() && m_layer.size() == target)
        return m_layer;
    m_layer = QImage(target, QImage::Format_RGB32);
    if (m_layer.isNull())
        return m_layer;
    m_layer.setDevicePixelRatio(ratio);
    QPainter painter(&m_layer);
    paintBackdrop(painter);
    return m_layer;
}

void ZRWindowBackdrop::paintBackdrop(QPainter &painter) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal w = width();
    const qreal h = height();
    painter.fillRect(QRectF(0, 0, w, h), m_baseColor.value());
    if (ZRThemeManager::instance().currentTheme() == kZRThemeBlack)
        paintDarkLight(painter, w, h);
    else
        paintLightSheen(painter, w, h);
}

QImage ZRWindowBackdrop::captureBackdrop(const QRect &rect) const
{
    const QRect area = rect.intersected(this->rect());
    if (area.isEmpty())
        return QImage();
    const QImage &image = layer();
    if (image.isNull())
        return QImage();
    const qreal r = image.devicePixelRatio();
    QImage part = image.copy(qRound(area.x() * r), qRound(area.y() * r), qRound(area.width() * r),
                             qRound(area.height() * r));
    part.setDevicePixelRatio(r);
    return part;
}

QColor ZRWindowBackdrop::colorAt(const QPoint &point) const
{
    if (!rect().contains(point))
        return QColor();
    const QImage &image = layer();
    if (image.isNull())
        return QColor();
    const qreal r = image.devicePixelRatio();
    const int x = std::clamp(int(std::lround(point.x() * r)), 0, image.width() - 1);
    const int y = std::clamp(int(std::lround(point.y() * r)), 0, image.height() - 1);
    return image.pixelColor(x, y);
}

void ZRWindowBackdrop::paintEvent(QPaintEvent *event)
{
    if (!m_painted) {
        m_painted = true;
        QPainter painter(this);
        painter.setClipRegion(event->region());
        paintBackdrop(painter);
        return;
    }
    const QImage &image = layer();
    if (image.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), image);
}

void ZRWindowBackdrop::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    invalidateCache();
}

void ZRWindowBackdrop::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::StyleChange && !ZRThemeManager::inSkinClearPass()) {
        m_baseColor.setToken(baseColorToken());
        invalidateCache();
        update();
    }
    QWidget::changeEvent(event);
}

void ZRWindowBackdrop::invalidateCache()
{
    m_layer = QImage();
}

QRect zrNormalWindowRect(const QRect &available, const QSize &minimumSize)
{
    if (!available.isValid())
        return QRect();
    const int w = std::min(std::max(available.width() * 80 / 100, minimumSize.width()), available.width());
    const int h = std::min(std::max(available.height() * 80 / 100, minimumSize.height()), available.height());
    return QRect(available.x() + (available.width() - w) / 2, available.y() + (available.height() - h) / 2, w, h);
}

QRect zrRestoreTargetRect(const QRect &current, const QRect &available, const QSize &minimumSize)
{
    if (available.isValid() && current.width() >= available.width() - 1
        && current.height() >= available.height() - 1)
        return zrNormalWindowRect(available, minimumSize);
    return current;
}
