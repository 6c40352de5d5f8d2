#pragma once

// Fixture colours for the controls' tests: tables loaded straight into the
// colour loader, SVG files in a temporary folder, and pixel helpers.

#include "../Theme/ZRThemeFixture.h"

#include "ZRStdUI/Theme/ZRColorLoader.h"
#include "ZRStdUI/Theme/ZRFontTokenLoader.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"
#include "ZRStdUI/Theme/ZRUiResUrlTranslator.h"
#include "common/ZRTestProcess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace zrtest {

// Loads a colour map, styles and SVG colours from XML texts, after a clear.
inline void loadTables(const QTemporaryDir &dir, const QByteArray &colorMap, const QByteArray &styles,
                       const QByteArray &svgColors)
{
    ZRColorLoader &loader = ZRColorLoader::instance();
    loader.clearThemeData();
    writeFile(dir.filePath("map.xml"), colorMap);
    writeFile(dir.filePath("styles.xml"), styles);
    writeFile(dir.filePath("svg.xml"), svgColors);
    loader.parseColorMap(dir.filePath("map.xml"));
    loader.parseStyle(dir.filePath("styles.xml"));
    loader.loadSvgColorMap(dir.filePath("svg.xml"));
    ZRUiResProvider::instance().reloadAll();
}

inline void loadFontTokens(const QTemporaryDir &dir, const QByteArray &xml)
{
    writeFile(dir.filePath("fonts.xml"), xml);
    ZRFontTokenLoader::instance().load(dir.filePath("fonts.xml"));
}

// Images named in the tests resolve inside dir.
inline void useImageFolder(const QTemporaryDir &dir)
{
    ZRUiResUrlTranslator::instance().setImageTemplate(dir.path() + QStringLiteral("/%1"));
}

inline QImage grab(QWidget &w)
{
    QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    w.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Rows (y) that hold any pixel with alpha above 0.
inline QList<int> inkRows(const QImage &image)
{
    QList<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0) {
                rows << y;
                break;
            }
        }
    }
    return rows;
}

// Runs the event loop until the condition holds or the time is up.
template<typename Pred>
bool waitFor(Pred pred, int timeoutMs = 10000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!pred()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

inline bool near(QRgb a, const QColor &b, int tolerance = 3)
{
    return std::abs(qRed(a) - b.red()) <= tolerance && std::abs(qGreen(a) - b.green()) <= tolerance
           && std::abs(qBlue(a) - b.blue()) <= tolerance && std::abs(qAlpha(a) - b.alpha()) <= tolerance;
}

// Pixels of `area` (the whole image when null) within `tolerance` of `color`.
inline int countNear(const QImage &image, const QColor &color, QRect area = QRect(), int tolerance = 3)
{
    if (area.isNull())
        area = image.rect();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += near(image.pixel(x, y), color, tolerance) ? 1 : 0;
    return n;
}

// Runs this test program again with one (disabled) test and extra
// environment (offscreen, no inherited scale factor unless given); returns its
// exit code, -1 when it crashed or hung, and its output in out.
inline int runChildTest(const QString &filter, const QList<QPair<QString, QString>> &env, QString *out)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.remove(QStringLiteral("QT_SCALE_FACTOR"));
    for (const auto &[name, value] : env)
        environment.insert(name, value);
    ZRTestProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=") + filter, QStringLiteral("--gtest_also_run_disabled_tests")});
    if (!child.waitForFinished(120000)) {
        child.end();
        return -1;
    }
    if (out)
        *out = QString::fromUtf8(child.readAll());
    return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
}

// Runs one (disabled) child test on the offscreen screens screensJson
// describes, with childFlag set; holds when it ran and passed.
inline ::testing::AssertionResult runChildOnScreens(const QString &filter, const QString &childFlag,
                                                    const QByteArray &screensJson)
{
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    if (!dir.isValid() || !writeFile(config, screensJson))
        return ::testing::AssertionFailure() << "no screen configuration written";
    QString out;
    const int exitCode = runChildTest(
        filter,
        {{childFlag, QStringLiteral("1")},
         {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config}},
        &out);
    if (exitCode != 0 || !out.contains(QLatin1String("[  PASSED  ] 1 test"))
        || out.contains(QLatin1String("SKIPPED")))
        return ::testing::AssertionFailure() << "child exit code " << exitCode << "\n" << out.toStdString();
    return ::testing::AssertionSuccess();
}

} // namespace zrtest
