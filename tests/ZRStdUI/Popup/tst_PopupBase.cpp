/*
 * Checks where a popup lands and how large it becomes, who owns it and its content, how its title
 * bar behaves, and that shipped icons and texts load. The geometry tests open a host window at a
 * known global point with hostAt, call applyLayout against it and compare the result with numbers
 * worked out from the host or the screen. Cases that need exact screens run in a second process,
 * which LayoutOnPinnedScreens starts with an environment variable and a screen list. Content must
 * be set before applyLayout, because a height of -1 is taken from the content's hint.
 */
#include "ZRPopupFixture.h"

#include "ZRStdUI/StdUI/Popup/ZRPopup.h"
#include "ZRStdUI/StdUI/Popup/ZRPopupTitleBar.h"
#include "ZRStdUI/StdUI/ZRFunctionTooltip.h"
#include "ZRStdUI/StdUI/ZRIconButton.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "../../common/ZRTestLogCapture.h"

#include <QKeyEvent>
#include <QSvgRenderer>
#include <QVBoxLayout>

using zrtest::PopupFixture;

namespace {

// Counts the moves and resizes a widget receives.
class GeometryEvents : public QObject
{
public:
    int moves = 0;
    int resizes = 0;

protected:
    // Sees the events before the watched widget does, and counts them without consuming them.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Move)
            ++moves;
        else if (event->type() == QEvent::Resize)
            ++resizes;
        // Returning true here would keep the widget from getting its own events and so change what
        // is measured.
        return false;
    }
};

// The first screen with that name wins; null when there is none, which the caller has to check.
QScreen *screenNamed(const char *name)
{
    for (QScreen *screen : QGuiApplication::screens())
        if (screen->name() == QLatin1String(name))
            return screen;
    return nullptr;
}

// A host window whose top-left lies at the global point.
std::unique_ptr<QWidget> hostAt(const QPoint &topLeft, const QSize &size)
{
    // Without a parent the widget is a window, so setGeometry takes global coordinates. The caller
    // owns it and must keep it alive while popups use it as their anchor.
    auto host = std::make_unique<QWidget>();
    host->setGeometry(QRect(topLeft, size));
    host->show();
    return host;
}

} // namespace

// Runs only in the child process of LayoutOnPinnedScreens: a large screen
// "main" and a small screen "small" from the offscreen configuration file.
TEST_F(PopupFixture, DISABLED_LayoutOnPinnedScreensChild)
{
    // An unset and an empty variable both skip, so running the disabled tests by hand does not
    // fail on a machine with other screens.
    if (qEnvironmentVariableIsEmpty("ZR_POPUP_SCREEN_CHILD"))
        GTEST_SKIP() << "runs only as the child of LayoutOnPinnedScreens";
    QScreen *main = screenNamed("main");
    QScreen *small = screenNamed("small");
    ASSERT_TRUE(main && small);
    const QRect a = main->availableGeometry();
    const QRect s = small->availableGeometry();
    // QRect(0, 0, 360, 800).center() is (179, 399), because QRect's centre is (0 + 359) / 2 and (0
    // + 799) / 2 in whole numbers. The anchorless rows below count from this point.
    ASSERT_TRUE(a.contains(QPoint(179, 399))) << "the anchorless rectangle centres on the main screen";
    ASSERT_GE(a.height(), 1000);

    auto mainHost = hostAt(a.topLeft() + QPoint(500, 300), QSize(200, 100));
    // With the main screen at 0,0 and 1600x1200, this host starts at (1540, 1160). A 400x400 popup
    // centred on it would run over the right and bottom edges, so it is expected at (1200, 800).
    auto edgeHost = hostAt(a.topLeft() + QPoint(a.width() - 60, a.height() - 40), QSize(40, 20));
    // The host's centre falls at x = 1724, past the 1600 columns of the main screen, so the small
    // screen is the one that limits the popup.
    auto smallHost = hostAt(s.topLeft() + QPoint(100, 80), QSize(50, 30));
    ASSERT_EQ(QGuiApplication::screenAt(smallHost->geometry().center()), small);

    struct Case
    {
        const char *name;
        QWidget *anchor;
        int width;
        int height;
        int contentHeight; // minimum height of the content widget, 0 for none
        QSize size;
        QPoint pos;
    };
    // For the host at (500, 300) sized 200x100 this is (599, 349), so a popup 360 wide starts at x
    // = 599 - 180 = 419.
    const QPoint mainCentre = mainHost->geometry().center();
    const Case cases[] = {
        // Centred on (0, 0, 360, 800): (-21, 199), then pulled inside.
        {"no anchor", nullptr, 400, 400, 0, {400, 400}, {std::max(-21, a.left()), 199}},
        {"height capped", nullptr, 400, 2000, 0, {400, 900}, {a.left(), std::max(399 - 450, a.top())}},
        {"hint capped", nullptr, 400, -1, 1200, {400, 900}, {a.left(), std::max(399 - 450, a.top())}},
        {"minimum width, hinted height", mainHost.get(), 100, -1, 0, {360, 280},
         {mainCentre.x() - 180, mainCentre.y() - 140}},
        {"near the edge", edgeHost.get(), 400, 400, 0, {400, 400},
         {a.left() + a.width() - 400, a.top() + a.height() - 400}},
        {"screen smaller than the popup", smallHost.get(), 400, 400, 0, {s.width(), s.height()}, s.topLeft()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto *popup = new ZRPopup(c.anchor);
        if (c.contentHeight > 0) {
            // The popup's content area becomes the parent, so deleting the popup at the end of the
            // pass deletes this widget too.
            auto *content = new QWidget;
            content->setMinimumHeight(c.contentHeight);
            popup->setContentWidget(content);
        }
        popup->applyLayout(c.anchor, c.width, c.height);
        // The hinted height depends on the layout and is only known to be at least 280. The
        // expected y is therefore worked out from the height the popup really got.
        if (QByteArray(c.name) == "minimum width, hinted height") {
            EXPECT_EQ(popup->width(), 360);
            EXPECT_GE(popup->height(), 280);
            EXPECT_EQ(popup->pos(), QPoint(mainCentre.x() - 180, mainCentre.y() - popup->height() / 2));
        } else {
            EXPECT_EQ(popup->size(), c.size);
            EXPECT_EQ(popup->pos(), c.pos);
        }
        EXPECT_EQ(popup->minimumSize(), popup->maximumSize()) << "the user cannot resize it";

        // The same call again neither fixes the size nor moves.
        GeometryEvents events;
        // Installed after the first layout, so the counters hold nothing from it.
        popup->installEventFilter(&events);
        const QRect before = popup->geometry();
        popup->applyLayout(c.anchor, c.width, c.height);
        // Delivers whatever the second call may have posted before the counters are read.
        QCoreApplication::processEvents();
        EXPECT_EQ(popup->geometry(), before);
        EXPECT_EQ(events.moves, 0);
        EXPECT_EQ(events.resizes, 0);
        // The filter comes off before the popup is deleted, so events from the teardown do not
        // reach it.
        popup->removeEventFilter(&events);
        delete popup;
    }

    // A shown popup keeps its place on its own screen.
    auto *popup = new ZRPopup(mainHost.get());
    popup->applyLayout(mainHost.get(), 400, 300);
    popup->present();
    popup->move(a.topLeft() + QPoint(40, 50));
    // Centring again would put the popup at (599 - 250, 349 - 160) = (349, 189). Keeping its
    // position leaves it at (40, 50), where 500x320 fits the screen and nothing has to be pulled
    // inside.
    popup->applyLayout(mainHost.get(), 500, 320, ZRPopup::kKeepPosition);
    EXPECT_EQ(popup->geometry(), QRect(a.topLeft() + QPoint(40, 50), QSize(500, 320)));
    delete popup;
}

TEST(PopupScreens, LayoutOnPinnedScreens)
{
    // The small screen starts at x = 1600, directly right of the main one. At 300x200 it is
    // narrower than even the popup's minimum width of 360, so there the popup shrinks to the
    // screen instead of keeping its minimum.
    EXPECT_TRUE(zrtest::runChildOnScreens(
        QStringLiteral("PopupFixture.DISABLED_LayoutOnPinnedScreensChild"), QStringLiteral("ZR_POPUP_SCREEN_CHILD"),
        R"({"screens": [
        {"name": "main", "x": 0, "y": 0, "width": 1600, "height": 1200, "logicalDpi": 96, "dpr": 1},
        {"name": "small", "x": 1600, "y": 0, "width": 300, "height": 200, "logicalDpi": 96, "dpr": 1}]})"));
}

TEST_F(PopupFixture, InvalidRequestsLogOnceAndUseTheMinimum)
{
    // -1 is missing from this list on purpose of the rule under test: it is a valid request for
    // the hinted size, while 0 and other negative values fall back to 360.
    for (const int width : {0, -5}) {
        SCOPED_TRACE(width);
        // A new capture for each width, so a message from the first pass is not counted in the
        // second.
        ZRTestLogCapture log;
        ZRPopup popup;
        popup.applyLayout(nullptr, width, 300);
        // The fallback of 360 is itself limited by the screen, hence the smaller of the two.
        EXPECT_EQ(popup.width(), std::min(360, QGuiApplication::primaryScreen()->availableGeometry().width()));
        const std::string expected = "[popup] invalid panel width size " + std::to_string(width)
                                     + ", expected >0 or -1; fallback to 360";
        int hits = 0;
        for (const auto &record : log.records())
            hits += record.text.find(expected) != std::string::npos ? 1 : 0;
        EXPECT_EQ(hits, 1) << log.dump();
    }
}

// A dialog taller or wider than its window opens wholly inside the window,
// where the window holds the dialog's minimum size.
TEST_F(PopupFixture, ADialogStaysInsideItsWindow)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    auto host = hostAt(screen.topLeft() + QPoint(60, 40), QSize(500, 400));
    QWidget *inner = new QWidget(host.get());
    // The anchor fills the window's bottom right corner, since 400 + 100 = 500 and 300 + 100 =
    // 400. A dialog centred on it has to be moved back to fit.
    inner->setGeometry(400, 300, 100, 100);
    inner->show();
    // Keeping the position does not lift the limit: the popup starts at (300, 300) from the
    // screen's corner, and at the full 500x400 it fits the window in one place only, the window's
    // own top left.
    for (const ZRPopup::EnZRPositionMode mode : {ZRPopup::kCenterOnAnchor, ZRPopup::kKeepPosition}) {
        SCOPED_TRACE(int(mode));
        // Declared after the host and so destroyed before it. The host's window is the popup's
        // parent and would otherwise delete an object that lives on the stack.
        ZRPopup popup(host.get());
        popup.move(screen.topLeft() + QPoint(300, 300));
        popup.applyLayout(inner, 700, 1000, mode);
        EXPECT_EQ(popup.size(), QSize(500, 400));
        EXPECT_TRUE(host->geometry().contains(popup.geometry())) << popup.geometry().x() << "," << popup.geometry().y();
    }
}

// A control's description and a dialog opened from a control at the
// window's right edge take their room from one place: each lies wholly inside
// the window, not only on the screen.
TEST_F(PopupFixture, TooltipsAndDialogsKeepToTheWindowTheyOpenFrom)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    auto host = hostAt(screen.topLeft() + QPoint(40, 40), QSize(400, 300));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    auto *control = new QWidget(host.get());
    // The control ends 6 pixels from the window's right edge. A dialog 360 wide centred on it
    // would span about x = 241 to 601, while the window ends at 440.
    control->setGeometry(370, 260, 24, 24);
    control->show();
    const QRect window = host->geometry();

    ZRFunctionTooltip tooltip(control);
    tooltip.showAbove(QRect(control->mapToGlobal(QPoint(0, 0)), control->size()),
                      QStringLiteral("A description wide enough to reach past the edge"));
    // bodyRect is in the tooltip's own coordinates; adding the tooltip's position makes it global,
    // like the window's geometry.
    const QRect body = tooltip.bodyRect().translated(tooltip.pos());
    EXPECT_TRUE(window.contains(body)) << body.x() << "," << body.y() << " " << body.width() << "x" << body.height();

    ZRPopup dialog(control);
    dialog.applyLayout(control, 360, 200);
    EXPECT_TRUE(window.contains(dialog.geometry()));
}

TEST_F(PopupFixture, PanelSizeContentAndTitleBar)
{
    ZRPopup popup;
    // Each side is raised by itself: the width of 0 becomes 360, while the height of 500 stays.
    popup.setMinimumPanelSize(QSize(0, 500));
    EXPECT_EQ(popup.minimumPanelSize(), QSize(360, 500));

    auto *first = new QWidget;
    popup.setContentWidget(first);
    EXPECT_EQ(first->parentWidget(), popup.contentArea());
    // Setting the same widget again must not release it as if it were replaced.
    popup.setContentWidget(first);
    EXPECT_EQ(popup.contentWidget(), first);
    QWidget second;
    popup.setContentWidget(&second);
    EXPECT_EQ(first->parent(), nullptr) << "the old content is the caller's again";
    delete first;
    // Null empties the popup and gives up second, which lives on the stack.
    popup.setContentWidget(nullptr);

    auto *content = new QWidget;
    content->setMinimumHeight(100);
    popup.setContentWidget(content);
    const int withBar = popup.layout()->sizeHint().height();
    popup.setTitleBarVisible(false);
    EXPECT_FALSE(popup.isTitleBarVisible());
    EXPECT_EQ(popup.layout()->sizeHint().height(), withBar - ZRPopupTitleBar::kHeight);
}

TEST_F(PopupFixture, LifetimeEscapeAndHost)
{
    QWidget window;
    auto *host = new QWidget(&window);
    // The QPointer turns null when the popup is deleted, so the test can hand it over without
    // holding a dangling pointer.
    QPointer<ZRPopup> popup = new ZRPopup(host);
    EXPECT_EQ(popup->parentWidget(), &window) << "the popup belongs to the host's window";

    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QCoreApplication::sendEvent(popup, &other);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // A key event starts out accepted. Ignoring it first makes isAccepted below prove that the
    // popup took the key.
    escape.ignore();
    QCoreApplication::sendEvent(popup, &escape);
    EXPECT_TRUE(escape.isAccepted());
    EXPECT_TRUE(zrtest::waitDeleted(popup.data()));

    popup = new ZRPopup(host);
    // The popup's parent is the window, not this widget, so Qt's deletion of children does not
    // reach it; the popup has to follow its host by itself.
    delete host;
    EXPECT_TRUE(zrtest::waitDeleted(popup.data())) << "the popup goes with the widget that opened it";
}

TEST_F(PopupFixture, TitleBarTitleWidth)
{
    struct Case
    {
        int width;
        bool closeVisible;
        int titleX;
        int titleWidth;
    };
    // The title keeps equal margins of 76 whether or not the close button shows: 360 - 2 * 76 =
    // 208. At 153 a single pixel would remain and the width is 0; at 100 the margins no longer fit
    // and the empty label sits at the middle, x = 50.
    const Case cases[] = {{360, true, 76, 208}, {360, false, 76, 208}, {153, true, 76, 0}, {100, true, 50, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.width);
        ZRPopupTitleBar bar;
        bar.setCloseVisible(c.closeVisible);
        bar.resize(c.width, ZRPopupTitleBar::kHeight);
        bar.setTitle(QString(200, QLatin1Char('W')));
        EXPECT_EQ(bar.titleLabel()->geometry(), QRect(c.titleX, 8, c.titleWidth, 20));
        EXPECT_EQ(bar.title(), QString(200, QLatin1Char('W'))) << "the full title is kept";
        if (c.titleWidth > 0) {
            // U+2026 is the ellipsis: the label shows a shortened text while title() returns the
            // whole.
            EXPECT_TRUE(bar.titleLabel()->text().endsWith(QChar(0x2026)));
        }
        // isHidden tells the button's own flag. The bar is not shown here, so isVisible would be
        // false in either case.
        EXPECT_EQ(bar.closeButton()->isHidden(), !c.closeVisible);
        EXPECT_EQ(bar.closeButton()->geometry(), QRect(c.width - 36, 0, 36, 36));
    }
}

TEST_F(PopupFixture, TitleBarFlagsAndSignals)
{
    ZRPopupTitleBar bar;
    bar.resize(360, ZRPopupTitleBar::kHeight);
    EXPECT_EQ(bar.backButton()->geometry(), QRect(6, 6, 24, 24));
    EXPECT_EQ(bar.forwardButton()->geometry(), QRect(34, 6, 24, 24));
    EXPECT_TRUE(bar.forwardButton()->isMirrored());
    bar.setNavigationVisible(false);
    bar.setSeparatorVisible(false);
    EXPECT_TRUE(bar.backButton()->isHidden());
    EXPECT_TRUE(bar.forwardButton()->isHidden());
    bar.setNavigationState(false, true);
    EXPECT_FALSE(bar.backButton()->isEnabled());
    EXPECT_TRUE(bar.forwardButton()->isEnabled());

    ZRPopup popup;
    QSignalSpy back(&popup, &ZRPopup::backRequested);
    QSignalSpy forward(&popup, &ZRPopup::forwardRequested);
    popup.titleBar()->backButton()->click();
    popup.titleBar()->forwardButton()->click();
    EXPECT_EQ(back.size(), 1);
    EXPECT_EQ(forward.size(), 1);
    QPointer<ZRPopup> guard(&popup);
    popup.show();
    popup.titleBar()->closeButton()->click();
    EXPECT_FALSE(popup.isVisible()) << "the close button closes the popup";
    // The close scheduled the deletion of a stack object: drop it unseen.
    QCoreApplication::removePostedEvents(&popup, QEvent::DeferredDelete);
}

TEST_F(PopupFixture, TitleBarDragsItsWindow)
{
    // Embedded in a panel rather than a popup, too.
    QWidget panel;
    auto *bar = new ZRPopupTitleBar(&panel);
    bar->setGeometry(0, 0, 360, ZRPopupTitleBar::kHeight);
    panel.setGeometry(100, 100, 360, 200);
    panel.show();
    // Read after show, when the window has its place, so the drag is measured as a difference.
    const QPoint start = panel.frameGeometry().topLeft();
    zrtest::drag(bar, QPoint(180, 18), QPoint(30, 20));
    EXPECT_EQ(panel.frameGeometry().topLeft(), start + QPoint(30, 20));
}

// The icons the popups name ship with the skins, and every language pack has
// the popups' texts.
TEST_F(PopupFixture, ShippedIconsAndTexts)
{
    const char *icons[] = {
        "btn_flyouts_close_16.svg", "icon_page_back_24.svg", "icon_close_12.svg", "icon_notice_close_12.svg",
        "icon_notification_question_24.svg", "icon_notification_warn_24.svg", "icon_notification_important_18.svg",
        "icon_notification_update_24.svg", "icon_notification_success_24.svg", "icon_popup_forward_24.svg",
        "icon_popup_expand_24.svg", "icon_popup_pin_16.svg", "icon_popup_detach_12.svg", "icon_popup_more_12.svg",
        "btn_popup_close_win_12.svg", "btn_popup_minimise_12.svg", "btn_popup_restore_12.svg",
        "btn_popup_zoom_12.svg", "btn_win_close_16.svg", "btn_win_min_16.svg", "btn_win_max_16.svg",
        "btn_win_restore_16.svg"};
    for (const char *icon : icons) {
        SCOPED_TRACE(icon);
        // ZR_BIN_DIR is joined to the path at compile time, so the skins must be in that folder
        // when the test runs. A missing file and an unreadable one both leave the renderer
        // invalid.
        const QString path = QStringLiteral(ZR_BIN_DIR "/skins/common/image/") + QLatin1String(icon);
        QSvgRenderer renderer(path);
        EXPECT_TRUE(renderer.isValid());
    }
    for (const unsigned int id : {60609u, 70001u, 70002u})
        for (const EnZRLanguage language : {kZRLangZhCn, kZRLangZhTc, kZRLangEn})
            EXPECT_FALSE(IZRLang::tr(id, language).isEmpty()) << id << " " << language;
}
