/*
 * Looks up colour tokens and SVG colour sets in the colour loader and caches what it finds.
 * Callers share the objects that color() returns, and once the loader has the new skin,
 * reloadAll() writes the new values into those same objects. SVG sets are dropped instead, so
 * their users must ask again.
 */
#include "ZRStdUI/Theme/ZRUiResProvider.h"

#include "ZRStdUI/Theme/ZRColorLoader.h"

ZRUiResProvider &ZRUiResProvider::instance()
{
    static ZRUiResProvider provider;
    return provider;
}

ZRUiResProvider::ZRUiResProvider() = default;
ZRUiResProvider::~ZRUiResProvider() = default;

std::shared_ptr<const QColor> ZRUiResProvider::color(const QString &token)
{
    if (const auto it = m_colors.constFind(token); it != m_colors.constEnd())
        return it.value();
    QString text = ZRColorLoader::instance().getColor(token);
    // The fallback is cached too; a later reloadAll() replaces it once the skin defines the token.
    if (text.isEmpty())
        text = QStringLiteral("#000000");
    auto created = std::make_shared<QColor>(text);
    m_colors.insert(token, created);
    return created;
}

std::shared_ptr<const ZRSvgColors> ZRUiResProvider::svgColors(const QString &name)
{
    if (const auto it = m_svgColors.constFind(name); it != m_svgColors.constEnd())
        return it.value();
    auto colors = ZRColorLoader::instance().getSvgColors(name);
    // A missing set is not cached, so the loader is asked again each time.
    if (colors)
        m_svgColors.insert(name, colors);
    return colors;
}

void ZRUiResProvider::reloadAll()
{
    const ZRColorLoader &loader = ZRColorLoader::instance();
    for (auto it = m_colors.begin(); it != m_colors.end(); ++it) {
        const QString text = loader.getColor(it.key());
        // A token the new skin lacks keeps the colour it had.
        if (!text.isEmpty())
            *it.value() = QColor(text);
    }
    m_svgColors.clear();
}

void ZRUiResProvider::clear()
{
    // Colours already handed out live on, but reloadAll() no longer reaches them.
    m_colors.clear();
    m_svgColors.clear();
}
