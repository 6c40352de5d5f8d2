/*
 * Fills a file name into the template for its kind of resource. Colour, style sheet and font names
 * go straight through fill(), while an image name may first be tried in the current theme's
 * folder. The setters only store the template, so a new one counts from the next call.
 */
#include "ZRStdUI/Theme/ZRUiResUrlTranslator.h"

#include "ZRStdUI/Theme/ZRThemeManager.h"

#include <QFile>

namespace {

// Its presence in the image template is what marks file-system mode.
const QString kCommonImageFolder = QStringLiteral("/skins/common/image/");

QString fill(const QString &tpl, const QString &name)
{
    if (tpl.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return name;
    return QString(tpl).replace(QLatin1String("%1"), name);
}

} // namespace

ZRUiResUrlTranslator &ZRUiResUrlTranslator::instance()
{
    static ZRUiResUrlTranslator translator;
    return translator;
}

ZRUiResUrlTranslator::ZRUiResUrlTranslator() = default;
ZRUiResUrlTranslator::~ZRUiResUrlTranslator() = default;

QString ZRUiResUrlTranslator::colorUrl(const QString &name) const
{
    return fill(m_colorTemplate, name);
}

QString ZRUiResUrlTranslator::imageUrl(const QString &name) const
{
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || !m_imageTemplate.contains(kCommonImageFolder))
        return fill(m_imageTemplate, name);
    // File-system mode: the skin's own folder first, then the common one.
    const QString skinFolder = QStringLiteral("/skins/%1/image/")
                                   .arg(QLatin1String(zrThemeName(ZRThemeManager::instance().currentTheme())));
    // Only the folder is swapped, so %1 is still there for fill(): with a theme named dark, a.png
    // is tried under /skins/dark/image/.
    const QString candidate = fill(QString(m_imageTemplate).replace(kCommonImageFolder, skinFolder), name);
    // The common path is returned without a check, so it may name a file that does not exist.
    return QFile::exists(candidate) ? candidate : fill(m_imageTemplate, name);
}

QString ZRUiResUrlTranslator::qssUrl(const QString &name) const
{
    return fill(m_qssTemplate, name);
}

QString ZRUiResUrlTranslator::fontUrl(const QString &name) const
{
    return fill(m_fontTemplate, name);
}

void ZRUiResUrlTranslator::setColorTemplate(const QString &tpl)
{
    m_colorTemplate = tpl;
}

void ZRUiResUrlTranslator::setImageTemplate(const QString &tpl)
{
    m_imageTemplate = tpl;
}

void ZRUiResUrlTranslator::setQssTemplate(const QString &tpl)
{
    m_qssTemplate = tpl;
}

void ZRUiResUrlTranslator::setFontTemplate(const QString &tpl)
{
    m_fontTemplate = tpl;
}
