// The chart demo window: its screenshot walk over a generated series, offscreen
// and without a quote service (the securities' tabs stay empty).
#include "Keystone/Demo/ZRDemoCatalog.h"
#include "Keystone/Demo/ZRDemoRunner.h"
#include "ZRStdUI/StdUI/ZRTabWidget.h"

#include <QDir>
#include <QWidget>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(ChartDemo, WalksItsStatesOverAGeneratedSeries)
{
    QTemporaryDir dir;
    const QStringList arguments{"Velmora", "--demo=chart", "--demo-bars=600", "--demo-codes=hk00700,usAAPL",
                                "--screenshots=" + dir.path()};
    QString error;
    std::unique_ptr<ZRDemoRunner> runner = ZRDemoRunner::fromArguments(arguments, &error);
    ASSERT_NE(runner, nullptr) << error.toStdString();
    runner->setSkinSwitch([](bool) {});
    QSignalSpy finished(runner.get(), &ZRDemoRunner::finished);
    runner->start();
    ASSERT_NE(runner->window(), nullptr);
    auto *tabs = runner->window()->findChild<ZRTabWidget *>();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->count(), 3) << "the generated series first, then a tab per code";
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_EQ(finished.at(0).at(0).toInt(), 0) << "every state reached";
    const QStringList files = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
    // Without a quote service the time-share states and the context menu are left out.
    EXPECT_EQ(files.size(), 12);
    for (const char *state : {"settings-as-stored", "overlays-and-panes", "zoomed-in", "cross-line"}) {
        const QImage light(dir.filePath(QStringLiteral("chart-%1-light.png").arg(QLatin1String(state))));
        EXPECT_EQ(light.size(), QSize(1180, 884)) << state;
    }
    EXPECT_EQ(QImage(dir.filePath(QStringLiteral("chart-narrow-dark.png"))).size(), QSize(620, 884));
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("chart-panel-ma-editor-dark.png"))).isNull());
}
