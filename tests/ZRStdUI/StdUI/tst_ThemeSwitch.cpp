/*
 * Switches a running theme manager from the black fixture skin to the white one and checks that
 * controls already on screen follow. The fixture builds a resource folder, makes it the current
 * directory and starts config, message dispatch and theme manager in that order; TearDown stops
 * them in reverse. Singletons, working directory and application style sheet belong to the whole
 * process, so each has to be put back for later tests.
 */
#include "ZRStdUITestSupport.h"

#include "ZRCore/Config/IZRConfig.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/StdUI/ZRButton.h"
#include "ZRStdUI/StdUI/ZRCheckBox.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/StdUI/ZRSvgWidget.h"
#include "ZRStdUI/Theme/ZRThemeManager.h"

#include "../../common/ZRTestLogCapture.h"

#include <QApplication>
#include <QDir>

#include <gtest/gtest.h>

namespace {

// Fixture skins: white draws text #111111, black #EEEEEE; the danger button
// fills in that colour too.
class ControlsThemeSwitch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid() && config.isValid());
        ASSERT_TRUE(zrtest::buildFixtureRccFolder(root.path()));
        // A full black square: its fill is replaced by the icon colour, so any pixel inside it
        // shows the skin.
        const QByteArray square = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\"><rect "
                                  "width=\"16\" height=\"16\" fill=\"#000000\"/></svg>";
        zrtest::writeFile(root.filePath("src/common/image/square_16.svg"), square);
        zrtest::writeFile(root.filePath("src/common/image/btn_checkbox_unselected_16.svg"), square);
        // Packs the folder, so the SVG files above must be written before this step.
        ASSERT_TRUE(zrtest::buildRcc(root.filePath("src/common"), root.filePath("rcc/common.rcc")));
        m_cwd = QDir::currentPath();
        QDir::setCurrent(root.path());
        ZRColorLoader::instance().clearAll();
        IZRConfig::init(config.path().toStdString());
        IZRMessageDispatch::init();
        // Set after the config is up and before the manager starts, so that it begins in the black
        // skin, which the first test expects.
        IZRConfig::setInt("app", "theme_mode", 2);
        ASSERT_TRUE(ZRThemeManager::instance().init());
    }
    void TearDown() override
    {
        ZRThemeManager::instance().unInit();
        IZRMessageDispatch::unInit();
        IZRConfig::unInit();
        qApp->setStyleSheet(QString());
        // Leaves the temporary folder before its destructor deletes it.
        QDir::setCurrent(m_cwd);
    }

    QTemporaryDir root;
    QTemporaryDir config;
    QString m_cwd;
};

TEST_F(ControlsThemeSwitch, ControlsRepaintInTheNewSkinWithTheSameColourObjects)
{
    const QColor black(0xEE, 0xEE, 0xEE);
    const QColor white(0x11, 0x11, 0x11);

    QWidget window;
    window.resize(300, 200);
    auto *label = new ZRLabel(QStringLiteral("████"), &window);
    label->setTextColorKey(QStringLiteral("ct-text-h1"));
    label->setGeometry(0, 0, 120, 30);
    auto *button = new ZRButton(&window);
    button->setZrStyle(ZRButton::kDanger);
    button->setGeometry(0, 40, 100, 32);
    auto *icon = new ZRSvgWidget(&window);
    icon->setIconSize(16);
    icon->setSvgName(QStringLiteral("square_16.svg"));
    icon->move(0, 80);
    auto *box = new ZRCheckBox(&window);
    box->setGeometry(0, 100, 16, 16);
    window.show();

    ZRTokenColor held(QStringLiteral("ct-text-h1"));
    // The address is kept to show that a switch writes the new colour into the same object, so
    // code holding the pointer sees it without asking again.
    const QColor *object = held.get();
    EXPECT_EQ(*object, black);
    const auto pixelsOf = [&] {
        const QImage image = zrtest::grab(window);
        // Centres of the three controls: the button spans y from 40 to 71, the icon starts at 80
        // and the check box at 100. The label is checked through its palette instead.
        return std::array<QRgb, 3>{image.pixel(50, 56), image.pixel(8, 88), image.pixel(8, 108)};
    };
    const auto before = pixelsOf();
    EXPECT_TRUE(zrtest::near(before[0], black)) << std::hex << before[0];
    EXPECT_TRUE(zrtest::near(before[1], black)) << std::hex << before[1];
    EXPECT_TRUE(zrtest::near(before[2], black)) << std::hex << before[2];
    EXPECT_EQ(label->palette().color(QPalette::WindowText), black);

    ZRThemeManager::instance().switchTheme(kZRThemeWhite);
    EXPECT_EQ(held.get(), object);
    EXPECT_EQ(*object, white);
    const auto after = pixelsOf();
    EXPECT_TRUE(zrtest::near(after[0], white)) << std::hex << after[0];
    EXPECT_TRUE(zrtest::near(after[1], white)) << std::hex << after[1];
    EXPECT_TRUE(zrtest::near(after[2], white)) << std::hex << after[2];
    EXPECT_EQ(label->palette().color(QPalette::WindowText), white);
}

TEST_F(ControlsThemeSwitch, SvgWidgetSkipsTheClearPass)
{
    QWidget window;
    auto *icon = new ZRSvgWidget(&window);
    icon->setSvgName(QStringLiteral("absent_16.svg"));
    window.show();
    // Starts after the window is shown, so a failed load during setup isn't counted. The file is
    // absent, so every reload leaves one "svg not found" record, which makes reloads countable.
    ZRTestLogCapture log;
    ZRThemeManager::instance().switchTheme(kZRThemeWhite);
    int reloads = 0;
    for (const auto &r : log.records())
        reloads += r.text.find("svg not found") != std::string::npos;
    EXPECT_EQ(reloads, 1) << "one reload for the new style sheet, none for the emptied one";
}

} // namespace
