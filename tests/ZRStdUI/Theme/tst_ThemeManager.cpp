/*
 * Runs the theme manager against small fixture skins laid out on disk in two ways, one with the
 * skins compiled and one with loose skin folders. The suite builds both trees once; a test picks
 * one through the working directory, then writes the stored preferences and calls init, since the
 * start theme comes from them. The fixture records the manager's signal and the dispatcher's
 * message in one list, so their order can be compared. The manager, the scheme probe and the
 * application style sheet are shared by the whole process, so set-up and tear-down put them back
 * to a known state. The last test uses the probe alone, without the fixture.
 */
#include "ZRThemeFixture.h"

#include "../../common/ZRTestLogCapture.h"
#include "ZRCore/Config/IZRConfig.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/Theme/ZRColorLoader.h"
#include "ZRStdUI/Theme/ZRColorSchemeProbe.h"
#include "ZRStdUI/Theme/ZRThemeManager.h"
#include "ZRStdUI/Theme/ZRTokenColor.h"
#include "ZRStdUI/Theme/ZRUiResUrlTranslator.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// A file that can't be opened gives a null string, so a comparison with expected text fails in the
// test rather than here. Paths starting with ":/" read from the registered resources.
QString readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A widget that notes, for each style change, whether the skin-clear pass was on.
class ClearPassProbe : public QWidget
{
public:
    // In order of arrival, one entry per style change. Reading inSkinClearPass inside changeEvent
    // works because the flag is sampled while the manager is still applying the sheet.
    std::vector<bool> passes;

protected:
    void changeEvent(QEvent *e) override
    {
        if (e->type() == QEvent::StyleChange)
            passes.push_back(ZRThemeManager::inSkinClearPass());
        // The base class still has to see the event, or the widget would not take up the new
        // style.
        QWidget::changeEvent(e);
    }
};

class ThemeManagerTest : public ::testing::Test
{
protected:
    // Both trees live under s_root, which outlasts the single tests, so the compiling is done
    // once. A failing ASSERT leaves this function early, with the trees after it unbuilt.
    static void SetUpTestSuite()
    {
        s_root = std::make_unique<QTemporaryDir>();
        const QString src = s_root->filePath(QStringLiteral("src"));
        zrtest::writeFixtureSkins(src);
        // Resource mode: all three compiled.
        ASSERT_TRUE(zrtest::buildFixtureRccFolder(s_root->filePath(QStringLiteral("rccmode"))));
        // File-system mode: no white.rcc, tables in skins/common, images per skin.
        const QString fs = s_root->filePath(QStringLiteral("fsmode"));
        // The common resource is the one compiled file in this tree. It comes from src, which the
        // moves below don't touch.
        ASSERT_TRUE(zrtest::buildRcc(src + QStringLiteral("/common"), fs + QStringLiteral("/rcc/common.rcc")));
        zrtest::writeFixtureSkins(fs + QStringLiteral("/tmp"));
        // Renaming doesn't create a missing parent folder, so skins has to exist before common,
        // white and black are moved into it.
        QDir().mkpath(fs + QStringLiteral("/skins"));
        QDir(fs + QStringLiteral("/tmp/common")).rename(fs + QStringLiteral("/tmp/common"), fs + QStringLiteral("/skins/common"));
        // The three tables start out in the white fixture and are copied while tmp/white is still
        // there; the renames below take that source path away.
        for (const char *name : {"color_map_skin.xml", "style_skin.xml", "svg_color_map.xml"})
            QFile::copy(fs + QStringLiteral("/tmp/white/color/") + QLatin1String(name),
                        fs + QStringLiteral("/skins/common/color/") + QLatin1String(name));
        for (const char *skin : {"white", "black"})
            QDir().rename(fs + QStringLiteral("/tmp/") + QLatin1String(skin), fs + QStringLiteral("/skins/") + QLatin1String(skin));
    }
    static void TearDownTestSuite() { s_root.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(config.isValid());
        m_cwd = QDir::currentPath();
        // The manager finds its skins from the working directory, so this must come before init.
        // Resource mode is the default, and the file system test changes the directory again
        // before it starts the manager.
        QDir::setCurrent(s_root->filePath(QStringLiteral("rccmode")));
        // The colour loader outlives a test, so colours loaded by the previous one are dropped
        // first.
        ZRColorLoader::instance().clearAll();
        IZRConfig::init(config.path().toStdString());
        IZRMessageDispatch::init();
        // The dispatcher must be initialised before anything is bound to it. The body's p1 is the
        // theme number, written as "message3:1" for white.
        IZRMessageDispatch::bind(kZRMsg_ThemeChanged,
                                 [this](ZRMsgId, std::shared_ptr<ZRMessageBody> body) {
                                     events.push_back(QStringLiteral("message3:%1").arg(body->p1()));
                                 },
                                 &receiver);
        // The manager outlives the fixture. With receiver as context, Qt ends the connection when
        // the fixture is destroyed, so the captured this is not used after that.
        QObject::connect(&manager(), &ZRThemeManager::themeChanged, &receiver,
                [this](EnZRTheme t) { events.push_back(QStringLiteral("signal:%1").arg(int(t))); });
    }
    void TearDown() override
    {
        // Pins the platform scheme to light, so a dark override or a cleared one doesn't leak into
        // the next test.
        probe()->setOverride(EnZRColorScheme::Light);
        manager().unlockTheme();
        // Two tests have already called unInit by the time they get here, so it also runs on a
        // manager that is shut down.
        manager().unInit();
        IZRMessageDispatch::unInit();
        IZRConfig::unInit();
        qApp->setStyleSheet(QString());
        // Leaves s_root's folders, which TearDownTestSuite deletes, so later code doesn't run in a
        // directory that is gone.
        QDir::setCurrent(m_cwd);
    }
    static ZRThemeManager &manager() { return ZRThemeManager::instance(); }
    static ZRColorSchemeProbe *probe() { return ZRColorSchemeProbe::instance(); }
    // A negative argument leaves that key as it is. Start-up events are delivered and then
    // cleared, so a test sees just what its own steps cause. The ASSERT on init ends this helper,
    // not the calling test.
    void startWith(int themeMode, int theme = -1)
    {
        if (themeMode >= 0)
            IZRConfig::setInt("app", "theme_mode", themeMode);
        if (theme >= 0)
            IZRConfig::setInt("app", "theme", theme);
        ASSERT_TRUE(manager().init());
        QCoreApplication::processEvents();
        events.clear();
    }
    void deliver() { QCoreApplication::processEvents(); }

    static std::unique_ptr<QTemporaryDir> s_root;
    QTemporaryDir config;
    QObject receiver;
    // Entries read "signal:n" or "message3:n" with n the theme number. The signal adds its entry
    // during the switch, the message when the event loop delivers it.
    QStringList events;
    QString m_cwd;
};

std::unique_ptr<QTemporaryDir> ThemeManagerTest::s_root;

// Calls init directly because startWith would clear the very list that has to be empty here.
// Stored mode 2 selects black, so the sheet carries #EEEEEE and #000000, where the white one has
// #111111 and #FFFFFF.
TEST_F(ThemeManagerTest, StartsInTheStoredSkinWithTheTranslatedStyleSheetAndPostsNothing)
{
    IZRConfig::setInt("app", "theme_mode", 2);
    ASSERT_TRUE(manager().init());
    deliver();
    EXPECT_TRUE(events.isEmpty()) << events.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(manager().currentTheme(), kZRThemeBlack);
    EXPECT_EQ(manager().mode(), kZRThemeModeDark);
    EXPECT_EQ(qApp->styleSheet(), zrtest::expectedAppCss(QStringLiteral(":/qss"), QStringLiteral("#EEEEEE"),
                                                         QStringLiteral("#000000"), QStringLiteral("#1E6FFF")));
    EXPECT_EQ(readAll(QStringLiteral(":/image/x.svg")), QLatin1String("<svg>black x</svg>"));
    EXPECT_EQ(ZRUiResUrlTranslator::instance().imageUrl(QStringLiteral("x.svg")), QLatin1String(":/image/x.svg"));
}

TEST_F(ThemeManagerTest, SwitchRewritesHandedOutColoursThenSignalsThenPostsMessage3)
{
    startWith(2);
    ZRTokenColor text(QStringLiteral("ct-text-h1"));
    // Holds the address of the colour object. After the switch the address must be the same and
    // the value new, so code that kept the pointer sees the new skin without asking again.
    const QColor *object = text.get();
    EXPECT_EQ(text.value(), QColor(0xEE, 0xEE, 0xEE));
    ClearPassProbe widget;
    widget.show();
    // Showing the widget can itself cause style changes; these are dropped so that front() is the
    // first one from the switch.
    widget.passes.clear();

    ZRTestLogCapture log;
    EXPECT_TRUE(manager().switchTheme(kZRThemeWhite));
    EXPECT_EQ(text.get(), object);
    EXPECT_EQ(text.value(), QColor(0x11, 0x11, 0x11));
    // Checked before the event loop runs: the signal is emitted inside switchTheme, while the
    // message is still waiting.
    EXPECT_EQ(events, QStringList({QStringLiteral("signal:1")})) << "message 3 is queued behind the signal";
    deliver();
    EXPECT_EQ(events, QStringList({QStringLiteral("signal:1"), QStringLiteral("message3:1")}));
    // A switch sets the sheet twice, first empty and then with the new content, so at least two
    // changes arrive. The first must see the flag on, the last must see it off.
    ASSERT_GE(widget.passes.size(), 2u);
    EXPECT_TRUE(widget.passes.front()) << "the emptied sheet arrives inside the clear pass";
    EXPECT_FALSE(widget.passes.back());
    EXPECT_FALSE(ZRThemeManager::inSkinClearPass());
    EXPECT_EQ(readAll(QStringLiteral(":/image/x.svg")), QLatin1String("<svg>white x</svg>"));
    EXPECT_TRUE(log.contains("[theme-switch] costMs rccSwap="));
    EXPECT_TRUE(log.contains("[theme-switch] widgets total="));

    events.clear();
    ZRTestLogCapture quiet;
    // Switching to the current skin still returns true but does nothing else: no signal, no
    // message and no log line.
    EXPECT_TRUE(manager().switchTheme(kZRThemeWhite));
    deliver();
    EXPECT_TRUE(events.isEmpty());
    EXPECT_FALSE(quiet.contains("switchTheme"));
}

TEST_F(ThemeManagerTest, MissingSkinResourceFileGivesFileSystemModeWithPerSkinImages)
{
    const QString fs = s_root->filePath(QStringLiteral("fsmode"));
    // This tree has no white.rcc, so init falls back to the loose files. The change must come
    // before startWith, which runs init.
    QDir::setCurrent(fs);
    ZRTestLogCapture log;
    startWith(1);
    EXPECT_TRUE(log.contains("RCC unavailable, using file system mode"));
    const ZRUiResUrlTranslator &urls = ZRUiResUrlTranslator::instance();
    EXPECT_EQ(urls.imageUrl(QStringLiteral("x.svg")), fs + QStringLiteral("/skins/white/image/x.svg"));
    // x.svg exists for the skin and is taken from skins/white. This image has no copy there, so
    // the lookup falls back to skins/common.
    EXPECT_EQ(urls.imageUrl(QStringLiteral("only-common.svg")), fs + QStringLiteral("/skins/common/image/only-common.svg"));
    EXPECT_EQ(qApp->styleSheet(), zrtest::expectedAppCss(fs + QStringLiteral("/skins/common/qss"), QStringLiteral("#111111"),
                                                         QStringLiteral("#FFFFFF"), QStringLiteral("#1E6FFF")));
    manager().switchTheme(kZRThemeBlack);
    // urls refers to the shared translator, so the same reference gives the black folder after the
    // switch.
    EXPECT_EQ(urls.imageUrl(QStringLiteral("x.svg")), fs + QStringLiteral("/skins/black/image/x.svg"));
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/color/color_palette.xml"))) << "the common file stays registered";
    manager().unInit();
    // The palette is reachable through ":/" only while common.rcc is registered. It survives the
    // theme switch above and goes with unInit.
    EXPECT_FALSE(QFile::exists(QStringLiteral(":/color/color_palette.xml")));
}

TEST_F(ThemeManagerTest, ModeLockAndPlatformScheme)
{
    // A row sets the stored values, runs act on the started manager, then gives the expected state
    // and the expected settings. In either stored value -1 stands for unset. Rows whose settings
    // come out as they went in also prove that reading a value doesn't rewrite it: mode 5 acts as
    // the system mode but stays 5.
    struct Case
    {
        const char *name;
        int storedMode;
        int storedTheme;
        std::function<void()> act;
        EnZRTheme theme;
        EnZRThemeMode mode;
        bool locked;
        int64_t themeModeSetting;
        int64_t themeSetting;
    };
    ZRThemeManager &m = manager();
    const Case cases[] = {
        {"older preference dark", -1, 0, [] {}, kZRThemeBlack, kZRThemeModeDark, false, -1, 0},
        {"mode out of range follows the platform", 5, -1, [] {}, kZRThemeWhite, kZRThemeModeSystem, false, 5, -1},
        {"setMode 7 is mode 0, theme untouched", 1, 1, [&m] { m.setMode(EnZRThemeMode(7)); }, kZRThemeWhite,
         kZRThemeModeSystem, false, 0, 1},
        {"setMode 2 while locked is stored, not applied", 1, -1,
         [&m] {
             // The order matters: locked on white first, then mode 2 is chosen. The settings
             // become mode 2 and theme 0 at once, while white stays on screen.
             m.lockTheme(kZRThemeWhite);
             m.setMode(kZRThemeModeDark);
         },
         kZRThemeWhite, kZRThemeModeDark, true, 2, 0},
        {"unlock applies the stored mode", 1, -1,
         [&m] {
             m.lockTheme(kZRThemeWhite);
             m.setMode(kZRThemeModeDark);
             // Releasing the lock brings the shown theme in line with the mode saved meanwhile, so
             // black appears without another setMode.
             m.unlockTheme();
         },
         kZRThemeBlack, kZRThemeModeDark, false, 2, 0},
        {"a second lock switches and stays locked", 1, -1,
         [&m] {
             m.lockTheme(kZRThemeWhite);
             m.lockTheme(kZRThemeWhite);
             // Repeating the same lock changes nothing; a lock on another theme switches to it.
             // Neither touches the settings, so mode stays 1 and theme -1.
             m.lockTheme(kZRThemeBlack);
         },
         kZRThemeBlack, kZRThemeModeLight, true, 1, -1},
        {"platform dark ignored in mode 1", 1, -1, [] { probe()->setOverride(EnZRColorScheme::Dark); }, kZRThemeWhite,
         kZRThemeModeLight, false, 1, -1},
        {"platform dark ignored while locked", 0, -1,
         [&m] {
             m.lockTheme(kZRThemeWhite);
             // The lock outranks the platform even in mode 0, the one mode that follows it.
             probe()->setOverride(EnZRColorScheme::Dark);
         },
         kZRThemeWhite, kZRThemeModeSystem, true, 0, -1},
        {"platform dark followed in mode 0", 0, -1, [] { probe()->setOverride(EnZRColorScheme::Dark); }, kZRThemeBlack,
         kZRThemeModeSystem, false, 0, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Rows share one config, so both keys go back to -1 before startWith writes the row's own
        // values; it skips negative ones.
        IZRConfig::setInt("app", "theme_mode", -1);
        IZRConfig::setInt("app", "theme", -1);
        probe()->setOverride(EnZRColorScheme::Light);
        // Some rows end locked, and the next one has to start without a lock.
        m.unlockTheme();
        startWith(c.storedMode, c.storedTheme);
        c.act();
        EXPECT_EQ(m.currentTheme(), c.theme);
        EXPECT_EQ(m.mode(), c.mode);
        EXPECT_EQ(m.isThemeLocked(), c.locked);
        EXPECT_EQ(IZRConfig::getInt("app", "theme_mode", -1), c.themeModeSetting);
        EXPECT_EQ(IZRConfig::getInt("app", "theme", -1), c.themeSetting);
        m.unInit();
    }
}

TEST_F(ThemeManagerTest, ModeSignalAndQuietUnlock)
{
    startWith(1);
    QSignalSpy modes(&manager(), &ZRThemeManager::modeChanged);
    // Choosing the mode already in force emits nothing; the change to dark emits once, with the
    // new mode as argument.
    manager().setMode(kZRThemeModeLight);
    EXPECT_EQ(modes.count(), 0);
    manager().setMode(kZRThemeModeDark);
    ASSERT_EQ(modes.count(), 1);
    EXPECT_EQ(modes.at(0).at(0).value<EnZRThemeMode>(), kZRThemeModeDark);

    ZRTestLogCapture log;
    // Nothing is locked here, so the call must return without a log line.
    manager().unlockTheme();
    EXPECT_FALSE(log.contains("[theme-lock]"));
}

TEST(ColorSchemeProbe, StyleSheetsDoNotMoveThePlatformScheme)
{
    ZRColorSchemeProbe *probe = ZRColorSchemeProbe::instance();
    ASSERT_TRUE(probe);
    // Clears the override, so colorScheme reports what the probe detects itself. With an override
    // set, the checks below would prove nothing.
    probe->setOverride(std::nullopt);
    const EnZRColorScheme before = probe->colorScheme();
    QSignalSpy changes(probe, &ZRColorSchemeProbe::colorSchemeChanged);
    // The sheet makes widgets look dark, but the scheme must not follow it: a skin that moved the
    // scheme could trigger another theme switch in system mode.
    qApp->setStyleSheet(QStringLiteral("QWidget { background: #000000; color: #FFFFFF; }"));
    QCoreApplication::processEvents();
    EXPECT_EQ(probe->colorScheme(), before);
    EXPECT_EQ(changes.count(), 0);
    qApp->setStyleSheet(QString());

    QPalette dark;
    dark.setColor(QPalette::Window, Qt::black);
    dark.setColor(QPalette::WindowText, Qt::white);
    const QPalette original = QGuiApplication::palette();
    // A black window with white text in the application palette does count as dark. The signal
    // count was checked before this, as this change is a real one.
    QGuiApplication::setPalette(dark);
    QCoreApplication::processEvents();
    EXPECT_EQ(probe->colorScheme(), EnZRColorScheme::Dark);
    QGuiApplication::setPalette(original);
    QCoreApplication::processEvents();
    EXPECT_EQ(probe->colorScheme(), before);
    // Leaves the light override in place, the same state the fixture's TearDown leaves.
    probe->setOverride(EnZRColorScheme::Light);
}

} // namespace
