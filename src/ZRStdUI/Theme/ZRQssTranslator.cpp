/*
 * Expands a skin's style sheet in two passes: font tokens first, then the @ directives, which
 * resolveRef() answers one by one. An include leads from there back into translateFile() and
 * translate(), so included text arrives fully expanded. A per-thread list of the files being
 * translated stops the recursion when a file includes itself, directly or through others.
 */
#include "ZRStdUI/Theme/ZRQssTranslator.h"

#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRStdUI/Theme/ZRColorLoader.h"
#include "ZRStdUI/Theme/ZRFontTokenLoader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <functional>

namespace {

constexpr qint64 kMaxStyleSheetBytes = 4 * 1024 * 1024;

const QRegularExpression &fontTokenPattern()
{
    // The name takes no hyphen, so the bold mark is split off: "font-token: body_1-b" captures
    // "body_1" and "-b". The declaration's own semicolon is not matched and stays behind the
    // expanded text.
    static const QRegularExpression re(QStringLiteral("font-token\\s*:\\s*([a-zA-Z0-9_]+)(-b)?"));
    return re;
}

const QRegularExpression &directivePattern()
{
    static const QRegularExpression re(QStringLiteral("@([a-zA-Z]+):([a-zA-Z0-9_./-]+)"));
    return re;
}

// Replaces every match in one pass; the search resumes after the inserted
// text, so a replacement is never scanned again.
QString replaceAll(QString text, const QRegularExpression &re,
                   const std::function<QString(const QRegularExpressionMatch &)> &replacement)
{
    qsizetype from = 0;
    while (true) {
        const QRegularExpressionMatch m = re.match(text, from);
        if (!m.hasMatch())
            return text;
        const QString with = replacement(m);
        text.replace(m.capturedStart(), m.capturedLength(), with);
        from = m.capturedStart() + with.size();
    }
}

QString joinPath(const QString &baseDir, const QString &relative)
{
    return QDir::cleanPath(baseDir + QLatin1Char('/') + relative);
}

QString absoluteFolderOf(const QString &path)
{
    // Resource paths are cut as plain text: ":/skins/a.qss" gives ":/skins", and ":/a.qss" gives
    // ":".
    if (path.startsWith(QLatin1Char(':'))) {
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        return slash < 0 ? QStringLiteral(":") : path.left(slash);
    }
    return QFileInfo(path).absolutePath();
}

// The files being translated on this thread: an include of one of them would
// never end, so it is left out.
QStringList &openIncludes()
{
    // Per thread, so two threads translating the same file do not mistake each other for a cycle.
    thread_local QStringList files;
    return files;
}

} // namespace

std::optional<QString> ZRQssTranslator::translateFile(const QString &path, const QString &baseDir)
{
    // The absolute path makes relative and absolute spellings of a file compare equal in the list.
    const QString identity = path.startsWith(QLatin1Char(':')) ? path : QFileInfo(path).absoluteFilePath();
    if (openIncludes().contains(identity)) {
        ZRLOG_WARN(StdUI, "[qss] include cycle stopped at '{}'", path);
        // A cycle counts as an empty file, not as a failure, so the including sheet is still
        // translated.
        return QString();
    }
    // Style sheets are small regular files; anything else (a device, a pipe,
    // a runaway file in a skins folder) is not read.
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > kMaxStyleSheetBytes)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    // The limit applies again here, in case the file has grown since its size was checked.
    const QString text = QString::fromUtf8(file.read(kMaxStyleSheetBytes));
    file.close();

    // The entry must be on the list while translate() runs, since nested includes are met there.
    // Removing it afterwards allows the same file to be included again further down.
    openIncludes().append(identity);
    const QString translated = translate(text, baseDir.isEmpty() ? absoluteFolderOf(path) : baseDir);
    openIncludes().removeLast();
    return translated;
}

QString ZRQssTranslator::translate(const QString &text, const QString &baseDir)
{
    const ZRFontTokenLoader &fonts = ZRFontTokenLoader::instance();
    const QString sized = replaceAll(text, fontTokenPattern(), [&fonts](const QRegularExpressionMatch &m) {
        return fonts.expand(m.captured(1), m.capturedLength(2) > 0);
    });
    return replaceAll(sized, directivePattern(), [&baseDir](const QRegularExpressionMatch &m) {
        return resolveRef(m.captured(1), m.captured(2), baseDir);
    });
}

QString ZRQssTranslator::resolveRef(const QString &kind, const QString &argument, const QString &baseDir)
{
    if (kind == QLatin1String("color")) {
        const QString color = ZRColorLoader::instance().getColor(argument);
        // An unknown colour becomes black so that the declaration still has a value.
        return color.isEmpty() ? QStringLiteral("#000000") : color;
    }
    if (kind == QLatin1String("fontweight")) {
        if (argument == QLatin1String("regular"))
            return QStringLiteral("400");
        if (argument == QLatin1String("semibold"))
            return QStringLiteral("600");
        ZRLOG_WARN(StdUI, "[qss] @fontweight 未知参数='{}'（指令被忽略）", argument);
        return {};
    }
    if (kind == QLatin1String("include")) {
        const QString path = joinPath(baseDir, argument);
        // Paths inside the included file resolve against that file's folder, not the includer's
        // base. A file that cannot be read contributes empty text.
        return translateFile(path, absoluteFolderOf(path)).value_or(QString());
    }
    if (kind == QLatin1String("image")) {
        QString path = argument;
        const qsizetype svg = path.indexOf(QLatin1String(".svg"));
        // Only a hyphen right after the extension starts a suffix: "icons/add.svg-H1-Normal"
        // becomes "icons/add.svg", while "icons/add.svg" stays whole.
        if (svg >= 0 && svg + 4 < path.size() && path.at(svg + 4) == QLatin1Char('-'))
            path.truncate(svg + 4);
        return joinPath(baseDir, path);
    }
    // An unknown directive is put back exactly as it was written.
    return QLatin1Char('@') + kind + QLatin1Char(':') + argument;
}
