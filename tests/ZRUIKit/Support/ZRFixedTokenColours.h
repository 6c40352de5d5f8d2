#pragma once

// Colours a panel test can state in advance: every colour token of the
// shipped skins reads its own opaque colour, derived from the token's name
// alone, so a pixel is checked against fixedTokenColour("ct-..."). Icon
// colour sets follow their tokens; styles keep the light skin's values.
// Header-only, for test programs that link ZRStdUI (the fake services do not
// need it); reads the skin tables the build copies to ZR_BIN_DIR.
#include "ZRStdUI/Theme/ZRColorLoader.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"

#include <QColor>
#include <QFile>
#include <QStringList>
#include <QTemporaryFile>
#include <QXmlStreamReader>

namespace zrtest {

// FNV-1a over the name's UTF-16 units: the same colour in every run and build.
inline QColor fixedTokenColour(const QString &token)
{
    quint32 hash = 2166136261u;
    for (const QChar c : token) {
        hash ^= c.unicode();
        hash *= 16777619u;
    }
    return QColor::fromRgb(QRgb(0xFF000000u | (hash & 0xFFFFFFu)));
}

// Names of the tokens a colour-map file defines.
inline QStringList colourTokensOf(const QString &mapPath)
{
    QFile file(mapPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList names;
    QXmlStreamReader reader(&file);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1StringView("color"))
            names.append(reader.attributes().value(QLatin1StringView("name")).toString());
    }
    return names;
}

// Replaces the loaded colour tables; false when the skin tables are missing.
inline bool useFixedTokenColours()
{
    const QString dir = QStringLiteral(ZR_BIN_DIR "/skins/common/color/");
    const QStringList tokens = colourTokensOf(dir + QStringLiteral("color_map_skin.xml"));
    if (tokens.isEmpty())
        return false;
    QByteArray map = "<colormap>\n";
    for (const QString &token : tokens)
        map += "<color name=\"" + token.toUtf8() + "\">" + fixedTokenColour(token).name().toUtf8() + "</color>\n";
    map += "</colormap>\n";
    QTemporaryFile mapFile;
    if (!mapFile.open() || mapFile.write(map) != map.size() || !mapFile.flush())
        return false;

    ZRColorLoader &loader = ZRColorLoader::instance();
    loader.clearAll();
    const bool loaded = loader.parsePalette(dir + QStringLiteral("color_palette.xml"))
                        && loader.parseColorMap(mapFile.fileName())
                        && loader.parseStyle(dir + QStringLiteral("style_comm.xml"))
                        && loader.parseStyle(dir + QStringLiteral("style_skin.xml"))
                        && loader.loadSvgColorMap(dir + QStringLiteral("svg_color_map.xml"));
    ZRUiResProvider::instance().reloadAll();
    return loaded;
}

} // namespace zrtest
