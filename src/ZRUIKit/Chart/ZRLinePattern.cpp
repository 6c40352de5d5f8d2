/*
 * Draws dashed lines by repeating a small picture rendered from an SVG. A line picks its direction
 * and device scale, fetches the matching tile from a cache shared by the whole process, fills a
 * strip of device pixels with it and draws that strip at its logical place. A tile is rendered
 * again when the token's colour or the scale differs from what its cache entry holds.
 */
#include "ZRUIKit/Chart/ZRLinePattern.h"

#include "ZRUIKit/Chart/ZRChartMath.h"
#include "ZRStdUI/Theme/ZRSvgIconRenderer.h"
#include "ZRStdUI/Theme/ZRThemeManager.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"

#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

struct ZRLinePatternTile
{
    bool valid = false;
    QColor color;
    double scale = 0;
    QPixmap horizontal;
    QPixmap vertical;
};

// Keys are few (patterns x tokens), so the cache is never pruned.
QHash<QString, ZRLinePatternTile> &patternTileCache()
{
    static QHash<QString, ZRLinePatternTile> cache;
    return cache;
}

int roundHalfAway(double v)
{
    return int(std::round(v));
}

void renderPatternTile(ZRLinePatternTile &entry, const ZRLinePattern &pattern, const QString &token,
                       const QColor &color, double scale)
{
    // Cleared first, so that each early return below leaves null tiles and an invalid colour.
    entry = ZRLinePatternTile();
    entry.valid = true;
    if (!color.isValid() || !pattern.svgName || pattern.period <= 0)
        return;
    // At least one pixel each way: a period of 50 at scale 2 asks for 100 by 2, and a tiny scale
    // still gives 1 by 1.
    const QSize size(std::max(1, roundHalfAway(pattern.period * scale)), std::max(1, roundHalfAway(scale)));
    ZRSvgIconRenderer renderer;
    renderer.setColorToken(token);
    renderer.add(ZRThemeManager::resolveSvgIcon(QString::fromLatin1(pattern.svgName)), FSvgIconSize::Size16);
    const QPixmap rendered = renderer.toPixmap(size, FWidgetState::Normal);
    if (rendered.isNull())
        return;
    QPixmap horizontal = rendered;
    if (pattern.dashLength > 0) {
        const int dash = std::min(pattern.dashLength, pattern.period);
        // The kept part in device pixels: a dash length of 38 at scale 2 cuts 76 pixels from a
        // picture of 100, and the line then repeats every 76.
        const int width = std::max(1, roundHalfAway(dash * scale));
        if (dash < pattern.period && width < rendered.width())
            horizontal = rendered.copy(0, 0, width, rendered.height());
    }
    entry.horizontal = horizontal;
    // The quarter turn brings the left end to the top, so vertical lines start with the same part
    // of the pattern.
    entry.vertical = horizontal.transformed(QTransform().rotate(90), Qt::FastTransformation);
    entry.color = color;
    entry.scale = scale;
}

QPixmap patternTile(const ZRLinePattern &pattern, const QString &token, bool vertical, double scale)
{
    // Colour and scale are not in the key: an entry holds only the last pair used, and a different
    // one replaces it.
    const QString key = QStringLiteral("%1|%2|%3|%4")
                            .arg(QLatin1String(pattern.svgName ? pattern.svgName : ""))
                            .arg(pattern.period)
                            .arg(pattern.dashLength)
                            .arg(token);
    ZRLinePatternTile &entry = patternTileCache()[key];
    const std::shared_ptr<const ZRSvgColors> colors = ZRUiResProvider::instance().svgColors(token);
    const QColor color = colors ? colors->normal : QColor();
    // A failed render keeps an invalid colour, so it is tried again next time.
    if (!entry.valid || entry.color != color || !zrchart::fuzzyEqual(entry.scale + 1, scale + 1))
        renderPatternTile(entry, pattern, token, color, scale);
    return vertical ? entry.vertical : entry.horizontal;
}

} // namespace

void zrDrawPatternLine(QPainter *painter, const QPointF &p1, const QPointF &p2, const ZRLinePattern &pattern,
                       const QString &colorToken)
{
    if (!painter)
        return;
    const double dx = p2.x() - p1.x();
    const double dy = p2.y() - p1.y();
    // Equal extents count as horizontal.
    const bool vertical = std::abs(dy) > std::abs(dx);
    const double length = vertical ? std::abs(dy) : std::abs(dx);
    // Written to stop on a NaN or an endless segment too.
    if (!(length >= 1) || !(length <= zrchart::kMaxPixel))
        return;
    const QTransform &transform = painter->transform();
    const QPaintDevice *device = painter->device();
    const double ratio = device ? device->devicePixelRatioF() : 1.0;
    // Device pixels per logical unit along the line. The lower bound keeps the divisions by scale
    // below finite.
    const double scale = std::max(0.01, std::abs(vertical ? transform.m22() : transform.m11()) * ratio);
    const QPixmap tile = patternTile(pattern, colorToken, vertical, scale);
    if (tile.isNull())
        return;
    // Strip length in device pixels: 300 logical units at scale 2 make 600.
    const int n = std::max(1, roundHalfAway(scale * length));
    QPixmap strip(vertical ? QSize(tile.width(), n) : QSize(n, tile.height()));
    strip.fill(Qt::transparent);
    {
        // Lives in its own block so that painting on the strip has ended before the strip is
        // drawn.
        QPainter stripPainter(&strip);
        stripPainter.drawTiledPixmap(strip.rect(), tile);
    }
    // Whole tile pixels turned back into logical units: at scale 1.5 the tile is 2 pixels thick,
    // which is 1.33 units.
    const double thickness = (vertical ? tile.width() : tile.height()) / scale;
    QRectF target;
    if (vertical) {
        // Rounded in device pixels and scaled back: x = 10.3 with thickness 1 at scale 2 gives
        // 19.6, then 20, so the line starts at 10.
        const double x = std::round((p1.x() - thickness / 2) * scale) / scale;
        target = QRectF(x, std::min(p1.y(), p2.y()), thickness, length);
    } else {
        const double y = std::round((p1.y() - thickness / 2) * scale) / scale;
        target = QRectF(std::min(p1.x(), p2.x()), y, length, thickness);
    }
    painter->drawPixmap(target, strip, QRectF(strip.rect()));
}

void zrDrawDashLine(QPainter *painter, const QPointF &p1, const QPointF &p2)
{
    zrDrawPatternLine(painter, p1, p2, kZRDashLinePattern, QStringLiteral("ct-icon-h1"));
}
