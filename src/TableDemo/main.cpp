// Opens the table performance demo in a window, with the theme started as
// the host starts it.
#include "PluginCenter/CZRPluginCenter.h"
#include "ZRStdUI/TableDemo/ZRTableViewPerfDemo.h"
#include "ZRStdUI/Theme/ZRFontRegistration.h"
#include "ZRStdUI/Theme/ZRThemeManager.h"
#include "ZRStdUI/Theme/ZRTrendColor.h"

#include <QApplication>
#include <QFont>
#include <QTimer>

#include <cstdio>
#include <memory>

// Returns 1 if the plug-in center does not start, otherwise the event loop's result. Fonts, theme
// and trend colours are set up before the demo widget is built.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (!CZRPluginCenter::init()) {
        std::fprintf(stderr, "[zr-table-demo] plug-in center failed to start\n");
        return 1;
    }
    QFont::insertSubstitutions(QStringLiteral("Microsoft YaHei"),
                               {QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")});
    zrfontreg::registerNumericFont();
    ZRThemeManager::instance().init();
    ZRTrendColor::init();

    int exitCode = 0;
    {
        // Created without a parent, so this pointer is its owner; the enclosing block destroys the
        // widget before the theme manager is shut down below.
        std::unique_ptr<QWidget> demo(ZRTableViewPerfDemoCreate(nullptr));
        demo->setWindowTitle(QStringLiteral("ZRTableView 性能测试 Demo"));
        demo->resize(1280, 800);
        demo->show();
        // Lets an unattended run end by itself: ZR_TABLE_DEMO_QUIT_AFTER_MS.
        bool timed = false;
        // timed stays false when the variable is unset or not an integer. A value of 0 quits as
        // soon as the event loop runs; a negative one is ignored.
        const int quitAfterMs = qEnvironmentVariableIntValue("ZR_TABLE_DEMO_QUIT_AFTER_MS", &timed);
        if (timed && quitAfterMs >= 0)
            QTimer::singleShot(quitAfterMs, &app, &QCoreApplication::quit);
        exitCode = QApplication::exec();
    }
    ZRThemeManager::instance().unInit();
    return exitCode;
}
