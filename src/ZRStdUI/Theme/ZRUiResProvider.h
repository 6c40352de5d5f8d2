#pragma once

#include "ZRStdUI/Theme/ZRSvgColors.h"
#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QColor>
#include <QMap>
#include <QString>

#include <memory>

// One shared QColor per token for the whole process. A theme switch rewrites
// those objects in place (reloadAll), so every holder paints in the new skin
// without looking its token up again. Main thread only.
class ZRSTDUI_EXPORT ZRUiResProvider
{
public:
    static ZRUiResProvider &instance();

    // Never null; "#000000" for a token no table defines when first asked.
    std::shared_ptr<const QColor> color(const QString &token);
    // Null when the skin has no set of that name.
    std::shared_ptr<const ZRSvgColors> svgColors(const QString &name);
    // Re-resolves every cached colour in place and forgets the SVG sets.
    void reloadAll();
    void clear();

    ZRUiResProvider(const ZRUiResProvider &) = delete;
    ZRUiResProvider &operator=(const ZRUiResProvider &) = delete;

private:
    ZRUiResProvider();
    ~ZRUiResProvider();

    QMap<QString, std::shared_ptr<QColor>> m_colors;
    QMap<QString, std::shared_ptr<const ZRSvgColors>> m_svgColors;
};

// The token's colour as it is now: a copy, which a theme switch leaves as it
// is (a widget that keeps a colour holds a ZRTokenColor).
inline QColor zrColorOf(const QString &token)
{
    return *ZRUiResProvider::instance().color(token);
}
