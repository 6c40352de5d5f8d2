// zr-stdui-demo: opens one developer demo of the standard-UI library in a
// window, themed as the host themes its windows (the core and standard-UI
// modules loaded as plug-ins, with the skins in rcc/ beside the programs).
//   zr-stdui-demo --list | --feed [--delay-ms N] [--images URL1,...,URL6]
#include "PluginCenter/CZRPluginCenter.h"
#include "ZRStdUI/List/ZRFeedListDemo.h"
#include "ZRStdUI/List/ZRListViewDemo.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFont>

#include <cstdio>
#include <memory>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zr-stdui-demo"));

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption list(QStringLiteral("list"), QStringLiteral("The recycling list view demo."));
    const QCommandLineOption feed(QStringLiteral("feed"), QStringLiteral("The feed list demo."));
    const QCommandLineOption delay(QStringLiteral("delay-ms"),
                                   QStringLiteral("Answer time of the simulated server (default 5000)."),
                                   QStringLiteral("ms"));
    const QCommandLineOption images(QStringLiteral("images"),
                                    QStringLiteral("Six comma-separated picture addresses for the feed demo."),
                                    QStringLiteral("urls"));
    parser.addOptions({list, feed, delay, images});
    parser.process(app);
    if (parser.isSet(list) == parser.isSet(feed)) {
        std::fprintf(stderr, "zr-stdui-demo: choose one of --list and --feed\n");
        return 2;
    }

    // The skins name a Windows family; a CJK font of the distribution stands in.
    QFont::insertSubstitutions(QStringLiteral("Microsoft YaHei"),
                               {QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")});
    // The host's start-up order: the core module first, then the standard UI.
    CZRPluginCenter::init();
    for (const char *module : {"ZRCore", "ZRStdUI"}) {
        if (!CZRPluginCenter::loadPluginByName(module)) {
            std::fprintf(stderr, "zr-stdui-demo: cannot load module %s\n", module);
            return 1;
        }
    }

    if (parser.isSet(images)) {
        const QStringList urls = parser.value(images).split(QLatin1Char(','));
        if (urls.size() != ZRFeedListDemo::imageUrls().size()) {
            std::fprintf(stderr, "zr-stdui-demo: --images takes six addresses\n");
            return 2;
        }
        ZRFeedListDemo::setImageUrls(urls);
    }
    bool delaySet = false;
    const int delayMs = parser.value(delay).toInt(&delaySet);

    int exitCode = 0;
    {
        std::unique_ptr<QWidget> window;
        if (parser.isSet(list)) {
            auto demo = std::make_unique<ZRListViewDemo>();
            demo->setPullToRefreshEnabled(true);
            demo->setLoadMoreEnabled(true);
            demo->setDragReorderEnabled(true);
            if (delaySet)
                demo->setResponseDelayMs(delayMs);
            window = std::move(demo);
        } else {
            auto demo = std::make_unique<ZRFeedListDemo>();
            if (delaySet)
                demo->setResponseDelayMs(delayMs);
            window = std::move(demo);
        }
        window->setWindowTitle(QStringLiteral("zr-stdui-demo"));
        window->resize(480, 760);
        window->show();
        exitCode = QApplication::exec();
    }
    // Libraries stay mapped until the process ends, as in the host.
    CZRPluginCenter::unregisterAllModules(false);
    CZRPluginCenter::unInit();
    return exitCode;
}
