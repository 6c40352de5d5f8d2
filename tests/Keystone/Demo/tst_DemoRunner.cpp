// The developer-window runner: a screenshot walk over both skins.
#include "../../ZRCore/Utils/ZRStderrCapture.h"
#include "Keystone/Demo/ZRDemo.h"
#include "Keystone/Demo/ZRDemoCatalog.h"
#include "Keystone/Demo/ZRDemoRunner.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Message/ZRMessageIds.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A demo whose window is one label of the given size.
class LabelWindowDemo : public ZRDemo
{
public:
    explicit LabelWindowDemo(QSize size)
        : m_size(size)
    {
    }

    // Keeps a plain pointer to the window it hands out, so the states of the derived demos can
    // change the label. Their lambdas may run only after this call and while the window lives.
    QWidget *createWindow(const QStringList &) override
    {
        m_label = new QLabel(QStringLiteral("start"));
        m_label->resize(m_size);
        return m_label;
    }

protected:
    // Null until createWindow() has run. The states capture this, not the pointer's value, so they
    // read it when they are entered.
    QLabel *m_label = nullptr;

private:
    QSize m_size;
};

// A label that says "ready" a moment after the second state is entered; the
// third state never comes.
class LabelDemo : public LabelWindowDemo
{
public:
    explicit LabelDemo(bool withUnreachable)
        : LabelWindowDemo(QSize(120, 40))
        , m_withUnreachable(withUnreachable)
    {
    }

    QList<State> states() override
    {
        QList<State> list;
        // A null check leaves nothing to wait for: the state counts as reached once it is entered.
        list.append({QStringLiteral("first"), [this] { m_label->setText(QStringLiteral("first")); }, nullptr});
        list.append({QStringLiteral("later"),
                     [this] {
                         // Overwrites a "ready" left by an earlier entry, so the check below
                         // cannot pass before this entry's own timer has fired.
                         m_label->setText(QStringLiteral("waiting"));
                         // The label is the timer's context object: if it is destroyed within the
                         // 100 ms, Qt drops the call instead of writing to a dead widget.
                         QTimer::singleShot(100, m_label, [this] { m_label->setText(QStringLiteral("ready")); });
                     },
                     [this] { return m_label->text() == QLatin1String("ready"); }});
        if (m_withUnreachable) {
            State never = zrDemoState("never", nullptr, [] { return false; });
            // The check is constantly false, so the state uses up its whole timeout in each skin:
            // 2 x 200 ms, well inside the 10 s the test waits.
            never.timeoutMs = 200;
            never.unmet = [] { return QStringLiteral("walk: the label never says so"); };
            list.append(never);
        }
        return list;
    }

private:
    bool m_withUnreachable;
};

// Two states sharing what the first entered; "check" is walked only on request.
class OnRequestDemo : public LabelWindowDemo
{
public:
    OnRequestDemo()
        : LabelWindowDemo(QSize(80, 30))
    {
    }

    QList<State> states() override
    {
        ++statesCalls;
        // The lambdas outlive this call, so they share the counter on the heap. Each call of
        // states() makes a new one: an entry taken from one list and a check taken from another
        // would count apart, and the check would stay at 0.
        const auto entered = std::make_shared<int>(0);
        State plain = zrDemoState("plain", [entered] { ++*entered; }, [entered] { return *entered > 0; });
        State check = zrDemoState("check", nullptr, [] { return true; });
        check.onRequestOnly = true;
        return {plain, check};
    }

    int statesCalls = 0;
};

// Walks a new OnRequestDemo to its end in a folder of its own and returns the saved names. It
// reports with EXPECT because gtest's fatal ASSERT macros need a function that returns void.
QStringList walkedFiles(const QStringList &arguments)
{
    QTemporaryDir dir;
    auto demo = std::make_unique<OnRequestDemo>();
    // Taken before the move leaves demo null; the call count is read through it while the runner
    // still exists.
    OnRequestDemo *seen = demo.get();
    ZRDemoRunner runner(QStringLiteral("req"), std::move(demo), arguments, dir.path());
    runner.setSkinSwitch([](bool) {});
    // The spy has to be connected before start(), or an early signal would be missed.
    QSignalSpy finished(&runner, &ZRDemoRunner::finished);
    runner.start();
    EXPECT_TRUE(finished.wait(10000));
    // value() gives an invalid QVariant if no signal came, where at() would be out of range. That
    // converts to 0 too, so a timeout shows in the check above and not here.
    EXPECT_EQ(finished.value(0).value(0).toInt(), 0);
    // Taken once: a state's entry and its checks share what they captured.
    EXPECT_EQ(seen->statesCalls, 1);
    // Sorting by name puts "dark" before "light", although the walk takes the light skin first.
    return QDir(dir.path()).entryList(QDir::Files, QDir::Name);
}

TEST(DemoRunner, StatesOnRequestRunOnlyWhenNamedAndNamedStatesRunAlone)
{
    EXPECT_EQ(walkedFiles({}), QStringList({"req-plain-dark.png", "req-plain-light.png"}));
    EXPECT_EQ(walkedFiles({QStringLiteral("--walk-steps=check")}),
              QStringList({"req-check-dark.png", "req-check-light.png"}));
    // A comma separates the names; naming "check" lifts its onRequestOnly, and naming "plain"
    // beside it keeps both.
    EXPECT_EQ(walkedFiles({QStringLiteral("--walk-steps=plain,check")}),
              QStringList({"req-check-dark.png", "req-check-light.png", "req-plain-dark.png", "req-plain-light.png"}));
}

TEST(DemoRunner, WalksEveryStateInBothSkinsAndSavesEach)
{
    QTemporaryDir dir;
    QStringList skins;
    // Nothing here creates "shots", so finding pictures in it also shows that the runner makes its
    // folder.
    ZRDemoRunner runner(QStringLiteral("label"), std::make_unique<LabelDemo>(false), {}, dir.filePath("shots"));
    runner.setSkinSwitch([&](bool dark) { skins.append(dark ? "dark" : "light"); });
    QSignalSpy finished(&runner, &ZRDemoRunner::finished);
    runner.start();
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(finished.at(0).at(0).toInt(), 0);
    // One switch a skin, not one a picture: the whole list of states is walked in light before it
    // is walked again in dark.
    EXPECT_EQ(skins, QStringList({"light", "dark"}));
    const QStringList files = QDir(dir.filePath("shots")).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(files, QStringList({"label-first-dark.png", "label-first-light.png", "label-later-dark.png",
                                  "label-later-light.png"}));
    EXPECT_EQ(QImage(dir.filePath("shots/label-later-light.png")).size(), QSize(120, 40));
}

// A state that widens its window puts the width back after its picture.
class WideningDemo : public LabelWindowDemo
{
public:
    WideningDemo()
        : LabelWindowDemo(QSize(80, 30))
    {
    }

    QList<State> states() override
    {
        State wide = zrDemoState("wide", [this] { m_label->resize(160, 30); }, nullptr);
        // Runs after the picture is taken. Earlier, the picture would be 80 wide instead of 160.
        wide.leave = [this] { m_label->resize(80, 30); };
        // This state changes nothing itself, so its picture shows what "wide" left behind: 80 if
        // leave ran, 160 if it did not.
        return {wide, zrDemoState("after", nullptr, nullptr)};
    }
};

TEST(DemoRunner, AStateLeavesWhatItChangedAfterItsPicture)
{
    QTemporaryDir dir;
    ZRDemoRunner runner(QStringLiteral("wide"), std::make_unique<WideningDemo>(), {}, dir.path());
    runner.setSkinSwitch([](bool) {});
    QSignalSpy finished(&runner, &ZRDemoRunner::finished);
    runner.start();
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(finished.at(0).at(0).toInt(), 0);
    for (const char *skin : {"light", "dark"}) {
        // A file name is the runner's name, the state's name and the skin, hence
        // "wide-wide-light.png".
        EXPECT_EQ(QImage(dir.filePath(QStringLiteral("wide-wide-%1.png").arg(QLatin1String(skin)))).width(), 160);
        EXPECT_EQ(QImage(dir.filePath(QStringLiteral("wide-after-%1.png").arg(QLatin1String(skin)))).width(), 80);
    }
}

// A state not reached says why, once a skin; the states reached say nothing.
TEST(DemoRunner, AStateNotReachedFailsTheRunSaysWhyAndIsStillSaved)
{
    QTemporaryDir dir;
    ZRDemoRunner runner(QStringLiteral("label"), std::make_unique<LabelDemo>(true), {}, dir.path());
    runner.setSkinSwitch([](bool) {});
    QSignalSpy finished(&runner, &ZRDemoRunner::finished);
    // Begun before start(), so that it covers the whole walk.
    ZRStderrCapture err;
    runner.start();
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(finished.at(0).at(0).toInt(), 1);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("label-never-dark.png")));
    EXPECT_EQ(err.countLines("walk: the label never says so"), 2) << err.text();
    // The shorter prefix matches the two lines counted above as well, so a total of 2 leaves no
    // room for a complaint about another state.
    EXPECT_EQ(err.countLines("walk:"), 2) << err.text();
}

TEST(DemoRunner, AFailedLoginEndsTheWalkUnlessTheHostLogsInAgain)
{
    ASSERT_TRUE(IZRMessageDispatch::init());
    for (const bool loggingInAgain : {true, false}) {
        SCOPED_TRACE(loggingInAgain);
        QTemporaryDir dir;
        ZRDemoRunner runner(QStringLiteral("label"), std::make_unique<LabelDemo>(false), {}, dir.path());
        runner.setSkinSwitch([](bool) {});
        QSignalSpy finished(&runner, &ZRDemoRunner::finished);
        // The callback tells the runner whether the host is logging in again. With false, a failed
        // login finishes the run with 1; with true, the runner keeps waiting for the next login.
        runner.startAtLoginReady([loggingInAgain] { return loggingInAgain; });
        IZRMessageDispatch::sendSync(kZRMsg_LoginFailed, nullptr);
        if (!loggingInAgain) {
            ASSERT_TRUE(finished.wait(10000));
            EXPECT_EQ(finished.at(0).at(0).toInt(), 1);
            // The window is opened at login, so a walk ended by a failed login has none.
            EXPECT_EQ(runner.window(), nullptr);
            continue;
        }
        // Lets queued work run, so that a finish posted by the failed login would be seen by the
        // count below.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(finished.count(), 0) << "the walk waits for the fresh login";
        IZRMessageDispatch::sendSync(kZRMsg_LoginReady, nullptr);
        ASSERT_TRUE(finished.wait(10000));
        EXPECT_EQ(finished.at(0).at(0).toInt(), 0);
    }
    IZRMessageDispatch::unInit();
}

TEST(DemoRunner, WithoutScreenshotsOnlyOpensTheWindow)
{
    // An empty folder means no screenshots: the window opens and stays, and finished is not
    // emitted. No skin switch is needed either.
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
    // Without --demo the result is null and the error stays empty, which lets a caller tell "no
    // demo asked for" from the misspelt name below, where the error quotes it.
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
