/*
 * Decides which skin is in effect and moves the whole application to it. A mode preference, the
 * platform's colour scheme or a lock yields a theme, and switchTheme then runs fixed stages: swap
 * the skin's resource file, reload the colour tables, refresh the resolved colours, re-apply the
 * style sheet, and tell listeners. init runs the same loading stages once, after finding the
 * resource files and setting the URL templates through which the loaders here find their files.
 * setMode, unlockTheme and platform changes reach switchTheme only when no lock is held, while
 * lockTheme calls it directly. Timings and a widget count are logged after start-up and after each
 * switch.
 */
#include "ZRStdUI/Theme/ZRThemeManager.h"

#include "ZRCore/Config/IZRConfig.h"
#include "ZRCore/Identity/ZRClientIdentity.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/Theme/ZRColorLoader.h"
#include "ZRStdUI/Theme/ZRColorSchemeProbe.h"
#include "ZRStdUI/Theme/ZRFontRegistration.h"
#include "ZRStdUI/Theme/ZRFontTokenLoader.h"
#include "ZRStdUI/Theme/ZRQssTranslator.h"
#include "ZRStdUI/Theme/ZRScrollBarHoverDriver.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"
#include "ZRStdUI/Theme/ZRUiResUrlTranslator.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QResource>
#include <QWidget>

namespace {

// Raised only by ClearPassScope inside applyQss and read by widgets through inSkinClearPass. It is
// a plain bool, which is enough because styling stays on the main thread.
bool g_inSkinClearPass = false;

struct WidgetCensus
{
    int total = 0;
    int visible = 0;
    int svg = 0;
    int svgVisible = 0;
    int label = 0;
    int checkbox = 0;
    int radiobox = 0;
};

// By class name, so the census needs none of the control classes.
WidgetCensus takeCensus()
{
    WidgetCensus c;
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget *w : widgets) {
        ++c.total;
        const bool visible = w->isVisible();
        c.visible += visible;
        // The chain puts a widget in at most one class, and inherits also matches subclasses.
        // Widgets of other classes raise only total and visible, so the class counts need not add
        // up to total.
        if (w->inherits("ZRSvgWidget")) {
            ++c.svg;
            c.svgVisible += visible;
        } else if (w->inherits("ZRLabel")) {
            ++c.label;
        } else if (w->inherits("ZRCheckBox")) {
            ++c.checkbox;
        } else if (w->inherits("ZRRadioBox")) {
            ++c.radiobox;
        }
    }
    return c;
}

// Nanoseconds as milliseconds with three decimals: 1234567 becomes "1.235".
QString ms(int64_t ns)
{
    return QString::number(double(ns) / 1e6, 'f', 3);
}

void logApplyCost(const char *tag, int64_t translateNs, int64_t applyNs, const WidgetCensus &c)
{
    // The two-string arg call fills %1 and %2 in one pass; each later call fills the lowest marker
    // still left, so the order of the calls must follow the numbering.
    ZRLOG_INFO(StdUI, "[theme-qss] {} {}", tag,
               QStringLiteral("translate=%1 apply=%2 | widgets total=%3 visible=%4 svg=%5 label=%6 checkbox=%7 radiobox=%8")
                   .arg(ms(translateNs), ms(applyNs))
                   .arg(c.total)
                   .arg(c.visible)
                   .arg(c.svg)
                   .arg(c.label)
                   .arg(c.checkbox)
                   .arg(c.radiobox));
}

// Nanoseconds per stage of one switchTheme call. The total comes from its own timer, so it also
// covers the work between the measured stages.
struct SwitchCost
{
    int64_t rccSwap = 0;
    int64_t persist = 0;
    int64_t colorReload = 0;
    int64_t qssTranslate = 0;
    int64_t setStyleSheet = 0;
    int64_t broadcast = 0;
    int64_t total = 0;
};

void logSwitchCost(const SwitchCost &s, const WidgetCensus &c)
{
    ZRLOG_INFO(StdUI, "[theme-switch] costMs {}",
               QStringLiteral("rccSwap=%1 persist=%2 colorReload=%3 qssTranslate=%4 setStyleSheet=%5 broadcast=%6 total=%7")
                   .arg(ms(s.rccSwap), ms(s.persist), ms(s.colorReload), ms(s.qssTranslate), ms(s.setStyleSheet),
                        ms(s.broadcast), ms(s.total)));
    ZRLOG_INFO(StdUI, "[theme-switch] widgets {}",
               QStringLiteral("total=%1 visible=%2 svg=%3 svgVisible=%4 label=%5 checkbox=%6 radiobox=%7")
                   .arg(c.total)
                   .arg(c.visible)
                   .arg(c.svg)
                   .arg(c.svgVisible)
                   .arg(c.label)
                   .arg(c.checkbox)
                   .arg(c.radiobox));
}

// Clears the flag however the style-sheet step is left.
struct ClearPassScope
{
    ClearPassScope() { g_inSkinClearPass = true; }
    ~ClearPassScope() { g_inSkinClearPass = false; }
};

} // namespace

ZRThemeManager &ZRThemeManager::instance()
{
    static ZRThemeManager manager;
    return manager;
}

ZRThemeManager::ZRThemeManager() = default;
ZRThemeManager::~ZRThemeManager() = default;

// The order matters: the theme names the skin file, the registered files decide the URL templates,
// the loaders ask for URLs built on those templates, and the style sheet comes after the colours.
bool ZRThemeManager::init()
{
    m_mode = loadModePreference();
    m_currentTheme = resolveThemeForMode(m_mode);
    ZRClientIdentity::instance().setThemeName(zrThemeName(m_currentTheme));

    m_commonRccPath = findRcc(QStringLiteral("common"));
    m_skinRccPath = findRcc(QLatin1String(zrThemeName(m_currentTheme)));
    // Resource mode needs both files. A skin that was not found has an empty path, which
    // registerRcc rejects, so that alone selects the file system.
    m_useRcc = !m_commonRccPath.isEmpty() && registerRcc(m_commonRccPath) && registerRcc(m_skinRccPath);
    setupUrlTemplates(m_useRcc);
    if (!m_useRcc)
        ZRLOG_INFO(StdUI, "RCC unavailable, using file system mode");

    loadCommonColors();
    loadThemeColors();
    ZRUiResProvider::instance().reloadAll();

    int64_t translateNs = 0;
    int64_t applyNs = 0;
    applyQss(&translateNs, &applyNs);
    logApplyCost("startup", translateNs, applyNs, takeCensus());

    // The flag keeps a repeated init from connecting twice, which would run the slot twice per
    // change. Without a probe there is nothing to follow, and system mode resolves to the white
    // skin.
    if (ZRColorSchemeProbe *probe = ZRColorSchemeProbe::instance(); probe && !m_schemeConnected) {
        connect(probe, &ZRColorSchemeProbe::colorSchemeChanged, this, &ZRThemeManager::onSystemColorSchemeChanged);
        m_schemeConnected = true;
    }
    return true;
}

void ZRThemeManager::unInit()
{
    unregisterRcc(m_skinRccPath);
    unregisterRcc(m_commonRccPath);
}

bool ZRThemeManager::setMode(EnZRThemeMode mode)
{
    if (mode < kZRThemeModeSystem || mode > kZRThemeModeDark)
        mode = kZRThemeModeSystem;
    const EnZRThemeMode before = m_mode;
    m_mode = mode;
    IZRConfig::setInt("app", "theme_mode", mode);
    // Keeps the older key in step, since loadModePreference falls back to it. System mode has no
    // value there, so the key keeps its last one.
    if (mode == kZRThemeModeLight)
        IZRConfig::setInt("app", "theme", 1);
    else if (mode == kZRThemeModeDark)
        IZRConfig::setInt("app", "theme", 0);
    IZRConfig::sync();
    // Runs before modeChanged, so when no lock is held a slot on that signal already sees the new
    // theme in currentTheme.
    applyModeToTheme();
    if (m_mode != before)
        Q_EMIT modeChanged(m_mode);
    return true;
}

EnZRThemeMode ZRThemeManager::mode() const
{
    return m_mode;
}

// Does not look at the lock itself; that is left to applyModeToTheme and
// onSystemColorSchemeChanged. Asking for the current theme does nothing, so no reload, signal or
// message follows.
bool ZRThemeManager::switchTheme(EnZRTheme theme)
{
    if (theme == m_currentTheme)
        return true;
    ZRLOG_INFO(StdUI, "switchTheme: {} -> {}", int(m_currentTheme), int(theme));
    SwitchCost cost;
    QElapsedTimer total;
    total.start();
    QElapsedTimer step;
    step.start();

    // Has to precede the colour reload: in resource mode the URLs are the same for both skins, and
    // the registered file alone decides what they yield.
    swapSkinRcc(theme);
    cost.rccSwap = step.nsecsElapsed();

    m_currentTheme = theme;
    ZRClientIdentity::instance().setThemeName(zrThemeName(theme));

    step.restart();
    reloadThemeColors();
    cost.colorReload = step.nsecsElapsed();

    applyQss(&cost.qssTranslate, &cost.setStyleSheet);

    step.restart();
    // The message is handed over first and the signal emitted second, both after the colours and
    // style sheet were processed, so receivers can read the new values. The measured time includes
    // slots connected directly to themeChanged.
    broadcastThemeChanged(theme);
    Q_EMIT themeChanged(theme);
    cost.broadcast = step.nsecsElapsed();

    // Read before takeCensus, so walking all widgets does not count towards the switch.
    cost.total = total.nsecsElapsed();
    logSwitchCost(cost, takeCensus());
    return true;
}

EnZRTheme ZRThemeManager::currentTheme() const
{
    return m_currentTheme;
}

bool ZRThemeManager::lockTheme(EnZRTheme theme)
{
    if (m_lockedTheme == theme)
        return true;
    // Set before switching, so a setMode call made by a slot during the switch is stored but not
    // applied. Locks do not nest: a second lockTheme with another theme replaces the first, and
    // one unlockTheme releases it.
    m_lockedTheme = theme;
    ZRLOG_INFO(StdUI, "[theme-lock] 锁定生效主题 -> {}（不写偏好）", int(theme));
    return switchTheme(theme);
}

void ZRThemeManager::unlockTheme()
{
    if (!m_lockedTheme)
        return;
    // Must be cleared first, because applyModeToTheme returns early while a lock is held. The
    // theme is then resolved afresh, which picks up preference and platform changes made during
    // the lock.
    m_lockedTheme.reset();
    ZRLOG_INFO(StdUI, "[theme-lock] 解除锁定，按偏好恢复（mode={}）", int(m_mode));
    applyModeToTheme();
}

bool ZRThemeManager::isThemeLocked() const
{
    return m_lockedTheme.has_value();
}

QString ZRThemeManager::getColor(const QString &token) const
{
    return ZRColorLoader::instance().getColor(token);
}

QString ZRThemeManager::resolveSvgIcon(const QString &name)
{
    return ZRUiResUrlTranslator::instance().imageUrl(name);
}

bool ZRThemeManager::inSkinClearPass()
{
    return g_inSkinClearPass;
}

// A valid "theme_mode" wins. Otherwise the older key decides, with 0 for dark and 1 for light: no
// "theme_mode" and "theme" 0 gives dark, and neither key gives system.
EnZRThemeMode ZRThemeManager::loadModePreference()
{
    const int64_t mode = IZRConfig::getInt("app", "theme_mode", -1);
    if (mode >= kZRThemeModeSystem && mode <= kZRThemeModeDark)
        return EnZRThemeMode(mode);
    switch (IZRConfig::getInt("app", "theme", -1)) {
    case 0:
        return kZRThemeModeDark;
    case 1:
        return kZRThemeModeLight;
    default:
        return kZRThemeModeSystem;
    }
}

EnZRTheme ZRThemeManager::resolveThemeForMode(EnZRThemeMode mode)
{
    if (mode == kZRThemeModeLight)
        return kZRThemeWhite;
    if (mode == kZRThemeModeDark)
        return kZRThemeBlack;
    return themeFromColorScheme(systemColorScheme());
}

EnZRColorScheme ZRThemeManager::systemColorScheme()
{
    const ZRColorSchemeProbe *probe = ZRColorSchemeProbe::instance();
    return probe ? probe->colorScheme() : EnZRColorScheme::Unknown;
}

// Only Dark selects black; Unknown, which is also the answer without a probe, falls to white.
EnZRTheme ZRThemeManager::themeFromColorScheme(EnZRColorScheme scheme)
{
    return scheme == EnZRColorScheme::Dark ? kZRThemeBlack : kZRThemeWhite;
}

void ZRThemeManager::onSystemColorSchemeChanged(EnZRColorScheme scheme)
{
    // A change ignored here is not lost, since applyModeToTheme asks the probe again when the lock
    // ends or system mode is chosen.
    if (!m_lockedTheme && m_mode == kZRThemeModeSystem)
        switchTheme(themeFromColorScheme(scheme));
}

void ZRThemeManager::applyModeToTheme()
{
    if (m_lockedTheme) {
        ZRLOG_INFO(StdUI, "[theme-lock] 偏好已保存，生效主题锁定中({})，延后生效", int(*m_lockedTheme));
        return;
    }
    switchTheme(resolveThemeForMode(m_mode));
}

// The application directory comes before the working directory, and "rcc" before its parent, so
// the first hit wins: "white" is tried as rcc/white.rcc, then white.rcc, in each. Returns an empty
// string when none exists.
QString ZRThemeManager::findRcc(const QString &name) const
{
    const QString file = name + QStringLiteral(".rcc");
    const QString appDir = QCoreApplication::applicationDirPath();
    const QString cwd = QDir::currentPath();
    const QString candidates[] = {appDir + QStringLiteral("/rcc/") + file, appDir + QLatin1Char('/') + file,
                                  cwd + QStringLiteral("/rcc/") + file, cwd + QLatin1Char('/') + file};
    for (const QString &candidate : candidates) {
        if (QFile::exists(candidate))
            return QDir::cleanPath(candidate);
    }
    return {};
}

bool ZRThemeManager::registerRcc(const QString &path)
{
    if (!QFile::exists(path)) {
        ZRLOG_WARN(StdUI, "RCC not found: {}", path);
        return false;
    }
    // Qt identifies a registration by file and root together, so unregisterRcc has to pass the
    // same pair.
    if (!QResource::registerResource(path, QString())) {
        ZRLOG_WARN(StdUI, "RCC register failed: {}", path);
        return false;
    }
    ZRLOG_INFO(StdUI, "RCC registered: {}", path);
    return true;
}

void ZRThemeManager::unregisterRcc(const QString &path)
{
    if (path.isEmpty())
        return;
    if (QResource::unregisterResource(path, QString()))
        ZRLOG_INFO(StdUI, "RCC unregistered: {}", path);
}

// The old skin goes out before the new one comes in, because both answer to the same resource
// paths. The path is updated in file-system mode too, but nothing is registered there.
void ZRThemeManager::swapSkinRcc(EnZRTheme theme)
{
    unregisterRcc(m_skinRccPath);
    m_skinRccPath = findRcc(QLatin1String(zrThemeName(theme)));
    if (m_useRcc && !m_skinRccPath.isEmpty())
        registerRcc(m_skinRccPath);
}

void ZRThemeManager::setupUrlTemplates(bool useRcc)
{
    ZRLOG_INFO(StdUI, "setupUrlTemplates use_rcc={}", useRcc ? 1 : 0);
    ZRUiResUrlTranslator &urls = ZRUiResUrlTranslator::instance();
    if (useRcc) {
        urls.setColorTemplate(QStringLiteral(":/color/%1"));
        urls.setImageTemplate(QStringLiteral(":/image/%1"));
        urls.setQssTemplate(QStringLiteral(":/qss/%1"));
        urls.setFontTemplate(QStringLiteral(":/font/%1"));
        return;
    }
    // Taken from the working directory at the time of init; a later change of directory does not
    // move it.
    const QString common = QDir::currentPath() + QStringLiteral("/skins/common");
    urls.setColorTemplate(common + QStringLiteral("/color/%1"));
    urls.setImageTemplate(common + QStringLiteral("/image/%1"));
    urls.setQssTemplate(common + QStringLiteral("/qss/%1"));
    urls.setFontTemplate(common + QStringLiteral("/font/%1"));
}

// Run by init only. The palette and the font tokens are not read again on a theme switch.
void ZRThemeManager::loadCommonColors()
{
    ZRColorLoader &colors = ZRColorLoader::instance();
    const ZRUiResUrlTranslator &urls = ZRUiResUrlTranslator::instance();
    if (!colors.isPaletteLoaded())
        colors.parsePalette(urls.colorUrl(QStringLiteral("color_palette.xml")));
    colors.parseStyle(urls.colorUrl(QStringLiteral("style_comm.xml")));
    ZRFontTokenLoader::instance().load(urls.fontUrl(QStringLiteral("font_token.xml")));
}

void ZRThemeManager::loadThemeColors()
{
    ZRColorLoader &colors = ZRColorLoader::instance();
    const ZRUiResUrlTranslator &urls = ZRUiResUrlTranslator::instance();
    // The colour map first, so the styles' values resolve against it.
    colors.parseColorMap(urls.colorUrl(QStringLiteral("color_map_skin.xml")));
    // Parsed again although loadCommonColors has read it, because its values depend on the colour
    // map just loaded.
    colors.parseStyle(urls.colorUrl(QStringLiteral("style_comm.xml")));
    colors.parseStyle(urls.colorUrl(QStringLiteral("style_skin.xml")));
    colors.loadSvgColorMap(urls.colorUrl(QStringLiteral("svg_color_map.xml")));
}

void ZRThemeManager::reloadThemeColors()
{
    ZRColorLoader::instance().clearThemeData();
    loadThemeColors();
    // Comes last because colours held through ZRTokenColor are shared and updated in place, so the
    // tables must be complete by then.
    ZRUiResProvider::instance().reloadAll();
}

// Both out parameters may be null. When the sheet cannot be translated, the previous one stays,
// applyNs reports 0, and the scroll bar and font steps are skipped.
bool ZRThemeManager::applyQss(int64_t *translateNs, int64_t *applyNs)
{
    QElapsedTimer timer;
    timer.start();
    const QString url = ZRUiResUrlTranslator::instance().qssUrl(QStringLiteral("app.css"));
    const std::optional<QString> qss = ZRQssTranslator::translateFile(url, QString());
    if (translateNs)
        *translateNs = timer.nsecsElapsed();
    if (!qss) {
        ZRLOG_WARN(StdUI, "CSS not found: {}", url);
        if (applyNs)
            *applyNs = 0;
        return false;
    }

    timer.restart();
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (app) {
        {
            // The inner block ends the clear pass before the real sheet is set. If the flag were
            // still up then, widgets would skip the restyling they need.
            ClearPassScope clearPass;
            app->setStyleSheet(QString());
        }
        app->setStyleSheet(*qss);
    }
    zrInstallScrollBarHoverDriver();
    if (applyNs)
        *applyNs = timer.nsecsElapsed();

    timer.restart();
    // Runs after every successful style sheet change, start-up included. Its time is logged
    // separately and is not part of applyNs.
    const bool fontOk = zrfontreg::applyUiFontFamily();
    ZRLOG_INFO(StdUI, "[skin] 重铺后重下发 UI 字体族 ok={} 耗时={}", fontOk, timer.elapsed());
    ZRLOG_INFO(StdUI, "QSS applied, size={}", qss->size());
    return true;
}

void ZRThemeManager::broadcastThemeChanged(EnZRTheme theme)
{
    auto body = std::make_shared<ZRMessageBody>();
    body->set_p1(uint64_t(theme));
    IZRMessageDispatch::postAsync(kZRMsg_ThemeChanged, body);
}
