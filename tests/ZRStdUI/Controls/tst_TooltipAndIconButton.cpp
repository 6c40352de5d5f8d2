#include "ZRControlsFixture.h"

#include "../../common/ZRComposeTestKit.h"
#include "../../common/ZRTestLogCapture.h"

#include "ZRStdUI/StdUI/ZRBadge.h"
#include "ZRStdUI/StdUI/ZRFunctionTooltip.h"
#include "ZRStdUI/StdUI/ZRIconButton.h"
#include "ZRStdUI/StdUI/ZRSvgWidget.h"

#include <QApplication>
#include <QEnterEvent>
#include <QGraphicsEffect>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

namespace {

using zrtest::ControlsFixture;

QRect screenArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// The body and the arrow in global coordinates.
QRect globalBody(const ZRFunctionTooltip &tip)
{
    return tip.bodyRect().translated(tip.pos());
}

ZRSvgWidget *arrowOf(const ZRFunctionTooltip &tip)
{
    return tip.findChild<ZRSvgWidget *>();
}

TEST_F(ControlsFixture, FunctionTooltipPlacement)
{
    const QRect area = screenArea();
    ASSERT_GT(area.width(), 300);
    ZRFunctionTooltip tip;
    EXPECT_FALSE(tip.isVisible());
    EXPECT_TRUE(tip.windowFlags().testFlag(Qt::ToolTip));
    EXPECT_TRUE(tip.windowFlags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(tip.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(tip.focusPolicy(), Qt::NoFocus);
    const QWidget *canvas = tip.findChild<QWidget *>(QStringLiteral("zrFunctionTooltipCanvas"));
    ASSERT_NE(canvas, nullptr);
    EXPECT_NE(canvas->graphicsEffect(), nullptr) << "the shadow is drawn by the canvas";

    struct Case
    {
        const char *name;
        QRect control;
        bool below;
    };
    const Case cases[] = {
        {"near the top", QRect(area.center().x() - 12, area.top() + 20, 24, 24), true},
        {"middle", QRect(area.center().x() - 12, area.center().y(), 24, 24), false},
        {"right edge", QRect(area.right() - 23, area.center().y(), 24, 24), false},
        {"left edge", QRect(area.left(), area.center().y(), 24, 24), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tip.showAbove(c.control, QStringLiteral("Close the window"));
        ASSERT_TRUE(tip.isVisible());
        EXPECT_EQ(tip.isBelow(), c.below);
        EXPECT_EQ(tip.size(), tip.sizeHint());
        EXPECT_EQ(canvas->geometry(), tip.rect());
        const QRect body = globalBody(tip);
        const ZRSvgWidget *arrow = arrowOf(tip);
        ASSERT_NE(arrow, nullptr);
        EXPECT_EQ(arrow->size(), QSize(15, 6));
        if (c.below) {
            EXPECT_EQ(body.top(), c.control.bottom() + 11);
            EXPECT_EQ(arrow->svgName(), QLatin1String("tooltip_function_arrow_up_15.svg"));
            EXPECT_EQ(arrow->y(), tip.bodyRect().top() - 6);
        } else {
            EXPECT_EQ(body.bottom() + 1, c.control.top() - 10);
            EXPECT_EQ(arrow->svgName(), QLatin1String("tooltip_function_arrow_down_15.svg"));
            EXPECT_EQ(arrow->y(), tip.bodyRect().bottom() + 1);
        }
        EXPECT_GE(body.left(), area.left());
        EXPECT_LE(body.right(), area.right());
        EXPECT_GE(arrow->x(), tip.bodyRect().left() + 2);
        EXPECT_LE(arrow->x(), tip.bodyRect().right() - 16);
    }

    // The right and left edges: the body is clamped to the screen.
    tip.showAbove(cases[2].control, QStringLiteral("Close the window"));
    EXPECT_EQ(globalBody(tip).right(), area.right());
    tip.showAbove(cases[3].control, QStringLiteral("Close the window"));
    EXPECT_EQ(globalBody(tip).left(), area.left());

    // Centred in the middle: the arrow's centre aims at the control's centre.
    tip.showAbove(cases[1].control, QStringLiteral("Close"));
    EXPECT_EQ(tip.x() + arrowOf(tip)->x() + 7, cases[1].control.center().x());

    const QSize shortSize = tip.size();
    const QPoint shortPos = tip.pos();
    tip.showAbove(cases[1].control, QStringLiteral("Close the window and all of its panels"));
    EXPECT_GT(tip.width(), shortSize.width()) << "a longer text resizes at once";
    EXPECT_LT(tip.x(), shortPos.x()) << "and moves to stay centred";

    // The body in its fill colour, from the colour token.
    const QImage image = zrtest::grab(tip);
    const QRect body = tip.bodyRect();
    EXPECT_TRUE(zrtest::near(image.pixel(body.left() + 4, body.top() + 3), zrtest::kTooltipFill));

    tip.showAbove(cases[1].control, QString());
    EXPECT_FALSE(tip.isVisible());
}

// Without a compositor the bubble is its body alone: no margin and no arrow
// beside which the screen would show black; square, still over the control.
TEST_F(ControlsFixture, FunctionTooltipWithoutCompositorIsItsBody)
{
    zrtest::ComposeOverride off(false);
    ZRFunctionTooltip tip;
    EXPECT_FALSE(tip.isTranslucent());
    EXPECT_FALSE(tip.testAttribute(Qt::WA_TranslucentBackground));
    const QWidget *canvas = tip.findChild<QWidget *>(QStringLiteral("zrFunctionTooltipCanvas"));
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->graphicsEffect(), nullptr) << "no shadow without a margin for it";

    const QRect area = screenArea();
    for (const bool below : {false, true}) {
        SCOPED_TRACE(below ? "below" : "above");
        const QRect control(area.center().x() - 12, below ? area.top() + 20 : area.center().y(), 24, 24);
        tip.showAbove(control, QStringLiteral("Close the window"));
        ASSERT_TRUE(tip.isVisible());
        EXPECT_EQ(tip.isBelow(), below);
        EXPECT_EQ(tip.bodyRect(), tip.rect());
        EXPECT_EQ(tip.size(), tip.sizeHint());
        EXPECT_FALSE(arrowOf(tip)->isVisible());
        if (below)
            EXPECT_EQ(globalBody(tip).top(), control.bottom() + 11);
        else
            EXPECT_EQ(globalBody(tip).bottom(), control.top() - 11);
        EXPECT_LE(std::abs(globalBody(tip).center().x() - control.center().x()), 1);

        const QImage shown = zrtest::onUncomposedScreen(tip);
        EXPECT_EQ(zrtest::firstBlackEdgePixel(shown), QPoint(-1, -1));
        EXPECT_TRUE(zrtest::near(shown.pixel(0, 0), zrtest::kTooltipFill)) << "a square corner";
    }
}

TEST_F(ControlsFixture, IconButtonIconsAndOpacity)
{
    zrtest::writeFile(dir.filePath("checked_16.svg"), zrtest::squareSvg("#000000"));
    ZRIconButton button(QStringLiteral("square_16.svg"), FIconColorStyle::H1);
    button.resize(button.sizeHint());
    EXPECT_EQ(button.sizeHint(), QSize(24, 24));
    button.setCheckable(true);
    button.setCheckedIconColorStyle(FIconColorStyle::H2);

    struct Case
    {
        const char *checkedName;
        bool checked;
        QColor expected;
    };
    const Case cases[] = {
        {"checked_16.svg", false, zrtest::kIconH1},
        {"checked_16.svg", true, zrtest::kIconH2},
        {"missing_16.svg", true, zrtest::kIconH1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.checkedName);
        {
            ZRTestLogCapture quiet; // the missing file's warning
            button.setCheckedSvgIconName(QLatin1String(c.checkedName));
        }
        button.setChecked(c.checked);
        EXPECT_TRUE(zrtest::near(zrtest::grab(button).pixel(12, 12), c.expected));
    }

    button.setIconOpacity(1.5);
    EXPECT_EQ(button.iconOpacity(), 1.0);
    button.setIconOpacity(-0.2);
    EXPECT_EQ(button.iconOpacity(), 0.0);
    EXPECT_EQ(qAlpha(zrtest::grab(button).pixel(12, 12)), 0);
    button.setIconOpacity(1.0);
    button.setIconMargins(6);
    const QImage image = zrtest::grab(button);
    EXPECT_EQ(qAlpha(image.pixel(3, 3)), 0) << "the margins stay free";
    EXPECT_GT(qAlpha(image.pixel(12, 12)), 0);
}

TEST_F(ControlsFixture, IconButtonBadge)
{
    QWidget parent;
    parent.resize(200, 100);
    auto *button = new ZRIconButton(QStringLiteral("square_16.svg"), FIconColorStyle::H1, &parent);
    button->setGeometry(50, 40, 24, 24);
    parent.show();
    button->setBadgeText(QStringLiteral("99"));
    ZRBadge *badge = button->badge();
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->parentWidget(), &parent);
    EXPECT_TRUE(badge->isVisible());
    EXPECT_EQ(badge->height(), 12);
    EXPECT_EQ(badge->geometry().bottomLeft(), QPoint(50 + 12, 40 + 12 - 1)) << "lower-left on the icon's centre";

    // Near the parent's edge the badge is pushed back inside.
    button->move(190, -8);
    EXPECT_EQ(badge->geometry().right(), parent.width() - 1);
    EXPECT_EQ(badge->y(), 0);
    button->move(50, 40);

    const QRect placed = badge->geometry();
    button->setBadgeText(QString());
    EXPECT_FALSE(badge->isVisible());
    button->setBadgeText(QStringLiteral("99"));
    EXPECT_TRUE(badge->isVisible());
    EXPECT_EQ(badge->geometry(), placed);

    button->hide();
    EXPECT_FALSE(badge->isVisible());
    button->show();
    EXPECT_TRUE(badge->isVisible());

    // The badge is painted in the warning colour.
    const QImage image = zrtest::grab(*badge);
    EXPECT_TRUE(zrtest::near(image.pixel(1, 6), zrtest::kWarn, 40));

    // A host that goes away takes its badge; the next text makes a new one.
    auto *host = new QWidget(&parent);
    host->resize(200, 100);
    host->show();
    auto *hosted = new ZRIconButton(QStringLiteral("square_16.svg"), FIconColorStyle::H1, &parent);
    hosted->setGeometry(10, 40, 24, 24);
    hosted->show();
    hosted->setBadgeHost(host);
    hosted->setBadgeText(QStringLiteral("1"));
    ASSERT_NE(hosted->badge(), nullptr);
    EXPECT_EQ(hosted->badge()->parentWidget(), host);
    delete host;
    EXPECT_EQ(hosted->badge(), nullptr);
    hosted->setBadgeText(QStringLiteral("2"));
    ASSERT_NE(hosted->badge(), nullptr);
    EXPECT_EQ(hosted->badge()->parentWidget(), &parent) << "the destroyed host is not used again";
    EXPECT_TRUE(hosted->badge()->isVisible());

    // Destroying the button destroys its badge, which belongs to the host.
    QPointer<ZRBadge> guard = button->badge();
    delete button;
    EXPECT_TRUE(guard.isNull());
}

void enter(ZRIconButton &button)
{
    button.setAttribute(Qt::WA_UnderMouse, true);
    QEnterEvent event(QPointF(5, 5), QPointF(5, 5), button.mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(&button, &event);
}

void leave(ZRIconButton &button)
{
    button.setAttribute(Qt::WA_UnderMouse, false);
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(&button, &event);
}

TEST_F(ControlsFixture, IconButtonTooltipAfterRest)
{
    QWidget window;
    window.resize(300, 200);
    auto *left = new ZRIconButton(QStringLiteral("square_16.svg"), FIconColorStyle::H1, &window);
    auto *right = new ZRIconButton(QStringLiteral("square_16.svg"), FIconColorStyle::H1, &window);
    left->setGeometry(40, 100, 24, 24);
    right->setGeometry(200, 100, 24, 24);
    left->setFunctionTooltipText(QStringLiteral("Settings"));
    right->setFunctionTooltipText(QStringLiteral("Search"));
    window.show();

    // Leaving before the rest is over shows nothing: the right button, entered
    // later with the same delay, shows its tooltip after the left one's time.
    enter(*left);
    leave(*left);
    enter(*right);
    ASSERT_TRUE(zrtest::waitFor([&] { return right->functionTooltip() && right->functionTooltip()->isVisible(); }));
    EXPECT_EQ(left->functionTooltip(), nullptr);
    EXPECT_EQ(right->functionTooltip()->text(), QLatin1String("Search"));
    const QRect body = right->functionTooltip()->bodyRect().translated(right->functionTooltip()->pos());
    EXPECT_EQ(body.bottom() + 1, right->mapToGlobal(QPoint(0, 0)).y() - 10) << "above the button";

    QTest::mousePress(right, Qt::LeftButton, {}, QPoint(12, 12));
    EXPECT_FALSE(right->functionTooltip()->isVisible()) << "a press hides it";
    QTest::mouseRelease(right, Qt::LeftButton, {}, QPoint(12, 12));

    enter(*right);
    ASSERT_TRUE(zrtest::waitFor([&] { return right->functionTooltip()->isVisible(); }));
    right->setFunctionTooltipText(QString());
    EXPECT_FALSE(right->functionTooltip()->isVisible()) << "an empty text hides it";
    leave(*right);
}

} // namespace
