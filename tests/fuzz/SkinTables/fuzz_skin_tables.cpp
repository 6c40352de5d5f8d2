// Skin tables and the style sheet: any bytes, read as each table file and
// translated as a style sheet, leave the tables usable and give a bounded text.
#include "ZRFuzzSupport.h"

#include "ZRStdUI/Theme/ZRColorLoader.h"
#include "ZRStdUI/Theme/ZRFontTokenLoader.h"
#include "ZRStdUI/Theme/ZRQssTranslator.h"

#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zrfuzz::ensureApp();
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("table.xml"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    ZRColorLoader &colors = ZRColorLoader::instance();
    colors.clearAll();
    colors.parsePalette(path);
    colors.parseColorMap(path);
    colors.parseStyle(path);
    colors.loadSvgColorMap(path);
    ZRFontTokenLoader::instance().load(path);
    for (const char *token : {"ct-a", "ck-a", "style/item", "/x", ""})
        colors.getColor(QLatin1String(token));

    // Tables and style sheet come from the same bytes, so every replacement
    // is bounded by them: no text grows by rescanning its own output.
    const QString css = QString::fromUtf8(zrfuzz::bytes(data, size));
    const QString out = ZRQssTranslator::translate(css, dir.path());
    ZR_FUZZ_CHECK(out.size() <= 64 * (css.size() + 1) + 4096);
    const auto file = ZRQssTranslator::translateFile(path, QString());
    ZR_FUZZ_CHECK(file.has_value());
    return 0;
}
