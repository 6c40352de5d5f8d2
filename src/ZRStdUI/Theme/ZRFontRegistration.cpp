#include "ZRStdUI/Theme/ZRFontRegistration.h"

#include "ZRCore/Log/ZRLogMacros.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>

#include <optional>

namespace {

const QString kNumericFamily = QStringLiteral("MiNum");
const QString kUiFamily = QStringLiteral("Microsoft YaHei");

// The folder the numeric fonts are read from: beside the program, unless a
// test pointed it elsewhere before the first registration.
QString &fontFolderOverride()
{
    static QString folder;
    return folder;
}

} // namespace

namespace zrfontreg {

void setNumericFontFolderForTest(const QString &folder)
{
    fontFolderOverride() = folder;
}

bool registerNumericFont()
{
    static std::optional<bool> result;
    if (result)
        return *result;

    const QString folder = fontFolderOverride().isEmpty()
                               ? QCoreApplication::applicationDirPath() + QStringLiteral("/fonts")
                               : fontFolderOverride();
    const QString files[] = {QStringLiteral("MiNum-Regular.ttf"), QStringLiteral("MiNum-Semibold.ttf")};
    const int tried = int(std::size(files));
    int registered = 0;
    for (const QString &name : files) {
        const QString path = folder + QLatin1Char('/') + name;
        const QFileInfo file(path);
        if (!file.isFile() || !file.isReadable()) {
            ZRLOG_WARN(StdUI, "[font] 数字字体资产打不开 path='{}'（数字文本将回退到 UI 家族）", path);
            continue;
        }
        const qint64 bytes = file.size();
        if (bytes == 0) {
            ZRLOG_WARN(StdUI, "[font] 数字字体资产为空 path='{}'", path);
            continue;
        }
        // Registered by path, the font is read from its file as glyphs are
        // needed rather than held as a copy in memory.
        const int id = QFontDatabase::addApplicationFont(path);
        if (id < 0) {
            ZRLOG_WARN(StdUI,
                       "[font] 数字字体注册失败 file='{}' bytes={} —— Qt 拒绝该资产（格式不被支持或数据损坏；注意 WOFF/WOFF2 在 Windows 上必然失败）",
                       name, bytes);
            continue;
        }
        ++registered;
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        const QStringList styles = families.isEmpty() ? QStringList() : QFontDatabase::styles(families.first());
        ZRLOG_INFO(StdUI, "[font] 数字字体已注册 file='{}' fontId={} families=[{}] styles=[{}]", name, id,
                   families.join(QStringLiteral(", ")), styles.join(QStringLiteral(", ")));
    }
    if (registered < tried) {
        ZRLOG_WARN(StdUI, "[font] 数字字体只注册成功 {}/{} 档，dir='{}'", registered, tried, folder);
        result = false;
        return false;
    }
    QFont probe;
    probe.setFamilies(zrNumericFontFamilies());
    probe.setPixelSize(12);
    probe.setWeight(QFont::Normal);
    const QString resolved = QFontInfo(probe).family();
    ZRLOG_INFO(StdUI, "[font] 数字家族 request='{}' resolved='{}' files={}/{}", kNumericFamily, resolved, registered, tried);
    result = resolved == kNumericFamily;
    if (!*result)
        ZRLOG_WARN(StdUI, "[font] 数字家族未被解析为请求值（request='{}' resolved='{}'）—— 数字字形将与设计稿不符",
                   kNumericFamily, resolved);
    return *result;
}

bool applyUiFontFamily()
{
    QFont font = QApplication::font();
    font.setFamily(kUiFamily);
    font.setWeight(QFont::Normal);
    QApplication::setFont(font);
    const QString resolved = QFontInfo(font).family();
    ZRLOG_INFO(StdUI, "[font] request='{}' resolved='{}' pointSize={}", kUiFamily, resolved, font.pointSize());
    return resolved == kUiFamily;
}

} // namespace zrfontreg

QStringList zrNumericFontFamilies()
{
    return {kNumericFamily, kUiFamily};
}

QFont zrNumberFont(int pixelSize, int weight)
{
    QFont font;
    const QStringList families = zrNumericFontFamilies();
    if (!families.isEmpty())
        font.setFamilies(families);
    if (pixelSize > 0)
        font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    return font;
}
