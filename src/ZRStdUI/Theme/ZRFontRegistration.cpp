/*
 * Loads the numeric font files, checks that their family really resolves, sets the interface font
 * and builds fonts for figures. The work is split in two: one step adds the files and only records
 * what happened, and registerNumericFont() later turns those records into log lines and a result.
 * Both share one function-local record guarded by a once flag, so the order of the two calls does
 * not matter.
 */
#include "ZRStdUI/Theme/ZRFontRegistration.h"

#include "ZRCore/Log/ZRLogMacros.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>

#include <iterator>
#include <mutex>
#include <optional>

namespace {

const QString kNumericFamily = QStringLiteral("MiNum");
const QString kUiFamily = QStringLiteral("Microsoft YaHei");
const char *const kNumericFiles[] = {"MiNum-Regular.ttf", "MiNum-Semibold.ttf"};
constexpr int kNumericFileCount = int(std::size(kNumericFiles));

// The folder the numeric fonts are read from: beside the program, unless a
// test pointed it elsewhere before the files were first added.
QString &fontFolderOverride()
{
    static QString folder;
    return folder;
}

// What adding one numeric font file gave; logged by the main thread.
struct NumericFile
{
    QString path;
    qsizetype bytes = -1; // -1: the file did not open
    int id = -1;
    QStringList families;
    QStringList styles;
};

struct NumericFiles
{
    std::once_flag added;
    QString folder;
    NumericFile files[kNumericFileCount];
};

NumericFiles &numericFiles()
{
    static NumericFiles files;
    return files;
}

} // namespace

namespace zrfontreg {

void setNumericFontFolderForTest(const QString &folder)
{
    fontFolderOverride() = folder;
}

void addNumericFontFiles()
{
    NumericFiles &state = numericFiles();
    // A caller that arrives while another thread is adding the files waits here until that is
    // finished. This is why registerNumericFont() can read the records afterwards without a lock.
    std::call_once(state.added, [&state] {
        // The default folder comes from the application object, which must therefore exist by now.
        state.folder = fontFolderOverride().isEmpty()
                           ? QCoreApplication::applicationDirPath() + QStringLiteral("/fonts")
                           : fontFolderOverride();
        for (int i = 0; i < kNumericFileCount; ++i) {
            NumericFile &entry = state.files[i];
            entry.path = state.folder + QLatin1Char('/') + QLatin1String(kNumericFiles[i]);
            const QFileInfo file(entry.path);
            // Each early exit leaves a distinct trace for the log: bytes -1 for a missing or
            // unreadable file, bytes 0 for an empty one, and id -1 with a positive size for one
            // the font database refused.
            if (!file.isFile() || !file.isReadable())
                continue;
            entry.bytes = file.size();
            if (entry.bytes == 0)
                continue;
            // Registered by path, the font is read from its file as glyphs
            // are needed rather than held as a copy in memory.
            entry.id = QFontDatabase::addApplicationFont(entry.path);
            if (entry.id < 0)
                continue;
            entry.families = QFontDatabase::applicationFontFamilies(entry.id);
            if (!entry.families.isEmpty())
                entry.styles = QFontDatabase::styles(entry.families.first());
        }
    });
}

bool registerNumericFont()
{
    // Failures are remembered too, so a later call neither retries nor logs again. The plain
    // static has no lock around its assignment, hence the main-thread rule.
    static std::optional<bool> result;
    if (result)
        return *result;

    addNumericFontFiles();
    const NumericFiles &state = numericFiles();
    int registered = 0;
    for (int i = 0; i < kNumericFileCount; ++i) {
        const NumericFile &entry = state.files[i];
        if (entry.bytes < 0) {
            ZRLOG_WARN(StdUI, "[font] 数字字体资产打不开 path='{}'（数字文本将回退到 UI 家族）", entry.path);
        } else if (entry.bytes == 0) {
            ZRLOG_WARN(StdUI, "[font] 数字字体资产为空 path='{}'", entry.path);
        } else if (entry.id < 0) {
            ZRLOG_WARN(StdUI,
                       "[font] 数字字体注册失败 file='{}' bytes={} —— Qt 拒绝该资产（格式不被支持或数据损坏；注意 WOFF/WOFF2 在 Windows 上必然失败）",
                       kNumericFiles[i], entry.bytes);
        } else {
            ++registered;
            ZRLOG_INFO(StdUI, "[font] 数字字体已注册 file='{}' fontId={} families=[{}] styles=[{}]", kNumericFiles[i],
                       entry.id, entry.families.join(QStringLiteral(", ")), entry.styles.join(QStringLiteral(", ")));
        }
    }
    // One file out of two already counts as failure, and the family is then not resolved at all.
    if (registered < kNumericFileCount) {
        ZRLOG_WARN(StdUI, "[font] 数字字体只注册成功 {}/{} 档，dir='{}'", registered, kNumericFileCount, state.folder);
        result = false;
        return false;
    }
    QFont probe;
    probe.setFamilies(zrNumericFontFamilies());
    probe.setPixelSize(12);
    probe.setWeight(QFont::Normal);
    // QFontInfo reports the font that was actually matched, so a silent fallback to the interface
    // family shows up as a different name.
    const QString resolved = QFontInfo(probe).family();
    ZRLOG_INFO(StdUI, "[font] 数字家族 request='{}' resolved='{}' files={}/{}", kNumericFamily, resolved, registered,
               kNumericFileCount);
    result = resolved == kNumericFamily;
    if (!*result)
        ZRLOG_WARN(StdUI, "[font] 数字家族未被解析为请求值（request='{}' resolved='{}'）—— 数字字形将与设计稿不符",
                   kNumericFamily, resolved);
    return *result;
}

bool applyUiFontFamily()
{
    // Starting from the current default font keeps its size and other attributes; only family and
    // weight are replaced.
    QFont font = QApplication::font();
    font.setFamily(kUiFamily);
    font.setWeight(QFont::Normal);
    QApplication::setFont(font);
    const QString resolved = QFontInfo(font).family();
    ZRLOG_INFO(StdUI, "[font] request='{}' resolved='{}' pointSize={}", kUiFamily, resolved, font.pointSize());
    // The font has been applied either way; the result only reports whether the requested family
    // was matched.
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
    // QFont accepts only pixel sizes above 0, so with 0 or less the font keeps its default size.
    if (pixelSize > 0)
        font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    return font;
}
