/*
 * Builds the cache's folder and file names from outside text and series types, and creates and
 * tests the folders that hold them.
 */
#include "ZRBizData/Quote/KlineCache/ZRKlineCachePaths.h"

#include "ZRBizData/Quote/Kline/ZRKlineTypeNames.h"
#include "ZRCore/Utils/ZRPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString zrSanitizePathPart(const QString &text)
{
    QString out;
    out.reserve(text.size());
    bool onlyDots = true;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Different texts can end up with one name: "a/b" and "a:b" both become "a_b". The name
        // alone does not identify a code, which is why the store also compares the code in the
        // file header.
        const bool keep = (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9')
            || u == u'-' || u == u'.' || u == u'_';
        out.append(keep ? c : QChar(u'_'));
        onlyDots = onlyDots && u == u'.';
    }
    if (out.isEmpty())
        return QStringLiteral("unknown");
    if (onlyDots)
        out.fill(u'_');
    return out;
}

QString zrKlineFileName(ZRKlineType type, ZRAdjustType adjust)
{
    return QStringLiteral("%1_%2.klc").arg(zrKlineTypeName(type), zrKlineAdjustName(adjust));
}

bool zrMakePrivateDir(const QString &path)
{
    if (path.isEmpty())
        return false;
    ZRPaths::ensureWritableDir(QDir::cleanPath(QDir(path).absolutePath()).toStdString());
    return QFileInfo(path).isDir();
}

bool zrProbeWritableDir(const QString &path)
{
    if (!zrMakePrivateDir(path))
        return false;
    // That the folder exists does not prove that files can be created in it, so one is.
    QFile probe(QDir(path).filePath(QStringLiteral(".zr_write_probe")));
    if (!probe.open(QIODevice::WriteOnly))
        return false;
    probe.close();
    probe.remove();
    return true;
}
