/*
 * Warps the real pointer between top-level windows and checks how the cursor shape is brought back
 * in step after each entry. In the fixture tests a fake backend counts lookups and shape changes,
 * and a test moves the pointer, waits on the fake's state and then compares shapes, counters and
 * captured log lines. The trace switch is fixed for the life of a process, so cases that need it
 * set are started by name in a child process. The platform backend is tested in such a child too,
 * with real native windows instead of the fake.
 */
#include "ZRChromeFixture.h"

#include "../../common/ZRTestLogCapture.h"

#include "ZRStdUI/StdUI/IZRNativeCursor.h"
#include "ZRStdUI/StdUI/ZRCursorSync.h"

#include <QCursor>
#include <QLineEdit>
#include <QWindow>

namespace {

// Stands in for the platform: a current shape, and whether setting the shape
// through the window takes.
struct FakeCursor : IZRNativeCursor
{
    std::optional<Qt::CursorShape> shown;
    // False makes setWindowShape count the call but leave shown as it was, which forces the code
    // under test on to setShape.
    bool windowSetTakes = true;
    bool foreign = false;
    // Mutable because foreignChildAt, the one place that counts it, is const.
    mutable int lookups = 0; // one per re-synchronisation that found a widget
    int windowSets = 0;
    int directSets = 0;

    // Leaves shown, windowSetTakes and foreign alone, so the shape reached by a warm-up move still
    // holds for the checks that follow.
    void resetCounts()
    {
        lookups = 0;
        windowSets = 0;
        directSets = 0;
    }
    std::optional<Qt::CursorShape> currentShape() const override { return shown; }
    void setWindowShape(QWindow *, Qt::CursorShape shape) override
    {
        ++windowSets;
        if (windowSetTakes)
            shown = shape;
    }
    void setShape(QWindow *, Qt::CursorShape shape) override
    {
        ++directSets;
        shown = shape;
    }
    bool foreignChildAt(QWindow *, const QPoint &) const override
    {
        ++lookups;
        return foreign;
    }
};

FakeCursor *installFake()
{
    // The raw pointer is taken before the move hands the fake over. It is usable only as long as
    // zrcursor keeps this backend.
    auto fake = std::make_unique<FakeCursor>();
    FakeCursor *raw = fake.get();
    zrcursor::setNativeCursor(std::move(fake));
    return raw;
}

// Moves the pointer and lets the platform deliver what it generated.
void pointTo(const QPoint &global)
{
    QCursor::setPos(global);
    // Several passes, because handling one event can queue another. Callers still use waitFor
    // where they expect a change, as the platform may deliver later than this.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// A top-level window filled with one widget of the given cursor.
struct CursorWindow
{
    // The content is reparented before show(), since a child added to a window already visible
    // stays hidden. From then on the window deletes it.
    CursorWindow(const QRect &geometry, QWidget *content)
        : content(content)
    {
        window.setGeometry(geometry);
        content->setParent(&window);
        content->setGeometry(0, 0, geometry.width(), geometry.height());
        window.show();
    }
    // A top-level widget's geometry is in screen coordinates, which is what pointTo expects:
    // QRect(400, 0, 300, 200) gives (549, 99).
    QPoint centre() const { return window.geometry().center(); }

    QWidget window;
    QWidget *content;
};

QWidget *widgetWithCursor(Qt::CursorShape shape)
{
    auto *w = new QWidget;
    w->setCursor(shape);
    return w;
}

// Counts matching records, not matches: a record that contains the fragment twice adds one.
int linesWith(const ZRTestLogCapture &log, const char *fragment)
{
    int n = 0;
    for (const auto &r : log.records())
        n += r.text.find(fragment) != std::string::npos;
    return n;
}

class CursorSync : public zrtest::ChromeFixture
{
protected:
    // The variable must be gone before install(), as the first read decides for the whole process.
    // A fresh fake for each test then starts with zero counters and no shape.
    void SetUp() override
    {
        ChromeFixture::SetUp();
        // The switch is read once per process, on first need.
        if (!traceRun())
            qunsetenv("ZR_CURSOR_SYNC_TRACE");
        zrcursor::install();
        fake = installFake();
    }
    // An unset or non-numeric variable reads as 0, so only a non-zero number counts as a trace
    // run.
    static bool traceRun() { return qEnvironmentVariableIntValue("ZR_CURSOR_SYNC_TRACE") != 0; }

    FakeCursor *fake = nullptr;
};

TEST_F(CursorSync, OnlyEnteringAnotherTopLevelWindowResyncs)
{
    CursorWindow a(QRect(0, 0, 300, 200), widgetWithCursor(Qt::ArrowCursor));
    CursorWindow b(QRect(400, 0, 300, 200), new QLineEdit);
    pointTo(a.centre());
    // The first entry into a window re-synchronises as well, so it has to finish before the
    // counters are reset, or it would be counted below.
    ASSERT_TRUE(zrtest::waitFor([&] { return fake->shown == Qt::ArrowCursor; }));
    fake->resetCounts();

    pointTo(a.centre() + QPoint(20, 10));
    pointTo(a.centre() + QPoint(-20, 30));
    EXPECT_EQ(fake->lookups, 0) << "moves inside one window";

    // The platform still shows a resize cursor and the window does not take the
    // new shape: set directly and logged without the trace switch.
    fake->shown = Qt::SizeHorCursor;
    fake->windowSetTakes = false;
    ZRTestLogCapture log;
    pointTo(b.centre());
    ASSERT_TRUE(zrtest::waitFor([&] { return fake->lookups >= 1; }));
    // A further move inside the window just entered would raise lookups to 2 if plain moves
    // triggered the work.
    pointTo(b.centre() + QPoint(5, 5));
    EXPECT_EQ(fake->lookups, 1) << "exactly once into another window";
    EXPECT_EQ(fake->shown, Qt::IBeamCursor);
    // Both routes run once: the window route is counted but shown stays SizeHor (6), then the
    // direct route changes it to IBeam (4). The before and after values in the log line are these
    // two.
    EXPECT_EQ(fake->windowSets, 1);
    EXPECT_EQ(fake->directSets, 1);
    EXPECT_TRUE(log.contains("[cursor-sync] resync: widget=QLineEdit shape=IBeam pos=")) << log.dump();
    EXPECT_TRUE(log.contains("before=0x6(SizeHor) after=0x4")) << log.dump();

    // Back into the first window: the window route is enough; no line without the trace switch.
    fake->windowSetTakes = true;
    pointTo(a.centre());
    ASSERT_TRUE(zrtest::waitFor([&] { return fake->lookups >= 2; }));
    EXPECT_EQ(fake->shown, Qt::ArrowCursor);
    EXPECT_EQ(fake->directSets, 1);
    // The capture spans both entries, so the single line is the one from the direct set and the
    // second entry added none.
    if (!traceRun())
        EXPECT_EQ(linesWith(log, "[cursor-sync]"), 1) << log.dump();
}

TEST_F(CursorSync, OverrideCursorForeignChildAndOpenHandAreLeftAlone)
{
    CursorWindow a(QRect(0, 0, 300, 200), widgetWithCursor(Qt::ArrowCursor));
    CursorWindow hand(QRect(400, 0, 300, 200), widgetWithCursor(Qt::OpenHandCursor));
    CursorWindow text(QRect(0, 300, 300, 200), new QLineEdit);
    pointTo(a.centre());
    ASSERT_TRUE(zrtest::waitFor([&] { return fake->shown == Qt::ArrowCursor; }));
    fake->resetCounts();
    ZRTestLogCapture log;

    // The override is lifted straight after the move, with the pointer still over the text window.
    // The zero lookups therefore also show that lifting it triggers nothing by itself.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    pointTo(text.centre());
    QGuiApplication::restoreOverrideCursor();
    EXPECT_EQ(fake->lookups, 0) << "an override cursor blocks it";
    EXPECT_EQ(fake->shown, Qt::ArrowCursor);

    pointTo(hand.centre());
    // The lookup is counted although the shape is then skipped, so it serves as the signal that
    // the entry was handled.
    ASSERT_TRUE(zrtest::waitFor([&] { return fake->lookups >= 1; }));
    EXPECT_EQ(fake->shown, Qt::ArrowCursor) << "open hand is not a standard shape";

    fake->foreign = true;
    pointTo(text.centre());
    ASSERT_TRUE(zrtest::waitFor([&] { return fake->lookups >= 2; }));
    EXPECT_EQ(fake->shown, Qt::ArrowCursor) << "a foreign child keeps its own cursor";
    EXPECT_EQ(fake->windowSets + fake->directSets, 0);

    // Runs only in the child process started by CursorSyncTrace. The lookup totals awaited here
    // continue from the two above.
    if (traceRun()) {
        EXPECT_TRUE(log.contains("[cursor-sync] skip(non-standard shape=17): widget=QWidget")) << log.dump();
        EXPECT_TRUE(log.contains("[cursor-sync] skip(foreign-child): widget=QLineEdit pos=")) << log.dump();
        // The fake still shows Arrow, which is what this window wants, so the entry is logged as
        // ok and nothing is set.
        fake->foreign = false;
        pointTo(a.centre());
        ASSERT_TRUE(zrtest::waitFor([&] { return fake->lookups >= 3; }));
        EXPECT_TRUE(log.contains("[cursor-sync] ok: widget=QWidget shape=Arrow pos=")) << log.dump();
        fake->shown = Qt::IBeamCursor;
        pointTo(hand.centre() + QPoint(0, 1));
        pointTo(text.centre());
        // Two entries are awaited together: the open-hand window is lookup 4 and the text window
        // lookup 5.
        ASSERT_TRUE(zrtest::waitFor([&] { return fake->lookups >= 5; }));
        // A wrong shape with windowSetTakes still true is repaired by the window route alone,
        // hence "fixed via qt".
        fake->shown = Qt::SizeHorCursor;
        pointTo(a.centre());
        ASSERT_TRUE(zrtest::waitFor([&] { return fake->lookups >= 6; }));
        EXPECT_TRUE(log.contains("[cursor-sync] fixed via qt: widget=QWidget shape=Arrow (was 0x6(SizeHor))"))
            << log.dump();
    } else {
        EXPECT_EQ(linesWith(log, "[cursor-sync]"), 0) << log.dump();
    }
}

// The same cases with the trace switch set, in a process of their own.
TEST(CursorSyncTrace, LogsTheSkippedCasesWithTheSwitchSet)
{
    QString output;
    const int code = zrtest::runChildTest(QStringLiteral("CursorSync.OverrideCursorForeignChildAndOpenHandAreLeftAlone"),
                                          {{QStringLiteral("ZR_CURSOR_SYNC_TRACE"), QStringLiteral("1")}}, &output);
    EXPECT_EQ(code, 0) << output.toStdString();
    // The exit code alone proves little, since a filter that matches no test can also end with 0.
    // The summary line shows that the one test ran.
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

// Needs a process of its own, because the fixture tests call install() too and would use up the
// first call.
TEST(CursorSyncInstall, TheFirstInstallLogsOnce)
{
    QString output;
    const int code = zrtest::runChildTest(QStringLiteral("CursorSyncInstall.DISABLED_InstallTwice"), {}, &output);
    EXPECT_EQ(code, 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

// The DISABLED_ prefix keeps it out of ordinary runs; the test above starts it by name. The
// capture opens before the first install() so that its line is caught.
TEST(CursorSyncInstall, DISABLED_InstallTwice)
{
    ZRTestLogCapture log;
    zrcursor::install();
    zrcursor::install();
    EXPECT_EQ(linesWith(log, "[cursor-sync] installed"), 1) << log.dump();
}

// The platform backend, with the trace switch set, in a process of its own
// (no fake installed): a native window that no widget owns is foreign, the
// native window of a widget is not.
TEST(CursorSyncLinux, DISABLED_NativeChildWindows)
{
    zrcursor::install();
    QWidget top;
    top.setGeometry(0, 0, 400, 200);
    auto *edit = new QLineEdit(&top);
    edit->setGeometry(0, 0, 400, 200);
    auto *native = new QLineEdit(&top);
    native->setGeometry(200, 0, 200, 200);
    // Asking for the window id forces this child to get a native window, unlike edit, which covers
    // the whole of top without one.
    native->winId();
    top.show();
    // Declared after top so that it is destroyed first. Otherwise top's window, its parent, would
    // delete this stack object as a child.
    QWindow foreign(top.windowHandle());
    foreign.setGeometry(0, 0, 100, 100);
    foreign.show();
    // A second top-level window to start from, so that each move back to top counts as entering
    // another window.
    QWidget other;
    other.setGeometry(500, 0, 200, 200);
    other.show();

    ZRTestLogCapture log;
    pointTo(QPoint(600, 100));
    // Inside the foreign window (0 to 99 both ways) and over edit, which is why the skip line
    // names a QLineEdit.
    pointTo(QPoint(50, 50));
    ASSERT_TRUE(zrtest::waitFor([&] { return log.contains("skip(foreign-child)"); })) << log.dump();
    EXPECT_TRUE(log.contains("[cursor-sync] skip(foreign-child): widget=QLineEdit pos=50,50")) << log.dump();
    pointTo(QPoint(600, 100));
    // Inside native, which spans x 200 to 399, and clear of the foreign window. Its own native
    // window must not be taken for a foreign one.
    pointTo(QPoint(300, 100));
    ASSERT_TRUE(zrtest::waitFor([&] { return log.contains("shape=IBeam"); })) << log.dump();
    EXPECT_TRUE(log.contains("[cursor-sync] fixed via qt: widget=QLineEdit shape=IBeam")) << log.dump();
    EXPECT_EQ(top.windowHandle()->cursor().shape(), Qt::IBeamCursor);
}

TEST(CursorSyncLinux, NativeChildWindowsInAProcessOfTheirOwn)
{
    QString output;
    const int code = zrtest::runChildTest(QStringLiteral("CursorSyncLinux.DISABLED_NativeChildWindows"),
                                          {{QStringLiteral("ZR_CURSOR_SYNC_TRACE"), QStringLiteral("1")}}, &output);
    EXPECT_EQ(code, 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

} // namespace
