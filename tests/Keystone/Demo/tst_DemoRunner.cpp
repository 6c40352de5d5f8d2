// The developer-window runner: a screenshot walk over both skins.
#include "Keystone/Demo/ZRDemo.h"
#include "Keystone/Demo/ZRDemoCatalog.h"
#include "Keystone/Demo/ZRDemoRunner.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A label that says "ready" a moment after the second state is entered; the
// third state never comes.
class LabelDemo : public ZRDemo
{
public:
    explicit LabelDemo(bool withUnreachable)
        : m_withUnreachable(withUnreachable)
    {
    }

    QWidget *createWindow(const QStringList &) override
    {
        m_label = new QLabel(QStringLiteral("start"));
        m_label->resize(120, 40);
        return m_label;
    }

    QList<State> states() override
    {
        QList<State> list;
        list.append({QStringLiteral("first"), [this] { m_label->setText(QStringLiteral("first")); }, nullptr});
        list.append({QStringLiteral("later"),
                     [this] {
                         m_label->setText(QStringLiteral("waiting"));
                         QTimer::singleShot(100, m_label, [this] { m_label->setText(QStringLiteral("ready")); });
                     },
                     [this] { return m_label->text() == QLatin1String("ready"); }});
        if (m_withUnreachable)
            list.append({QStringLiteral("never"), nullptr, [] { return false; }, 200});
        return list;
    }

private:
    QLabel *m_label = nullptr;
    bool m_withUnreachable;
};

TEST(DemoRunner, WalksEveryStateInBothSkinsAndSavesEach)
{
    QTemporaryDir dir;
    QStringList skins;
    ZRDemoRunner runner(QStringLiteral("label"), std::make_unique<LabelDemo>(false), {}, dir.filePath("shots"));
    runner.setSkinSwitch([&](bool dark) { skins.append(dark ? "dark" : "light"); });
    QSignalSpy finished(&runner, &ZRDemoRunner::finished);
    runner.start();
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(finished.at(0).at(0).toInt(), 0);
    EXPECT_EQ(skins, QStringList({"light", "dark"}));
    const QStringList files = QDir(dir.filePath("shots")).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(files, QStringList({"label-first-dark.png", "label-first-light.png", "label-later-dark.png",
                                  "label-later-light.png"}));
    EXPECT_EQ(QImage(dir.filePath("shots/label-later-light.png")).size(), QSize(120, 40));
}

TEST(DemoRunner, AStateNotReachedFailsTheRunButIsStillSaved)
{
    QTemporaryDir dir;
    ZRDemoRunner runner(QStringLiteral("label"), std::make_unique<LabelDemo>(true), {}, dir.path());
    runner.setSkinSwitch([](bool) {});
    QSignalSpy finished(&runner, &ZRDemoRunner::finished);
    runner.start();
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(finished.at(0).at(0).toInt(), 1);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("label-never-dark.png")));
}

TEST(DemoRunner, WithoutScreenshotsOnlyOpensTheWindow)
{
    ZRDemoRunner runner(QStringLiteral("label"), std::make_unique<LabelDemo>(false), {}, QString());
    QSignalSpy finished(&runner, &ZRDemoRunner::finished);
    runner.start();
    ASSERT_NE(runner.window(), nullptr);
    EXPECT_TRUE(runner.window()->isVisible());
    QCoreApplication::processEvents();
    EXPECT_EQ(finished.count(), 0);
}

TEST(DemoRunner, CommandLineNamesTheDemo)
{
    QString error;
    EXPECT_EQ(ZRDemoRunner::fromArguments({"Velmora", "--platform-url=http://x"}, &error), nullptr);
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(ZRDemoRunner::fromArguments({"Velmora", "--demo=no-such-demo"}, &error), nullptr);
    EXPECT_TRUE(error.contains("no-such-demo"));
    for (const QString &name : zrDemoNames()) {
        error.clear();
        EXPECT_NE(ZRDemoRunner::fromArguments({"Velmora", "--demo=" + name}, &error), nullptr) << name.toStdString();
    }
}

} // namespace
