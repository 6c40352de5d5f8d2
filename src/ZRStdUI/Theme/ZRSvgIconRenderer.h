#pragma once

#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QPixmap>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>

class QIcon;
class QPainter;
class QRectF;
class QSvgRenderer;

// The four states an icon is drawn in.
enum class FWidgetState : uint8_t {
    Normal = 0,
    Hover = 1,
    Active = 2,
    Disabled = 3,
};

// The icon colour token that setColorStyle installs.
enum class FIconColorStyle : uint8_t {
    H1 = 0,
    H2 = 1,
    H3 = 2,
    Link = 3,
    Highlight = 4,
    Anti = 5,
    Warn = 6,
};

// The size class of an icon, by the size it is drawn at: up to 8, 9 to 12,
// 13 to 16, above 16 pixels.
enum class FSvgIconSize : uint8_t {
    Size8 = 0,
    Size12 = 1,
    Size16 = 2,
    SizeLarge = 3,
};

// One SVG icon as four images, one per widget state, recoloured from the
// skin's icon colour token (fills and strokes; gradients, masks and other
// definitions are left alone; "currentColor" takes the backdrop colour).
// Drawn through a per-state raster cache at pixel-aligned positions, as a
// vector otherwise. Renderers that show pictures keep their colours and load
// one file per state. GUI thread only; owns its images, so not copyable.
class ZRSTDUI_EXPORT ZRSvgIconRenderer
{
public:
    explicit ZRSvgIconRenderer(bool preserveColors = false);
    ~ZRSvgIconRenderer();
    ZRSvgIconRenderer(const ZRSvgIconRenderer &) = delete;
    ZRSvgIconRenderer &operator=(const ZRSvgIconRenderer &) = delete;

    // Loads one file and composes the four recoloured states.
    void add(const QString &path, FSvgIconSize size);
    // One file per state (normal, hover, active, disabled), as they are.
    void add(const QString &normal, const QString &hover, const QString &active, const QString &disabled,
             FSvgIconSize size);

    void setColorToken(const QString &token);
    const QString &colorToken() const;
    void setColorStyle(FIconColorStyle style);
    // Empty means "ct-block-qmainwindow".
    void setBackdropColorToken(const QString &token);
    const QString &backdropColorToken() const;
    void setMirrored(bool mirrored);
    bool isMirrored() const;
    bool isValid() const;
    // Loads again with the current tokens and skin (owners call it on a style change).
    void refreshRenderer();

    void render(QPainter *painter, const QRectF &rect, FWidgetState state) const;
    // Stretched over the whole pixmap, ratio 1; null for an empty size or no image.
    QPixmap toPixmap(const QSize &size, FWidgetState state) const;
    QIcon toIcon(const QSize &size) const;

private:
    friend struct ZRSvgIconRendererPeer; // tests look at the raster cache

    struct RasterEntry
    {
        QPixmap pixmap;
        QSizeF size;
        double ratio = 0;
    };

    QColor backdropColor() const;
    const QPixmap *cachedRaster(int state, const QRectF &rect, double ratio) const;
    void clearRasterCache();
    void paintTo(QPainter *painter, const QRectF &rect, int state) const;
    void loadRecoloured(const QString &path);
    void installState(int state, std::shared_ptr<QSvgRenderer> image);

    bool m_preserveColors;
    QString m_colorToken;
    QString m_backdropColorToken;
    FSvgIconSize m_size = FSvgIconSize::Size16;
    int m_validCount = 0;
    bool m_mirrored = false;
    QStringList m_paths;
    // Recoloured images are shared by every icon of the same file and colours.
    std::array<std::shared_ptr<QSvgRenderer>, 4> m_images;
    std::array<double, 4> m_stateOpacity{1.0, 1.0, 1.0, 1.0};
    mutable std::array<RasterEntry, 4> m_raster;
};
