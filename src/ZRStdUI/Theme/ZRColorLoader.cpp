/*
 * Reads colours, styles and icon colours from XML into four maps and answers lookups from them.
 * Values are resolved against what is already loaded, so the palette has to be read before the
 * colour map, and both before the styles and icon colours. A reference that cannot be resolved yet
 * is stored as written, and getColor tries style items once more at lookup. The parsers share one
 * pattern: stream through the file, pick elements by name, and check for an XML error at the end.
 */
#include "ZRStdUI/Theme/ZRColorLoader.h"

#include "ZRCore/Log/ZRLogMacros.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <functional>

namespace {

const QString kPaletteKeyPrefix = QStringLiteral("ck-");
const QString kColorTokenPrefix = QStringLiteral("ct-");

// A stored value that still carries one of the prefixes has not been resolved to a colour text.
bool isReference(const QString &value)
{
    return value.startsWith(kPaletteKeyPrefix) || value.startsWith(kColorTokenPrefix);
}

// Resource paths have no absolute form: the path itself identifies the file.
QString identityOf(const QString &path)
{
    if (path.startsWith(QLatin1Char(':')) || path.startsWith(QLatin1String("qrc:")))
        return path;
    return QFileInfo(path).absoluteFilePath();
}

// ":/skin/style.xml" gives ":/skin"; a resource path without a slash gives an empty string.
QString folderOf(const QString &path)
{
    if (path.startsWith(QLatin1Char(':')) || path.startsWith(QLatin1String("qrc:"))) {
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        return slash < 0 ? QString() : path.left(slash);
    }
    return QFileInfo(path).absolutePath();
}

bool openText(QFile &file)
{
    if (file.open(QIODevice::ReadOnly | QIODevice::Text))
        return true;
    ZRLOG_WARN(StdUI, "[color] cannot open '{}'", file.fileName());
    return false;
}

// Reads the text of a value element; nested markup is an XML error.
QString elementText(QXmlStreamReader &reader)
{
    return reader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement).trimmed();
}

// The read loops stop both at the end of the document and at an XML error, so this check is what
// tells the two apart.
bool finish(const QXmlStreamReader &reader, const QString &path)
{
    if (!reader.hasError())
        return true;
    ZRLOG_WARN(StdUI, "[color] XML error in '{}' line {}: {}", path, reader.lineNumber(), reader.errorString());
    return false;
}

// Hands every "color" element with a name and a text to take, in document
// order; false when the file cannot be opened or its XML is malformed.
bool readColorElements(const QString &path, const std::function<void(const QString &, const QString &)> &take)
{
    QFile file(path);
    if (!openText(file))
        return false;
    QXmlStreamReader reader(&file);
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement() || reader.name() != QLatin1String("color"))
            continue;
        // The attribute has to be read first: elementText moves the reader on to the end tag,
        // where the attributes are gone.
        const QString name = reader.attributes().value(QLatin1String("name")).toString();
        const QString text = elementText(reader);
        if (!name.isEmpty() && !text.isEmpty())
            take(name, text);
    }
    return finish(reader, path);
}

} // namespace

ZRColorLoader &ZRColorLoader::instance()
{
    static ZRColorLoader loader;
    return loader;
}

ZRColorLoader::ZRColorLoader() = default;
ZRColorLoader::~ZRColorLoader() = default;

// One entry is enough, so a palette whose file broke off midway also counts as loaded.
bool ZRColorLoader::isPaletteLoaded() const
{
    return !m_palette.isEmpty();
}

bool ZRColorLoader::parsePalette(const QString &path)
{
    // A repeated name replaces the earlier entry, also across files.
    return readColorElements(path, [this](const QString &name, const QString &text) { m_palette.insert(name, text); });
}

// Suppose "ct-a" refers to "ct-b", which a later line sets to "#FF0000". The first pass finds no
// "ct-b" and stores the reference; the second replaces it with "#FF0000". After a read error the
// second pass is skipped.
bool ZRColorLoader::parseColorMap(const QString &path)
{
    const bool read = readColorElements(path, [this](const QString &name, const QString &text) {
        m_colorMap.insert(name, resolvedOrAsWritten(text));
    });
    if (!read)
        return false;
    // A token may name one defined later in the file: one more pass in key
    // order, each entry seeing the ones replaced before it.
    for (auto it = m_colorMap.begin(); it != m_colorMap.end(); ++it) {
        if (!isReference(it.value()))
            continue;
        const QString resolved = resolveColor(it.value());
        // Writing through the iterator changes values but no keys, so the walk stays valid. An
        // undefined reference is left as it was written.
        if (!resolved.isEmpty())
            it.value() = resolved;
    }
    return true;
}

bool ZRColorLoader::parseStyle(const QString &path)
{
    // The visited set lives for one call: a file is read once within it, but a later parseStyle
    // call reads it again.
    QSet<QString> visited;
    return parseStyleFile(path, visited);
}

// Handles includes where they stand, so a style defined after an include replaces an included one
// of the same name. A failed include is logged but does not change the result for the including
// file.
bool ZRColorLoader::parseStyleFile(const QString &path, QSet<QString> &visited)
{
    const QString identity = identityOf(path);
    if (visited.contains(identity))
        return true;
    // Marked before reading, so files that include each other end the recursion: the second visit
    // returns true at once.
    visited.insert(identity);

    QFile file(path);
    if (!openText(file))
        return false;
    QXmlStreamReader reader(&file);
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        if (reader.name() == QLatin1String("include")) {
            const QString target = reader.attributes().value(QLatin1String("file")).toString();
            if (target.isEmpty())
                continue;
            // A relative target counts from the including file's folder: "../common/b.xml" in
            // ":/skin/a.xml" becomes ":/common/b.xml". Cleaning the path also gives different
            // spellings the same identity in the visited set.
            const QString included = QDir::isAbsolutePath(target) ? target : folderOf(path) + QLatin1Char('/') + target;
            parseStyleFile(QDir::cleanPath(included), visited);
        } else if (reader.name() == QLatin1String("style")) {
            parseStyleBlock(reader);
        }
    }
    return finish(reader, path);
}

// Expects the reader on a style start tag and, for a named style, reads up to its end tag.
void ZRColorLoader::parseStyleBlock(QXmlStreamReader &reader)
{
    const QString name = reader.attributes().value(QLatin1String("name")).toString();
    if (name.isEmpty())
        return; // the file loop passes over its items
    QMap<QString, QString> items;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isEndElement() && reader.name() == QLatin1String("style"))
            break;
        if (!reader.isStartElement() || reader.name() != QLatin1String("item"))
            continue;
        const QString itemName = reader.attributes().value(QLatin1String("name")).toString();
        const QString text = elementText(reader);
        if (itemName.isEmpty() || text.isEmpty())
            continue;
        items.insert(itemName, resolvedOrAsWritten(text));
    }
    // The whole item map is replaced, not merged with an earlier style of that name. A block
    // without usable items leaves the earlier one in place.
    if (!items.isEmpty())
        m_styles.insert(name, items);
}

bool ZRColorLoader::loadSvgColorMap(const QString &path)
{
    QFile file(path);
    if (!openText(file))
        return false;
    QXmlStreamReader reader(&file);
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement() || reader.name() != QLatin1String("icon"))
            continue;
        const QString name = reader.attributes().value(QLatin1String("name")).toString();
        if (name.isEmpty()) {
            reader.skipCurrentElement();
            continue;
        }
        const ZRSvgColors colors = parseSvgIconColors(reader);
        // An icon cut short by an XML error is not stored with only some of its states. Shared
        // ownership keeps colours already handed out alive after the table is cleared.
        if (!reader.hasError())
            m_svgColors.insert(name, std::make_shared<const ZRSvgColors>(colors));
    }
    return finish(reader, path);
}

// States that are absent keep the defaults of ZRSvgColors, and unknown state names are ignored. A
// text that names no colour, such as an unresolved reference, becomes an invalid QColor.
ZRSvgColors ZRColorLoader::parseSvgIconColors(QXmlStreamReader &reader) const
{
    ZRSvgColors colors;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isEndElement() && reader.name() == QLatin1String("icon"))
            break;
        if (!reader.isStartElement() || reader.name() != QLatin1String("color"))
            continue;
        const QString state = reader.attributes().value(QLatin1String("name")).toString();
        const QString text = elementText(reader);
        const QColor color = QColor(resolvedOrAsWritten(text));
        if (state == QLatin1String("normal"))
            colors.normal = color;
        else if (state == QLatin1String("hover"))
            colors.hover = color;
        else if (state == QLatin1String("active"))
            colors.active = color;
        else if (state == QLatin1String("disabled"))
            colors.disabled = color;
    }
    return colors;
}

QString ZRColorLoader::resolvedOrAsWritten(const QString &text) const
{
    const QString resolved = resolveColor(text);
    return resolved.isEmpty() ? text : resolved;
}

// Does a single lookup without recursion, so references that form a circle cannot loop. An
// undefined key gives an empty string, which callers take as "not resolved"; a literal comes back
// trimmed.
QString ZRColorLoader::resolveColor(const QString &text) const
{
    const QString trimmed = text.trimmed();
    if (trimmed.startsWith(kPaletteKeyPrefix))
        return m_palette.value(trimmed);
    if (trimmed.startsWith(kColorTokenPrefix))
        return m_colorMap.value(trimmed);
    return trimmed;
}

// Tries "style/item" first, split at the first slash; a slash at position 0 does not count. If the
// style or item is unknown, the token goes on to resolveColor, which returns unprefixed text such
// as "#FF0000" as it is.
QString ZRColorLoader::getColor(const QString &token) const
{
    const qsizetype slash = token.indexOf(QLatin1Char('/'));
    if (slash > 0) {
        const auto style = m_styles.constFind(token.left(slash));
        if (style != m_styles.constEnd()) {
            const auto item = style->constFind(token.mid(slash + 1));
            if (item != style->constEnd())
                return resolvedOrAsWritten(item.value());
        }
    }
    const QString resolved = resolveColor(token);
    if (!resolved.isEmpty())
        return resolved;
    // Reached when a prefixed token is not in its own table. Names are not checked while reading,
    // so a palette file may hold a "ct-" name and a colour map a "ck-" one.
    if (const auto it = m_palette.constFind(token); it != m_palette.constEnd())
        return it.value();
    if (const auto it = m_colorMap.constFind(token); it != m_colorMap.constEnd())
        return it.value();
    return {};
}

QMap<QString, QString> ZRColorLoader::getStyle(const QString &name) const
{
    return m_styles.value(name);
}

// Null for an unknown name, so callers must check before use.
std::shared_ptr<const ZRSvgColors> ZRColorLoader::getSvgColors(const QString &name) const
{
    return m_svgColors.value(name);
}

void ZRColorLoader::clearAll()
{
    m_palette.clear();
    clearThemeData();
}

// Keeping the palette means isPaletteLoaded stays true and a change of skin need not read it
// again.
void ZRColorLoader::clearThemeData()
{
    m_colorMap.clear();
    m_styles.clear();
    m_svgColors.clear();
}
