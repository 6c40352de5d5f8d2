#pragma once

// A fake skin for the chart tests: colour tokens with colours of their own,
// the SVG colour of the dash patterns, pattern files in a temporary image
// folder, and a configuration so the trend colour scheme can be switched.

#include "ZRStdUI/StdUI/ZRStdUITestSupport.h"

#include "ZRCore/Config/IZRConfig.h"
#include "ZRStdUI/Theme/ZRTrendColor.h"

#include <QColor>
#include <QTemporaryDir>

namespace zrcharttest {

inline const QColor kBackground("#FFFFFF");
inline const QColor kFrameLine("#B0B0B0");  // ct-line-h3
inline const QColor kGridLine("#D0D0D0");   // ct-line-h4
inline const QColor kText("#404040");       // ct-text-h2
inline const QColor kRed("#E02020");
inline const QColor kGreen("#20A040");
inline const QColor kOrange("#F08000");
inline const QColor kDash("#102030");       // ct-icon-h1
inline const QColor kDashDark("#C0D0E0");   // ct-icon-h1 after a theme switch

class ZRChartTestTheme
{
public:
    ZRChartTestTheme()
    {
        IZRConfig::init(config.path().toStdString());
        load(kDash);
        zrtest::useImageFolder(images);
        ZRTrendColor::switchScheme(kZRSchemeRedUp);
    }
    ~ZRChartTestTheme()
    {
        ZRTrendColor::switchScheme(kZRSchemeRedUp);
        IZRConfig::unInit();
    }

    // Reloads the tables with another SVG colour of "ct-icon-h1", as a theme switch does.
    void load(const QColor &dash)
    {
        const QByteArray map = "<m><color name=\"ct-block-primary\">" + kBackground.name().toLatin1()
                               + "</color><color name=\"ct-line-h3\">" + kFrameLine.name().toLatin1()
                               + "</color><color name=\"ct-line-h4\">" + kGridLine.name().toLatin1()
                               + "</color><color name=\"ct-text-h2\">" + kText.name().toLatin1()
                               + "</color><color name=\"ct-text-trends-red\">" + kRed.name().toLatin1()
                               + "</color><color name=\"ct-text-trends-green\">" + kGreen.name().toLatin1()
                               + "</color><color name=\"ct-text-highlight\">" + kOrange.name().toLatin1()
                               + "</color><color name=\"ct-icon-h1\">" + dash.name().toLatin1()
                               + "</color><color name=\"ct-chart-primary\">" + kOrange.name().toLatin1() + "</color></m>";
        const QByteArray svg = "<m><icon name=\"ct-icon-h1\"><color name=\"normal\">ct-icon-h1</color></icon>"
                               "<icon name=\"ct-chart-primary\"><color name=\"normal\">ct-chart-primary</color></icon></m>";
        zrtest::loadTables(tables, map, "<styles/>", svg);
    }

    // An SVG pattern file in the image folder.
    void writePattern(const QString &name, const QByteArray &svg) const
    {
        zrtest::writeFile(images.filePath(name), svg);
    }

    QTemporaryDir config;
    QTemporaryDir tables;
    QTemporaryDir images;
};

} // namespace zrcharttest
