/*
 * Checks toasts from the size of one bubble up to the manager that picks a host, queues requests
 * and retranslates what is on screen. The usual path is to register a window or panel, take a
 * context from a widget inside it, build a request from that context, show it and read the bubble
 * from toastOf. The manager is a single shared instance, so each test has to take its hosts out
 * again and the fixture restores the display time. Dropped requests are recognised by the result
 * of show and by the reason in the log.
 */
#include "ZRFeedbackFixture.h"

#include "ZRStdUI/Feedback/CZRToast.h"
#include "ZRStdUI/Feedback/CZRToastManager.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/StdUI/ZRSvgWidget.h"

#include "common/ZRTestLogCapture.h"

#include <QFontMetricsF>
#include <QGraphicsEffect>
#include <QSignalSpy>

#include <cmath>

using namespace zrtest;

namespace {

class Toasts : public FeedbackFixture
{
protected:
    void SetUp() override
    {
        // The base must come first, since it provides the colours, fonts and language for the
        // widgets made afterwards.
        FeedbackFixture::SetUp();
        window.resize(800, 600);
        window.show();
        manager().setDisplayTimeMs(CZRToastManager::kDisplayTimeMs);
    }
    void TearDown() override
    {
        // The manager outlives the window, which is destroyed with the fixture, so it has to let
        // go of it here. This also runs after tests that never registered the window.
        manager().unregisterWindow(&window);
        manager().setDisplayTimeMs(CZRToastManager::kDisplayTimeMs);
        FeedbackFixture::TearDown();
    }
    static CZRToastManager &manager() { return CZRToastManager::instance(); }

    // Copies the target and both generations from the context, so a stale context makes a stale
    // request. An empty dedupe keeps the request from merging with others.
    ZRFeedbackRequest request(const ZRFeedbackContext &context, const QString &text, const QString &dedupe = {})
    {
        ZRFeedbackRequest r;
        r.scope = context.scope;
        r.window = context.window;
        r.windowGeneration = context.windowGeneration;
        r.sessionGeneration = context.sessionGeneration;
        r.operation = context.operation;
        r.text = text;
        r.dedupe = dedupe;
        r.createdAt = CZRUserFeedback::now();
        return r;
    }

    QWidget window;
};

// Measures with the label's own font, so the expectation follows the font token. The advance is
// fractional and is rounded up, as 70.2 px of text needs 71.
int naturalWidth(const CZRToast &toast, const QString &text)
{
    const auto *label = toast.findChild<ZRLabel *>();
    return int(std::ceil(QFontMetricsF(label->font()).horizontalAdvance(text)));
}

} // namespace

TEST_F(Toasts, BubbleSizesItselfAroundItsText)
{
    CZRToast toast;
    toast.present(QString(), kZRFeedbackInfo, 600);
    EXPECT_EQ(toast.size(), QSize(55, 42));

    const QString line = QStringLiteral("Order placed");
    toast.present(line, kZRFeedbackSuccess, 600);
    // Beside the text the bubble takes 54 px in width and 26 in height; 20 is the line height of
    // the body token.
    EXPECT_EQ(toast.width(), naturalWidth(toast, line) + 54);
    EXPECT_EQ(toast.height(), 20 + 26);
    EXPECT_EQ(toast.markSvgName(), QStringLiteral("icon_feedback_check_mark.svg"));

    // A long text wraps within the limit; the icons stay centred on the text block.
    const QString longText = QString(QStringLiteral("word ")).repeated(60).trimmed();
    toast.present(longText, kZRFeedbackWarning, 300);
    EXPECT_EQ(toast.width(), 300);
    const auto *label = toast.findChild<ZRLabel *>();
    const int h = label->heightForWidth(300 - 54);
    EXPECT_GT(h, 20);
    EXPECT_EQ(toast.height(), h + 26);
    const auto icons = toast.findChildren<ZRSvgWidget *>();
    ASSERT_EQ(icons.size(), 2);
    // Both icons share one rectangle. With a text block 60 high they sit at 13 + (60 - 16) / 2 =
    // 35.
    for (const ZRSvgWidget *icon : icons)
        EXPECT_EQ(icon->geometry(), QRect(17, 13 + (h - 16) / 2, 16, 16));
    EXPECT_EQ(toast.markSvgName(), QStringLiteral("icon_feedback_warning_mark.svg"));

    // Level 5 is expected to share the token of level 2.
    struct Case
    {
        int level;
        const char *token;
    } cases[] = {{0, "ct-icon-link"}, {1, "ct-notification-success"}, {2, "ct-icon-highlight"},
                 {3, "ct-icon-warn"}, {5, "ct-icon-highlight"}};
    for (const Case &c : cases)
        EXPECT_EQ(CZRToast::levelToken(c.level), QLatin1String(c.token)) << c.level;

    // The border takes the level's SVG colour.
    toast.present(line, kZRFeedbackInfo, 600);
    toast.graphicsEffect()->setEnabled(false); // the plate alone
    const QImage image = grab(toast);
    // The middle of the top row is border. The second point lies 5 px inside the right edge, past
    // the text, where only the white plate shows.
    EXPECT_TRUE(near(image.pixel(toast.width() / 2, 0), QColor(0, 0, 255), 60));
    EXPECT_TRUE(near(image.pixel(toast.width() - 5, toast.height() / 2), QColor(255, 255, 255), 3));
}

TEST_F(Toasts, RegistrationAndRouting)
{
    QWidget child(&window);
    // A child widget is not a window, so registerWindow refuses it with an empty key, while
    // registerPanel takes it and gives the same key when asked again.
    EXPECT_TRUE(manager().registerWindow(&child).isEmpty());
    const QString panelKey = manager().registerPanel(&child);
    EXPECT_FALSE(panelKey.isEmpty());
    EXPECT_EQ(manager().registerPanel(&child), panelKey);
    // The child must stop being a host itself, because the lookup below is about finding the
    // window from a widget inside it.
    manager().unregisterWindow(&child);

    const QString key = manager().registerWindow(&window);
    ASSERT_FALSE(key.isEmpty());
    EXPECT_EQ(manager().registerWindow(&window, true), key);

    // The child is inside the host: its context names the window.
    ZRFeedbackContext context = manager().contextFor(&child);
    EXPECT_EQ(context.window, key);
    EXPECT_EQ(manager().windowFor(context), &window);

    // Outside every host: dropped.
    QWidget stranger;
    stranger.show();
    {
        ZRTestLogCapture log;
        const ZRFeedbackContext none = manager().contextFor(&stranger);
        EXPECT_TRUE(none.window.isEmpty());
        EXPECT_FALSE(manager().show(request(none, QStringLiteral("x"))));
        EXPECT_TRUE(log.contains("reason=invalid-target-generation-or-session")) << log.dump();
    }

    // Hidden and shown again: the earlier context is stale.
    window.hide();
    window.show();
    EXPECT_FALSE(manager().show(request(context, QStringLiteral("stale"))));
    // A new context is enough: the host stays registered while it is hidden and shown.
    context = manager().contextFor(&child);
    EXPECT_TRUE(manager().show(request(context, QStringLiteral("fresh"))));

    // Scope 1 goes to the default host whatever the window generation.
    QWidget other;
    other.resize(400, 300);
    other.show();
    // The first window was registered as the default too; the later registration takes over.
    manager().registerWindow(&other, true);
    ZRFeedbackContext app = CZRUserFeedback::applicationContext();
    app.scope = 1;
    app.windowGeneration = 77;
    EXPECT_EQ(manager().windowFor(app), &other);
    EXPECT_TRUE(manager().show(request(app, QStringLiteral("app"))));
    EXPECT_EQ(manager().toastOf(&other)->text(), QStringLiteral("app"));

    // Another login session: dropped.
    CZRUserFeedback::advanceSession();
    // A new session also shuts out scope 1, which ignores the window generation. Contexts taken
    // earlier stay unusable.
    EXPECT_EQ(manager().windowFor(app), nullptr);
    EXPECT_FALSE(manager().show(request(context, QStringLiteral("old session"))));
    // This window lives on the stack and the fixture only releases its own, so it is taken out
    // before it is destroyed.
    manager().unregisterWindow(&other);
}

TEST_F(Toasts, QueueMergesDropsAndShowsInTurn)
{
    manager().registerWindow(&window);
    const ZRFeedbackContext context = manager().contextFor(&window);
    CZRToast *toast = manager().toastOf(&window);
    ASSERT_NE(toast, nullptr);

    // Four at once: the first shows, three wait; a fifth drops the oldest waiting one.
    for (const char *t : {"one", "two", "three", "four"})
        EXPECT_TRUE(manager().show(request(context, QLatin1String(t), QLatin1String(t))));
    EXPECT_TRUE(toast->isVisible());
    EXPECT_EQ(toast->text(), QStringLiteral("one"));
    {
        ZRTestLogCapture log;
        // The newcomer is accepted even though the queue is full; "two" is the one that gives way.
        EXPECT_TRUE(manager().show(request(context, QStringLiteral("five"), QStringLiteral("five"))));
        EXPECT_TRUE(log.contains("reason=queue-overflow")) << log.dump();
    }
    // The one on screen merges; an empty dedupe never does.
    EXPECT_FALSE(manager().show(request(context, QStringLiteral("one again"), QStringLiteral("one"))));
    // A waiting request merges as well. Merging returns false and keeps the earlier text, which is
    // why "four" and not "four again" turns up in the list below.
    EXPECT_FALSE(manager().show(request(context, QStringLiteral("four again"), QStringLiteral("four"))));

    // Placement: centred, 24 below the area's top.
    EXPECT_EQ(toast->pos(), QPoint((800 - toast->width()) / 2, 24));

    // Each toast hides after its display time and the next follows at once.
    manager().setDisplayTimeMs(50);
    QStringList seen;
    // The condition doubles as a sampler that notes each new text. It ends at the first moment the
    // bubble is hidden, so it relies on the next toast following without a gap.
    ASSERT_TRUE(waitFor([&] {
        if (toast->isVisible() && (seen.isEmpty() || seen.last() != toast->text()))
            seen << toast->text();
        return !toast->isVisible();
    }));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("one"), QStringLiteral("three"), QStringLiteral("four"),
                                 QStringLiteral("five")}));
}

TEST_F(Toasts, OldRequestsAreDropped)
{
    manager().registerWindow(&window);
    const ZRFeedbackContext context = manager().contextFor(&window);
    CZRToast *toast = manager().toastOf(&window);

    ZRFeedbackRequest old = request(context, QStringLiteral("old"));
    old.createdAt -= 10000;
    {
        ZRTestLogCapture log;
        EXPECT_FALSE(manager().show(old));
        EXPECT_TRUE(log.contains("reason=request-age")) << log.dump();
    }
    ZRFeedbackRequest future = request(context, QStringLiteral("future"));
    future.createdAt += 5000;
    // A time 5 s ahead is refused too, so the age is limited in both directions.
    EXPECT_FALSE(manager().show(future));

    // One that ages while it waits is dropped at its turn.
    manager().setDisplayTimeMs(1500);
    EXPECT_TRUE(manager().show(request(context, QStringLiteral("first"))));
    ZRFeedbackRequest ageing = request(context, QStringLiteral("ageing"));
    // At 9000 ms old it is still accepted, while 10000 was refused above. It then waits 1500 ms
    // behind "first" and is about 10500 ms old at its turn.
    ageing.createdAt -= 9000;
    EXPECT_TRUE(manager().show(ageing));
    // Opened after both calls, so the reason it finds can only come from the queue.
    ZRTestLogCapture log;
    ASSERT_TRUE(waitFor([&] { return !toast->isVisible(); }));
    EXPECT_TRUE(log.contains("reason=queue-age-or-session")) << log.dump();
}

TEST_F(Toasts, ArgumentsAreSubstitutedOnceAndLanguageSwitchRetranslates)
{
    // An argument holding a marker is not substituted again by the next argument.
    EXPECT_EQ(CZRToastManager::substituteArguments(QStringLiteral("%1 and %2"),
                                                   {QStringLiteral("100%2"), QStringLiteral("x")}),
              QStringLiteral("100%2 and x"));
    // Markers are matched by rank and not by their number: the lowest one present takes the first
    // argument, so in "%10 and %9" the %9 becomes "nine". A repeated marker is filled each time, a
    // marker without an argument stays, and a % with no digit after it is plain text.
    struct Case
    {
        const char *text;
        QStringList args;
        const char *expected;
    } cases[] = {
        {"%2 before %1", {QStringLiteral("a"), QStringLiteral("b")}, "b before a"},
        {"%1 %1 %3", {QStringLiteral("a"), QStringLiteral("%1")}, "a a %1"},
        {"%1 %2", {QStringLiteral("only")}, "only %2"},
        {"no markers", {QStringLiteral("a")}, "no markers"},
        {"100% done %1", {QStringLiteral("%99")}, "100% done %99"},
        {"%10 and %9", {QStringLiteral("nine"), QStringLiteral("ten")}, "ten and nine"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CZRToastManager::substituteArguments(QString::fromUtf8(c.text), c.args), QString::fromUtf8(c.expected))
            << c.text;

    manager().registerWindow(&window);
    ZRFeedbackRequest r = request(manager().contextFor(&window), QString());
    // The text is empty, so the wording comes from the language pack. The argument is itself "%1"
    // and must appear as it is.
    r.key = 90001;
    r.arguments = {QStringLiteral("%1")};
    ASSERT_TRUE(manager().show(r));
    CZRToast *toast = manager().toastOf(&window);
    EXPECT_EQ(toast->text(), QStringLiteral("中文 %1"));
    // No new request is made: the visible toast is worded again from its key and the arguments it
    // was shown with.
    IZRLang::switchLanguage(kZRLangEn);
    EXPECT_EQ(toast->text(), QStringLiteral("English %1"));
    manager().clearAll();
    EXPECT_FALSE(toast->isVisible());
}

TEST_F(Toasts, PanelAreaPlacementFollowsTheArea)
{
    QWidget panel(&window);
    panel.setGeometry(100, 50, 500, 400);
    QWidget area(&panel);
    area.setGeometry(40, 30, 300, 200);
    panel.show();
    // The panel is the host and owns the bubble, while the area inside it only decides where the
    // bubble goes and how wide it may be.
    ASSERT_FALSE(manager().registerPanel(&panel, &area).isEmpty());
    ZRFeedbackRequest r = request(manager().contextFor(&area), QString(QStringLiteral("long text ")).repeated(40));
    ASSERT_TRUE(manager().show(r));
    CZRToast *toast = manager().toastOf(&panel);
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->parentWidget(), &panel);
    // The text is long enough to reach the limit, which leaves 16 px free on each side of the
    // area: 300 - 32 = 268.
    EXPECT_EQ(toast->width(), 300 - 32);
    // The position is in panel coordinates: 40 + (300 - 268) / 2 = 56 across and 30 + 24 = 54
    // down.
    EXPECT_EQ(toast->pos(), QPoint(40 + (300 - toast->width()) / 2, 30 + 24));

    area.move(60, 10); // the toast follows its area
    EXPECT_EQ(toast->pos(), QPoint(60 + 16, 10 + 24));

    // Hiding the panel clears it; unregistering lets it go.
    panel.hide();
    EXPECT_FALSE(toast->isVisible());
    // The panel is a local object, so it has to leave the shared manager before the test returns.
    manager().unregisterWindow(&panel);
    EXPECT_EQ(manager().toastOf(&panel), nullptr);
}
