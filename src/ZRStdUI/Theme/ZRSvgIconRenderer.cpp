/*
 * Draws SVG icons in four widget states, either by recolouring one file from the theme tables or
 * by loading one file per state. For a single file, stateColors() picks the colours,
 * composeRecoloured() rewrites and parses the text, and a process-wide cache shares the parsed
 * sets between icons. render() then uses a raster kept per state when the target lies on whole
 * device pixels, and draws vectors otherwise. The rasters are keyed by size and pixel ratio alone,
 * so whatever else changes the picture has to clear them.
 */
#include "ZRStdUI/Theme/ZRSvgIconRenderer.h"

#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRStdUI/Theme/ZRColorLoader.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QHash>
#include <QIcon>
#include <QPaintDevice>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>

#include <cmath>
#include <optional>

namespace {

const QString kDefaultIconToken = QStringLiteral("ct-icon-h1");
const QString kDefaultBackdropToken = QStringLiteral("ct-block-qmainwindow");
const QString kCurrentColor = QStringLiteral("currentColor");
// XML 1.0 does not allow this character, so a well-formed SVG cannot contain text that looks like
// a placeholder.
const QChar kPlaceholderMark(0x0001);

// Definition blocks keep their colours. A self-closing tag is a whole block
// (a gradient that only refers to another's stops, say); otherwise the block
// runs to its own closing tag.
const QRegularExpression &definitionBlock()
{
    static const QRegularExpression re(
        QStringLiteral("<(mask|clipPath|linearGradient|radialGradient|pattern|filter|marker|symbol)\\b"
                       "(?:[^<>]*/>|.*?</\\1>)"),
        QRegularExpression::DotMatchesEverythingOption);
    return re;
}

const QRegularExpression &recolourableFill()
{
    // Matches fill="#333" but not "none", "url(...)" or "currentColor". Only double-quoted
    // attributes count; a colour inside a style attribute is left alone. The stroke pattern
    // follows the same rules.
    static const QRegularExpression re(
        QStringLiteral("\\bfill\\s*=\\s*\"(?!none\\b)(?!url\\()(?!currentColor\\b)([^\"]*)\""));
    return re;
}

const QRegularExpression &recolourableStroke()
{
    static const QRegularExpression re(
        QStringLiteral("\\bstroke\\s*=\\s*\"(?!none\\b)(?!url\\()(?!currentColor\\b)([^\"]*)\""));
    return re;
}

const QRegularExpression &currentColorFill()
{
    static const QRegularExpression re(QStringLiteral("\\bfill\\s*=\\s*\"currentColor\""));
    return re;
}

const QRegularExpression &currentColorStroke()
{
    static const QRegularExpression re(QStringLiteral("\\bstroke\\s*=\\s*\"currentColor\""));
    return re;
}

QString placeholder(int index)
{
    // The closing mark keeps placeholder 1 from matching at the start of placeholder 10.
    return kPlaceholderMark + QString::number(index) + kPlaceholderMark;
}

// Cuts the definition blocks out, last to first, leaving numbered placeholders.
QString protectBlocks(const QString &text, QStringList &blocks)
{
    QList<QRegularExpressionMatch> matches;
    for (auto it = definitionBlock().globalMatch(text); it.hasNext();)
        matches << it.next();
    blocks.clear();
    for (const QRegularExpressionMatch &m : matches)
        blocks << m.captured(0);
    QString out = text;
    // A replacement shifts only the text behind it, so working backwards keeps the earlier match
    // offsets valid.
    for (qsizetype i = matches.size() - 1; i >= 0; --i)
        out.replace(matches.at(i).capturedStart(), matches.at(i).capturedLength(), placeholder(int(i)));
    return out;
}

QString restoreBlocks(QString text, const QStringList &blocks)
{
    for (int i = 0; i < blocks.size(); ++i)
        text.replace(placeholder(i), blocks.at(i));
    return text;
}

struct StateColors
{
    QString colors[4];
    // The SVG engine reads no alpha in a colour text: a translucent state is
    // written opaque and drawn at this opacity.
    double opacity[4] = {1.0, 1.0, 1.0, 1.0};
};

// Picks the colour texts and opacities for normal, hover, active and disabled, in that index
// order. A token with its own state colours is used directly, with unset states taking the normal
// colour; otherwise the states are derived from one base colour.
StateColors stateColors(const QString &requested)
{
    const ZRColorLoader &loader = ZRColorLoader::instance();
    QString token = requested;
    std::shared_ptr<const ZRSvgColors> entry = loader.getSvgColors(token);
    if (!entry && token != kDefaultIconToken) {
        ZRLOG_WARN(StdUI, "unknown icon color token '{}', fallback to {}", token, kDefaultIconToken);
        token = kDefaultIconToken;
        entry = loader.getSvgColors(token);
    }
    StateColors out;
    if (entry && entry->normal.isValid()) {
        const QColor normal = entry->normal;
        const QColor states[4] = {normal, entry->hover.isValid() ? entry->hover : normal,
                                  entry->active.isValid() ? entry->active : normal,
                                  entry->disabled.isValid() ? entry->disabled : normal};
        for (int i = 0; i < 4; ++i)
            out.colors[i] = states[i].name(QColor::HexRgb);
        return out;
    }
    // Reached when no state entry was found even for the default token, or when the entry has no
    // valid normal colour.
    QColor base(loader.getColor(token));
    if (!base.isValid())
        base = QColor(0, 0, 0, 255);
    base.setAlpha(255);
    QColor disabled = base;
    // The disabled text equals the normal one; only the opacity differs, 100/255 or about 0.39.
    disabled.setAlpha(100);
    out.colors[0] = base.name(QColor::HexRgb);
    // lighter() multiplies the brightness, so a black base gives the same black for hover and
    // active.
    out.colors[1] = base.lighter(120).name(QColor::HexRgb);
    out.colors[2] = base.lighter(140).name(QColor::HexRgb);
    out.colors[3] = disabled.name(QColor::HexRgb);
    out.opacity[3] = disabled.alphaF();
    return out;
}

bool nearWhole(double v)
{
    // The tolerance absorbs floating-point noise from fractional ratios. At ratio 1.5 a width of
    // 16 gives 24 and passes, while 17 gives 25.5 and does not.
    return std::abs(v - std::round(v)) <= 0.01;
}

// The largest rectangle of the image's aspect ratio inside rect, centred.
QRectF fitted(const QRectF &rect, const QSize &natural)
{
    if (natural.width() <= 0 || natural.height() <= 0)
        return rect;
    // A 24x12 image in a 20x20 rectangle becomes 20x10, placed 5 below the top. An image without a
    // usable size fills the rectangle instead.
    QSizeF size = QSizeF(natural).scaled(rect.size(), Qt::KeepAspectRatio);
    QRectF out(QPointF(), size);
    out.moveCenter(rect.center());
    return out;
}

// The four recoloured states of one file; a state whose text does not parse stays null.
struct RecolouredSet
{
    std::array<std::shared_ptr<QSvgRenderer>, 4> images;
};

// Icons are recoloured from the same few files and tokens over and over (every
// toolbar button, every row's action): each set is parsed once and shared. The
// bound only guards against a caller that makes up colours without end.
constexpr qsizetype kRecolouredCacheLimit = 2048;
using RecolouredImages = QHash<QString, RecolouredSet>;

void releaseRecolouredImages();

RecolouredImages &recolouredImages()
{
    static RecolouredImages cache;
    // The initialiser of this static registers the clean-up exactly once, on first use of the
    // cache.
    static const bool releasedWithApp = (qAddPostRoutine(releaseRecolouredImages), true);
    Q_UNUSED(releasedWithApp);
    return cache;
}

// The images are objects of the application: let them go with it, not at exit.
void releaseRecolouredImages()
{
    recolouredImages().clear();
}

// No value only when the file cannot be opened. A state that fails to parse is left null in the
// returned set, and the other states are still usable.
std::optional<RecolouredSet> composeRecoloured(const QString &path, const StateColors &colors,
                                               const QColor &backdrop)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ZRLOG_WARN(StdUI, "svg cannot be opened: {}", path);
        return std::nullopt;
    }
    const QString source = QString::fromUtf8(file.readAll());
    file.close();

    QStringList blocks;
    const QString text = protectBlocks(source, blocks);

    // Parts marked currentColor take the backdrop colour; without a valid backdrop they are not
    // painted.
    const QString backdropText = backdrop.isValid() ? backdrop.name(QColor::HexRgb) : QStringLiteral("none");
    QString fillSuffix;
    QString strokeSuffix;
    if (backdrop.isValid() && backdrop.alpha() < 255) {
        // Alpha travels in a separate attribute, since the colour text carries none: alpha 128
        // gives fill-opacity="0.501961".
        const QString opacity = QString::number(backdrop.alphaF(), 'g', 6);
        fillSuffix = QStringLiteral(" fill-opacity=\"%1\"").arg(opacity);
        strokeSuffix = QStringLiteral(" stroke-opacity=\"%1\"").arg(opacity);
    }
    const bool usesCurrentColor = text.contains(kCurrentColor);
    if (usesCurrentColor) {
        // Whatever remains after removing the two attribute forms stands somewhere an opacity
        // attribute cannot be attached, so it receives the bare colour.
        QString scratch = text;
        scratch.remove(currentColorFill());
        scratch.remove(currentColorStroke());
        if (scratch.contains(kCurrentColor))
            ZRLOG_WARN(StdUI, "currentColor outside fill/stroke in {}: alpha is dropped", path);
    }

    RecolouredSet set;
    for (int state = 0; state < 4; ++state) {
        QString composed = text;
        composed.replace(recolourableFill(), QStringLiteral("fill=\"%1\"").arg(colors.colors[state]));
        if (composed.contains(recolourableStroke()))
            composed.replace(recolourableStroke(), QStringLiteral("stroke=\"%1\"").arg(colors.colors[state]));
        // The blocks return after the recolouring, which keeps their own fills, but before the
        // currentColor step, which therefore reaches into them as well.
        composed = restoreBlocks(composed, blocks);
        if (usesCurrentColor) {
            // The attribute forms must go first because they bring the opacity along; the bare
            // replacement below would otherwise consume them.
            composed.replace(currentColorFill(), QStringLiteral("fill=\"%1\"%2").arg(backdropText, fillSuffix));
            composed.replace(currentColorStroke(), QStringLiteral("stroke=\"%1\"%2").arg(backdropText, strokeSuffix));
            composed.replace(kCurrentColor, backdropText);
        }
        auto image = std::make_shared<QSvgRenderer>(composed.toUtf8());
        if (!image->isValid()) {
            ZRLOG_WARN(StdUI, "composed svg invalid: {} (state {})", path, state);
            continue;
        }
        set.images[size_t(state)] = std::move(image);
    }
    return set;
}

} // namespace


ZRSvgIconRenderer::ZRSvgIconRenderer(bool preserveColors)
    : m_preserveColors(preserveColors)
    , m_colorToken(kDefaultIconToken)
{
}

ZRSvgIconRenderer::~ZRSvgIconRenderer() = default;

void ZRSvgIconRenderer::add(const QString &path, FSvgIconSize size)
{
    m_size = size;
    m_validCount = 0;
    m_paths.clear();
    m_stateOpacity.fill(1.0);
    clearRasterCache();
    if (!QFile::exists(path)) {
        ZRLOG_WARN(StdUI, "svg not found: {} (icon name must include extension)", path);
        return;
    }
    // Recorded before loading, so a token change or refresh can try the file again even if no
    // state parses now.
    m_paths << path;
    loadRecoloured(path);
}

void ZRSvgIconRenderer::loadRecoloured(const QString &path)
{
    const StateColors colors = stateColors(m_colorToken);
    const QColor backdrop = backdropColor();
    const QFileInfo info(path);
    // The file's stamp is part of the key, so a rewritten file is read again.
    QString key = path + QChar(0) + QString::number(info.lastModified().toMSecsSinceEpoch()) + QChar(0)
                  + QString::number(info.size()) + QChar(0)
                  + (backdrop.isValid() ? backdrop.name(QColor::HexArgb) : QStringLiteral("none"));
    // The colours themselves are in the key rather than the token, so a skin change leads to a new
    // set. Opacity stays out because it is applied while drawing.
    for (const QString &color : colors.colors)
        key += QChar(0) + color;

    // The cache has no lock, so icons must be loaded from one thread at a time.
    RecolouredImages &cache = recolouredImages();
    auto cached = cache.find(key);
    if (cached == cache.end()) {
        std::optional<RecolouredSet> set = composeRecoloured(path, colors, backdrop);
        // A file that could not be opened is not cached, so the next load tries it again.
        if (!set)
            return;
        // Icons hold shared pointers to their images, so emptying the table does not take away
        // what they are drawing.
        if (cache.size() >= kRecolouredCacheLimit)
            cache.clear();
        cached = cache.insert(key, std::move(*set));
    }
    for (int state = 0; state < 4; ++state) {
        if (!cached->images[size_t(state)])
            continue;
        installState(state, cached->images[size_t(state)]);
        m_stateOpacity[size_t(state)] = colors.opacity[state];
        ++m_validCount;
    }
}

void ZRSvgIconRenderer::installState(int state, std::shared_ptr<QSvgRenderer> image)
{
    m_images[size_t(state)] = std::move(image);
}

void ZRSvgIconRenderer::add(const QString &normal, const QString &hover, const QString &active,
                            const QString &disabled, FSvgIconSize size)
{
    m_size = size;
    m_validCount = 0;
    m_paths.clear();
    m_stateOpacity.fill(1.0);
    clearRasterCache();
    // Positions in the list are state indices, so empty paths are kept as gaps. An empty path
    // means no image for that state and is not worth a warning.
    m_paths << normal << hover << active << disabled;
    for (int state = 0; state < 4; ++state) {
        const QString &path = m_paths.at(state);
        if (!QFile::exists(path)) {
            if (!path.isEmpty())
                ZRLOG_WARN(StdUI, "svg not found: {} (icon name must include extension)", path);
            continue;
        }
        // Parsed for this icon alone; files given per state do not go through the shared cache.
        auto image = std::make_unique<QSvgRenderer>(path);
        if (image->isValid()) {
            installState(state, std::move(image));
            ++m_validCount;
        }
    }
}

void ZRSvgIconRenderer::setColorToken(const QString &token)
{
    if (token.isEmpty() || token == m_colorToken)
        return;
    m_colorToken = token;
    // Before a file is added the token is only remembered, and add() picks it up. Icons that
    // preserve their colours are not reloaded.
    if (!m_preserveColors && !m_paths.isEmpty())
        refreshRenderer();
}

const QString &ZRSvgIconRenderer::colorToken() const
{
    return m_colorToken;
}

void ZRSvgIconRenderer::setColorStyle(FIconColorStyle style)
{
    // The order must match the values of FIconColorStyle, which serve as the index. A value beyond
    // the table selects the default token.
    static const QString tokens[] = {QStringLiteral("ct-icon-h1"),   QStringLiteral("ct-icon-h2"),
                                     QStringLiteral("ct-icon-h3"),   QStringLiteral("ct-icon-link"),
                                     QStringLiteral("ct-icon-highlight"), QStringLiteral("ct-icon-anti"),
                                     QStringLiteral("ct-icon-warn")};
    const size_t index = size_t(style);
    setColorToken(index < std::size(tokens) ? tokens[index] : kDefaultIconToken);
}

void ZRSvgIconRenderer::setBackdropColorToken(const QString &token)
{
    if (token == m_backdropColorToken)
        return;
    // Unlike the icon colour token, an empty text is accepted here and means the default backdrop.
    m_backdropColorToken = token;
    if (!m_preserveColors && !m_paths.isEmpty())
        refreshRenderer();
}

const QString &ZRSvgIconRenderer::backdropColorToken() const
{
    return m_backdropColorToken;
}

void ZRSvgIconRenderer::setMirrored(bool mirrored)
{
    if (mirrored == m_mirrored)
        return;
    m_mirrored = mirrored;
    // The flip is baked into the rasters, while the parsed images do not depend on it.
    clearRasterCache();
}

bool ZRSvgIconRenderer::isMirrored() const
{
    return m_mirrored;
}

bool ZRSvgIconRenderer::isValid() const
{
    return m_validCount > 0;
}

// Loads the icon again from its remembered paths. Recoloured icons go back through add(), which
// looks the current skin's colours up again; the others read their files as they are.
void ZRSvgIconRenderer::refreshRenderer()
{
    if (m_paths.isEmpty())
        return;
    clearRasterCache();
    if (!m_preserveColors) {
        // This must be a copy: add() clears m_paths, and a reference into the list would be left
        // dangling.
        const QString path = m_paths.first();
        if (!QFile::exists(path))
            return;
        add(path, m_size);
        return;
    }
    for (int state = 0; state < std::min<int>(4, int(m_paths.size())); ++state) {
        // A state whose file is gone or no longer parses keeps its previous image.
        if (!QFile::exists(m_paths.at(state)))
            continue;
        auto image = std::make_unique<QSvgRenderer>(m_paths.at(state));
        if (image->isValid())
            installState(state, std::move(image));
    }
}

QColor ZRSvgIconRenderer::backdropColor() const
{
    const QString token = m_backdropColorToken.isEmpty() ? kDefaultBackdropToken : m_backdropColorToken;
    const QColor color(ZRColorLoader::instance().getColor(token));
    // The default token's answer is returned even when invalid; composeRecoloured() then writes
    // "none".
    if (color.isValid() || token == kDefaultBackdropToken)
        return color;
    ZRLOG_WARN(StdUI, "unknown backdrop color token '{}', fallback to {}", token, kDefaultBackdropToken);
    return QColor(ZRColorLoader::instance().getColor(kDefaultBackdropToken));
}

void ZRSvgIconRenderer::render(QPainter *painter, const QRectF &rect, FWidgetState state) const
{
    // The state's value is the image index, so it must follow the order normal, hover, active,
    // disabled used when loading.
    const int s = int(state);
    if (!painter || s > 3 || !m_images[size_t(s)] || !m_images[size_t(s)]->isValid() || rect.isEmpty())
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const double ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // Under scaling or rotation a raster would be resampled and blur, so those cases are drawn as
    // vectors.
    const bool translateOnly = painter->transform().type() <= QTransform::TxTranslate;
    if (translateOnly && nearWhole(rect.left() * ratio) && nearWhole(rect.top() * ratio)
        && nearWhole(rect.width() * ratio) && nearWhole(rect.height() * ratio)) {
        if (const QPixmap *raster = cachedRaster(s, rect, ratio)) {
            painter->drawPixmap(rect, *raster, QRectF(raster->rect()));
            return;
        }
    }
    paintTo(painter, rect, s);
}

void ZRSvgIconRenderer::paintTo(QPainter *painter, const QRectF &rect, int state) const
{
    QSvgRenderer *image = m_images[size_t(state)].get();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->save();
    // Multiplied, so that the caller's opacity still counts: a painter at 0.5 draws a state of
    // 0.39 at about 0.2.
    painter->setOpacity(painter->opacity() * m_stateOpacity[size_t(state)]);
    if (m_mirrored) {
        // Flips around the rectangle's vertical centre line: for a rectangle from 10 to 30, x = 12
        // lands at 28.
        painter->translate(rect.center().x(), 0);
        painter->scale(-1, 1);
        painter->translate(-rect.center().x(), 0);
    }
    image->render(painter, fitted(rect, image->defaultSize()));
    painter->restore();
}

// Keeps one raster per state. A request with another size or ratio replaces it, so the returned
// pointer must be used before the next such request or a cache clear.
const QPixmap *ZRSvgIconRenderer::cachedRaster(int state, const QRectF &rect, double ratio) const
{
    if (state > 3 || !m_images[size_t(state)] || !m_images[size_t(state)]->isValid() || rect.isEmpty())
        return nullptr;
    RasterEntry &entry = m_raster[size_t(state)];
    // Adding 1 to both ratios keeps qFuzzyCompare meaningful for values near zero.
    if (!entry.pixmap.isNull() && qFuzzyCompare(entry.size.width(), rect.width())
        && qFuzzyCompare(entry.size.height(), rect.height()) && qFuzzyCompare(entry.ratio + 1, ratio + 1))
        return &entry.pixmap;
    // The raster is sized in device pixels: 16x16 at ratio 1.5 gives 24x24, which render() maps
    // back onto the logical rectangle.
    const int width = std::max(1, int(std::lround(rect.width() * ratio)));
    const int height = std::max(1, int(std::lround(rect.height() * ratio)));
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::transparent);
    {
        QPainter p(&pixmap);
        // Painted at the origin, since the position is not part of the key; an icon that only
        // moves reuses its raster.
        paintTo(&p, QRectF(0, 0, width, height), state);
    }
    entry.pixmap = pixmap;
    entry.size = rect.size();
    entry.ratio = ratio;
    return &entry.pixmap;
}

void ZRSvgIconRenderer::clearRasterCache()
{
    for (RasterEntry &entry : m_raster)
        entry = RasterEntry();
}

QPixmap ZRSvgIconRenderer::toPixmap(const QSize &size, FWidgetState state) const
{
    const int s = int(state);
    // A state without a usable image, or an empty size, gives a null pixmap.
    if (s > 3 || !m_images[size_t(s)] || !m_images[size_t(s)]->isValid() || size.isEmpty())
        return QPixmap();
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The painter is new and fully opaque, so the state's opacity can be set without multiplying.
    p.setOpacity(m_stateOpacity[size_t(s)]);
    if (m_mirrored) {
        p.translate(size.width() / 2.0, 0);
        p.scale(-1, 1);
        p.translate(-size.width() / 2.0, 0);
    }
    // The image is stretched over the whole size, whereas paintTo() keeps its aspect ratio.
    m_images[size_t(s)]->render(&p, QRectF(0, 0, size.width(), size.height()));
    return pixmap;
}

QIcon ZRSvgIconRenderer::toIcon(const QSize &size) const
{
    QIcon icon;
    icon.addPixmap(toPixmap(size, FWidgetState::Normal), QIcon::Normal, QIcon::Off);
    icon.addPixmap(toPixmap(size, FWidgetState::Disabled), QIcon::Disabled, QIcon::Off);
    icon.addPixmap(toPixmap(size, FWidgetState::Active), QIcon::Active, QIcon::Off);
    // QIcon has no hover mode, so the hover picture serves as the selected one.
    icon.addPixmap(toPixmap(size, FWidgetState::Hover), QIcon::Selected, QIcon::Off);
    return icon;
}
