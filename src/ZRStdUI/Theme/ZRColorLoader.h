#pragma once

#include "ZRStdUI/Theme/ZRSvgColors.h"
#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QMap>
#include <QSet>
#include <QString>

#include <memory>

class QXmlStreamReader;

// The colour and style tables of the skin, read from XML files:
//   palette      "ck-" key       -> colour text ("color_palette.xml")
//   colour map   "ct-" token     -> colour text ("color_map_skin.xml")
//   styles       style name      -> item name -> value ("style_comm.xml", "style_skin.xml")
//   SVG colours  icon colour name -> four state colours ("svg_color_map.xml")
// References are resolved one level while a file is read, so most lookups
// are one map search. Readers never empty a table first: the theme manager
// clears before it reloads. Main thread only.
class ZRSTDUI_EXPORT ZRColorLoader
{
public:
    static ZRColorLoader &instance();

    bool isPaletteLoaded() const;
    // Each returns false when the file cannot be opened or the XML is
    // malformed; what was read before an error stays.
    bool parsePalette(const QString &path);
    bool parseColorMap(const QString &path);
    bool parseStyle(const QString &path);
    bool loadSvgColorMap(const QString &path);

    // The colour text of a colour token, palette key, "style/item" reference
    // or literal; empty when the token is not defined.
    QString getColor(const QString &token) const;
    QMap<QString, QString> getStyle(const QString &name) const;
    std::shared_ptr<const ZRSvgColors> getSvgColors(const QString &name) const;

    void clearAll();
    // Everything but the palette.
    void clearThemeData();

    ZRColorLoader(const ZRColorLoader &) = delete;
    ZRColorLoader &operator=(const ZRColorLoader &) = delete;

private:
    ZRColorLoader();
    ~ZRColorLoader();

    bool parseStyleFile(const QString &path, QSet<QString> &visited);
    void parseStyleBlock(QXmlStreamReader &reader);
    ZRSvgColors parseSvgIconColors(QXmlStreamReader &reader) const;
    QString resolveColor(const QString &text) const;
    // The one-level resolution, or the text as written when it resolves to nothing.
    QString resolvedOrAsWritten(const QString &text) const;

    QMap<QString, QString> m_palette;
    QMap<QString, QString> m_colorMap;
    QMap<QString, QMap<QString, QString>> m_styles;
    QMap<QString, std::shared_ptr<const ZRSvgColors>> m_svgColors;
};
