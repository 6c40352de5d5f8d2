/*
 * Builds small white and black skins plus a common folder for the theme tests, and gives the style
 * sheet text that a correct translation must produce. writeFixtureSkins lays out the XML, CSS and
 * SVG sources; buildFixtureRccFolder runs it and then passes each folder to buildRcc, which calls
 * Qt's rcc tool. fixtureAppCss and expectedAppCss are a pair: a change to the input sheet, to the
 * files it includes or to the font tokens must be matched in the expected text, down to the blank
 * lines.
 */
#pragma once

// Fixture skins written by the tests and compiled with Qt's rcc at test time.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QString>

#include <ostream>

// Readable failure messages for texts.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace zrtest {

// Creates missing parent folders and replaces any earlier content. A short write counts as
// failure, and the file is closed when f goes out of scope on return.
inline bool writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(content) == content.size();
}

// Compiles every file under sourceDir into a binary resource file, each at
// its relative path under ":/".
inline bool buildRcc(const QString &sourceDir, const QString &out)
{
    QByteArray qrc = "<RCC><qresource prefix=\"/\">\n";
    const QDir dir(sourceDir);
    QStringList files;
    // A lambda cannot name itself, so it receives itself as the first argument. The explicit void
    // return type is needed because the recursive call comes before a return type could be
    // deduced.
    const auto collect = [&](const auto &self, const QString &sub) -> void {
        const QDir d(dir.filePath(sub));
        for (const QFileInfo &fi : d.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            // Paths stay relative to sourceDir: sub "color" with file "style_skin.xml" gives
            // "color/style_skin.xml", while top-level files get no leading slash.
            const QString rel = sub.isEmpty() ? fi.fileName() : sub + QLatin1Char('/') + fi.fileName();
            if (fi.isDir())
                self(self, rel);
            else
                files << rel;
        }
    };
    collect(collect, QString());
    // The alias fixes the resource name to the relative path; the element text is the real
    // location that rcc reads.
    for (const QString &rel : files)
        qrc += "<file alias=\"" + rel.toUtf8() + "\">" + dir.filePath(rel).toUtf8() + "</file>\n";
    qrc += "</qresource></RCC>\n";
    const QString qrcPath = out + QStringLiteral(".qrc");
    if (!writeFile(qrcPath, qrc))
        return false;
    QDir().mkpath(QFileInfo(out).absolutePath());
    const QString rcc = QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + QStringLiteral("/rcc");
    // This blocks until rcc ends. A tool that cannot start or that crashes yields a negative code,
    // so the zero test below covers those cases as well.
    const int code = QProcess::execute(rcc, {QStringLiteral("--binary"), QStringLiteral("-o"), out, qrcPath});
    // The temporary list is removed whether or not rcc succeeded.
    QFile::remove(qrcPath);
    return code == 0 && QFileInfo::exists(out);
}

// The fixture's style sheet, and what it must translate to.
inline QByteArray fixtureAppCss()
{
    // The sheet mixes references that must be replaced with text that must survive: "@color
    // :ct-text-h1" has a space before the colon and "@unknown:kept" has no known kind, so both
    // come out unchanged.
    return "QWidget { font-token: body; color: @color:ct-text-h1; }\n"
           "QLabel#title { font-token:body-b; font-weight: @fontweight:semibold; }\n"
           "QLabel#gone { font-token: missing; }\n"
           "QPushButton { background: @color:style_skin_stdui_btn_primary/background; "
           "image: url(@image:../image/arrow_12.svg-H2-Hover); }\n"
           "QFrame { border-image: url(@image:../image/logo.png); color: @color :ct-text-h1; }\n"
           "QCheckBox { width: @unknown:kept; }\n"
           "@include:sub/inc.css\n"
           "@include:sub/cycle.css\n";
}

// The image path is relative to this sheet's own folder, sub/, so it must resolve to
// sub/icons/dot.svg and not to icons/dot.svg beside app.css.
inline QByteArray fixtureIncludeCss()
{
    return "QSlider { image: url(@image:icons/dot.svg); font-token: caption; }\n";
}

// The sheet includes itself. The inner include must expand to nothing, which leaves its newline
// behind; with the newline after the outer include, the expected text ends in three newlines.
inline QByteArray fixtureCycleCss()
{
    return "QMenu { color: @color:ct-block-page; }\n@include:cycle.css\n";
}

// The translation of fixtureAppCss for the skin whose text and page colours are given.
inline QString expectedAppCss(const QString &qssDir, const QString &text, const QString &page, const QString &button)
{
    // For a qssDir of "/t/common/qss" this gives "/t/common/image", the cleaned form that
    // translated image references take.
    const QString imageDir = QDir::cleanPath(qssDir + QStringLiteral("/../image"));
    // The doubled semicolons are intended: a font token expands to declarations that end in their
    // own semicolon, and the one from the source follows. A missing token expands to nothing, so
    // only the source's semicolon remains.
    return QStringLiteral("QWidget { font-size:13px; font-weight:400;; color: %1; }\n").arg(text)
           + QStringLiteral("QLabel#title { font-size:13px; font-weight:600;; font-weight: 600; }\n")
           + QStringLiteral("QLabel#gone { ; }\n")
           + QStringLiteral("QPushButton { background: %1; image: url(%2/arrow_12.svg); }\n").arg(button, imageDir)
           + QStringLiteral("QFrame { border-image: url(%1/logo.png); color: @color :ct-text-h1; }\n").arg(imageDir)
           + QStringLiteral("QCheckBox { width: @unknown:kept; }\n")
           + QStringLiteral("QSlider { image: url(%1/sub/icons/dot.svg); font-size:12px;; }\n\n").arg(qssDir)
           + QStringLiteral("QMenu { color: %1; }\n\n\n").arg(page);
}

// Writes common/, white/ and black/ source folders under root.
inline void writeFixtureSkins(const QString &root)
{
    writeFile(root + "/common/color/color_palette.xml",
              "<palette><color name=\"ck-blue\">#1E6FFF</color><color name=\"ck-white\">#FFFFFF</color>"
              "<color name=\"ck-black\">#000000</color></palette>");
    // Each skin defines this same style with ck-blue as its background. A result with #000000
    // therefore shows that the common block won over the skin's block.
    writeFile(root + "/common/color/style_comm.xml",
              "<styles><style name=\"style_skin_stdui_btn_primary\"><item name=\"background\">ck-black</item>"
              "<item name=\"text\">#222222</item></style></styles>");
    // "body" has a separate bold weight, so "body-b" expands to 600. "caption" has no weight at
    // all, so its expansion holds a size only.
    writeFile(root + "/common/font/font_token.xml",
              "<t><font_token name=\"body\"><font_size>13</font_size><line_height>20</line_height>"
              "<weight>400</weight><bold_weight>600</bold_weight></font_token>"
              "<font_token name=\"caption\"><font_size>12</font_size></font_token></t>");
    writeFile(root + "/common/qss/app.css", fixtureAppCss());
    writeFile(root + "/common/qss/sub/inc.css", fixtureIncludeCss());
    writeFile(root + "/common/qss/sub/cycle.css", fixtureCycleCss());
    // Only common/ gets this image, while x.svg goes into white/ and black/ with different content
    // and not into common/.
    writeFile(root + "/common/image/only-common.svg", "<svg>common</svg>");
    struct Skin
    {
        const char *name;
        const char *text;
        // Holds a palette name rather than a colour, so the page token has to go through
        // color_palette.xml: "ck-white" becomes #FFFFFF.
        const char *page;
    };
    for (const Skin &s : {Skin{"white", "#111111", "ck-white"}, Skin{"black", "#EEEEEE", "ck-black"}}) {
        const QString dir = root + QLatin1Char('/') + QLatin1String(s.name);
        // Besides the shared tokens, each map has one that the other skin lacks, ct-only-white or
        // ct-only-black. The leading QByteArray makes the plus signs join text, since two char
        // pointers cannot be added.
        writeFile(dir + "/color/color_map_skin.xml",
                  QByteArray("<map><color name=\"ct-text-h1\">") + s.text + "</color><color name=\"ct-block-page\">"
                      + s.page + "</color><color name=\"ct-only-" + s.name + "\">#ABCDEF</color></map>");
        writeFile(dir + "/color/style_skin.xml",
                  QByteArray("<styles><style name=\"style_skin_stdui_btn_primary\"><item name=\"background\">ck-blue"
                             "</item></style><style name=\"style_skin_stdui_btn_danger\"><item name=\"background\">")
                      + s.text + "</item><item name=\"text\">" + s.text + "</item></style></styles>");
        // The normal state names a token and so follows the skin, #111111 or #EEEEEE; the hover
        // state is the same literal in both.
        writeFile(dir + "/color/svg_color_map.xml",
                  "<m><icon name=\"ct-icon-h1\"><color name=\"normal\">ct-text-h1</color>"
                  "<color name=\"hover\">#FF0000</color></icon></m>");
        writeFile(dir + "/image/x.svg", QByteArray("<svg>") + s.name + " x</svg>");
    }
}

// The fixture skins compiled into root/rcc/{common,white,black}.rcc, ready
// for the theme manager to find with root as the working folder.
inline bool buildFixtureRccFolder(const QString &root)
{
    // Sources stay under src/, apart from the compiled files in rcc/. The loop stops at the first
    // folder that fails to compile.
    const QString src = root + QStringLiteral("/src");
    writeFixtureSkins(src);
    for (const char *skin : {"common", "white", "black"}) {
        if (!buildRcc(src + QLatin1Char('/') + QLatin1String(skin), root + QStringLiteral("/rcc/") + QLatin1String(skin) + ".rcc"))
            return false;
    }
    return true;
}

} // namespace zrtest
