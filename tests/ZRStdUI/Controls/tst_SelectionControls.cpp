#include "ZRControlsFixture.h"

#include "ZRStdUI/StdUI/ZRRadioBox.h"
#include "ZRStdUI/StdUI/ZRRadioButton.h"
#include "ZRStdUI/StdUI/ZRSeparator.h"
#include "ZRStdUI/StdUI/ZRSlantActionButton.h"
#include "ZRStdUI/StdUI/ZRSvgWidget.h"
#include "ZRStdUI/StdUI/ZRSwitch.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QSignalSpy>

#include <limits>

namespace {

using zrtest::ControlsFixture;

void sendMouse(QWidget &w, QEvent::Type type, Qt::MouseButton button, QPoint pos)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(pos), w.mapToGlobal(QPointF(pos)), button, held, Qt::NoModifier);
    QApplication::sendEvent(&w, &event);
}

TEST_F(ControlsFixture, RadioBoxTickSizesAndIcon)
{
    ZRRadioBox box;
    EXPECT_EQ(box.size(), QSize(16, 16));
    EXPECT_FALSE(box.isChecked());
    EXPECT_TRUE(box.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(box.focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(box.zrStyleName(), QLatin1String("kDefault"));
    EXPECT_TRUE(zrtest::inkRows(zrtest::grab(box)).isEmpty()) << "no tick unless checked";
    box.setChecked(true);
    EXPECT_TRUE(zrtest::near(zrtest::grab(box).pixel(8, 8), zrtest::kIconH1));

    const struct
    {
        int asked;
        int edge;
    } sizes[] = {{0, 1}, {1, 1}, {-4, 1}, {2, 2}, {20, 20}};
    for (const auto &s : sizes) {
        SCOPED_TRACE(s.asked);
        box.setSlotSize(s.asked);
        EXPECT_EQ(box.slotSize(), s.edge);
        EXPECT_EQ(box.size(), QSize(s.edge, s.edge));
        EXPECT_EQ(box.sizeHint(), QSize(s.edge, s.edge));
    }
    EXPECT_EQ(zrtest::inkRows(zrtest::grab(box)).size(), 20) << "the tick fills the larger box";

    box.setIconOpacity(2.0);
    EXPECT_EQ(box.iconOpacity(), 1.0);
    box.setIconOpacity(0.5);
    const int alpha = qAlpha(zrtest::grab(box).pixel(10, 10));
    EXPECT_NEAR(alpha, 128, 3);

    zrtest::writeFile(dir.filePath("other_16.svg"), zrtest::squareSvg("#000000"));
    box.setCheckIconName(QStringLiteral("other_16.svg"));
    EXPECT_EQ(box.checkIconName(), QLatin1String("other_16.svg"));
    box.setCheckIconName(QString());
    EXPECT_EQ(box.checkIconName(), QLatin1String("icon_tick_line_16.svg"));
}

TEST_F(ControlsFixture, RadioButtonStateImagesAndSize)
{
    const struct
    {
        const char *file;
        const char *fill;
    } files[] = {
        {"btn_radio_selected_16_normal.svg", "#FF0000"},   {"btn_radio_selected_16_hover.svg", "#00FF00"},
        {"btn_radio_selected_16_disable.svg", "#0000FF"},  {"btn_radio_unselected_16_normal.svg", "#FFFF00"},
        {"btn_radio_unselected_16_hover.svg", "#00FFFF"},  {"btn_radio_unselected_16_disable.svg", "#FF00FF"},
    };
    for (const auto &f : files)
        zrtest::writeFile(dir.filePath(QLatin1String(f.file)), zrtest::squareSvg(f.fill));

    ZRRadioButton button(QStringLiteral("A"));
    const QFontMetrics metrics(button.font());
    EXPECT_EQ(button.sizeHint(), QSize(metrics.horizontalAdvance(QStringLiteral("A")) + 20, std::max(16, metrics.height())));
    button.resize(60, 20);
    button.setAutoExclusive(false); // a lone exclusive button cannot be unchecked

    enum Setup { Normal, Hover, Down, Disabled };
    const struct
    {
        bool checked;
        Setup setup;
        QColor expected;
    } cases[] = {
        {true, Normal, Qt::red},     {true, Hover, Qt::green},      {true, Down, Qt::blue},
        {true, Disabled, Qt::blue},  {false, Normal, Qt::yellow},   {false, Hover, Qt::cyan},
        {false, Down, Qt::magenta},  {false, Disabled, Qt::magenta},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.checked << " " << c.setup);
        button.setChecked(c.checked);
        button.setEnabled(c.setup != Disabled);
        button.setAttribute(Qt::WA_UnderMouse, c.setup == Hover);
        button.setDown(c.setup == Down);
        EXPECT_TRUE(zrtest::near(zrtest::grab(button).pixel(8, 10), c.expected));
        button.setDown(false);
    }
    button.setEnabled(true);
    button.setAttribute(Qt::WA_UnderMouse, false);

    // Without text only the image is drawn.
    ZRRadioButton bare;
    bare.resize(60, 16);
    for (const int row : zrtest::inkRows(zrtest::grab(bare)))
        EXPECT_LT(row, 16);
    const QImage image = zrtest::grab(bare);
    for (int x = 16; x < 60; ++x)
        EXPECT_EQ(qAlpha(image.pixel(x, 8)), 0) << x;
}

TEST_F(ControlsFixture, SwitchDefaultLook)
{
    QWidget holder;
    auto *sw = new ZRSwitch(&holder);
    const QSizePolicy original = sw->sizePolicy();
    EXPECT_FALSE(sw->isChecked());
    EXPECT_EQ(sw->zrStyle(), ZRSwitch::kDefault);
    EXPECT_EQ(sw->zrStyleName(), QLatin1String("kDefault"));
    EXPECT_EQ(sw->sizeHint(), QSize(44, 24));
    sw->setZrStyle(ZRSwitch::kSettings);
    EXPECT_EQ(sw->sizeHint(), QSize(36, 18));
    EXPECT_EQ(sw->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(sw->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(sw->zrStyleName(), QLatin1String("kSettings"));
    sw->setZrStyle(ZRSwitch::kDefault);
    EXPECT_EQ(sw->sizePolicy(), original);

    QSignalSpy toggled(sw, &QAbstractButton::toggled);
    sw->setChecked(true);
    EXPECT_TRUE(sw->isChecked());
    EXPECT_EQ(toggled.count(), 0) << "setChecked is silent";
    sw->setProperty("checked", false);
    EXPECT_FALSE(sw->isChecked());

    sw->resize(44, 24);
    sendMouse(*sw, QEvent::MouseButtonPress, Qt::RightButton, QPoint(10, 10));
    sendMouse(*sw, QEvent::MouseButtonRelease, Qt::RightButton, QPoint(10, 10));
    EXPECT_FALSE(sw->isChecked());
    EXPECT_EQ(toggled.count(), 0);
    sendMouse(*sw, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(10, 10));
    EXPECT_TRUE(sw->isChecked()) << "flips on the press";
    ASSERT_EQ(toggled.count(), 1);
    EXPECT_TRUE(toggled.at(0).at(0).toBool());
    sendMouse(*sw, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(10, 10));
    EXPECT_TRUE(sw->isChecked());
    EXPECT_EQ(toggled.count(), 1);

    // Track and knob of the default look.
    const QImage on = zrtest::grab(*sw);
    EXPECT_TRUE(zrtest::near(on.pixel(10, 12), zrtest::kOn));
    EXPECT_TRUE(zrtest::near(on.pixel(44 - 14 + 5, 12), zrtest::kKnob));
}

TEST_F(ControlsFixture, SwitchSettingsLook)
{
    ZRSwitch sw;
    sw.setZrStyle(ZRSwitch::kSettings);
    sw.resize(36, 18);
    QSignalSpy toggled(&sw, &QAbstractButton::toggled);

    // Press inside, release outside: nothing.
    sendMouse(sw, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(10, 9));
    EXPECT_TRUE(sw.isPressedInside());
    sendMouse(sw, QEvent::MouseMove, Qt::LeftButton, QPoint(60, 9));
    EXPECT_FALSE(sw.isPressedInside());
    sendMouse(sw, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(60, 9));
    EXPECT_FALSE(sw.isChecked());
    EXPECT_EQ(toggled.count(), 0);

    // Moving back inside before the release flips it.
    sendMouse(sw, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(10, 9));
    sendMouse(sw, QEvent::MouseMove, Qt::LeftButton, QPoint(60, 9));
    sendMouse(sw, QEvent::MouseMove, Qt::LeftButton, QPoint(20, 9));
    EXPECT_TRUE(sw.isPressedInside());
    sendMouse(sw, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(20, 9));
    EXPECT_TRUE(sw.isChecked());
    EXPECT_EQ(toggled.count(), 1);
    EXPECT_FALSE(sw.isPressedInside());

    // The knob: 14 pixels at x 20 when on, at x 2 when off.
    const QImage on = zrtest::grab(sw);
    EXPECT_TRUE(zrtest::near(on.pixel(27, 9), zrtest::kKnob));
    EXPECT_TRUE(zrtest::near(on.pixel(21, 9), zrtest::kKnob));
    EXPECT_TRUE(zrtest::near(on.pixel(8, 9), zrtest::kOn));
    sw.setChecked(false);
    const QImage off = zrtest::grab(sw);
    EXPECT_TRUE(zrtest::near(off.pixel(9, 9), zrtest::kKnob));
    EXPECT_TRUE(zrtest::near(off.pixel(3, 9), zrtest::kKnob));
    EXPECT_TRUE(zrtest::near(off.pixel(27, 9), zrtest::kOff));

    // Disabled: never pressed, painted at 40 %.
    sw.setEnabled(false);
    sendMouse(sw, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(10, 9));
    EXPECT_FALSE(sw.isPressedInside());
    sendMouse(sw, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(10, 9));
    EXPECT_FALSE(sw.isChecked());
    EXPECT_NEAR(qAlpha(zrtest::grab(sw).pixel(27, 9)), 102, 3);
}

TEST_F(ControlsFixture, SeparatorThicknessAndPadding)
{
    ZRSeparator line(ZRSeparator::kHorizontal, QStringLiteral("ct-line"));
    line.setFixedWidth(20);
    EXPECT_EQ(line.height(), 1);
    EXPECT_EQ(line.lineThickness(), 1.0);
    QImage image = zrtest::grab(line);
    EXPECT_TRUE(zrtest::near(image.pixel(10, 0), zrtest::kLine)) << "a full pixel without antialiasing";

    line.setLineThickness(0.5);
    EXPECT_EQ(line.height(), 1);
    EXPECT_EQ(line.property("zrLineThickness").toDouble(), 0.5);
    image = zrtest::grab(line);
    EXPECT_NEAR(qAlpha(image.pixel(10, 0)), 128, 3) << "half a pixel, antialiased";

    for (const double bad : {0.0, -1.0, std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(bad);
        line.setLineThickness(bad);
        EXPECT_EQ(line.lineThickness(), 0.5);
        EXPECT_EQ(line.height(), 1);
    }

    line.setLineThickness(1.0);
    line.setLinePadding(4);
    EXPECT_EQ(line.height(), 9);
    EXPECT_EQ(zrtest::inkRows(zrtest::grab(line)), QList<int>{4});
    line.setLineThickness(2.5);
    EXPECT_EQ(line.height(), 11) << "ceil(2.5 + 8)";
    line.setLinePadding(-3);
    EXPECT_EQ(line.linePadding(), 0);
    EXPECT_EQ(line.height(), 3);

    ZRSeparator vertical(ZRSeparator::kVertical, QStringLiteral("ct-line"));
    vertical.setFixedHeight(10);
    vertical.setLinePadding(2);
    EXPECT_EQ(vertical.width(), 5);
    vertical.setColorToken(QString());
    EXPECT_EQ(vertical.colorToken(), QLatin1String("ct-line"));
}

TEST_F(ControlsFixture, SlantActionButtonLayoutAndClicks)
{
    ZRSlantActionButton button;
    EXPECT_EQ(button.size(), QSize(260, 40));
    EXPECT_EQ(button.sizeHint(), QSize(260, 40));
    EXPECT_EQ(button.textLeft(), 130) << "neither text nor icon";
    EXPECT_TRUE(button.iconRect().isNull());
    auto *icon = button.findChild<ZRSvgWidget *>();
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->isHidden());

    button.setIconName(QStringLiteral("square_16.svg"));
    EXPECT_FALSE(icon->isHidden());
    EXPECT_EQ(icon->geometry(), QRect(115, 10, 20, 20)) << "(260 - 44 - 30) / 2 + 22";
    EXPECT_EQ(button.textLeft(), 145);

    button.setText(QStringLiteral("Buy"));
    QFont font = button.font();
    font.setPixelSize(16);
    const int advance = QFontMetrics(font).horizontalAdvance(QStringLiteral("Buy"));
    EXPECT_EQ(icon->x(), (260 - 44 - advance - 30) / 2 + 22);
    button.setIconName(QString());
    EXPECT_TRUE(icon->isHidden());
    EXPECT_EQ(button.textLeft(), (260 - 44 - advance) / 2 + 22);

    // The shape in the fill colour, then the disabled colour.
    EXPECT_TRUE(zrtest::near(zrtest::grab(button).pixel(20, 20), QColor(0x00, 0x80, 0xFF)));
    EXPECT_EQ(qAlpha(zrtest::grab(button).pixel(130, 1)), 0) << "above the shape";

    QSignalSpy clicked(&button, &ZRSlantActionButton::clicked);
    sendMouse(button, QEvent::MouseButtonRelease, Qt::RightButton, QPoint(100, 20));
    EXPECT_EQ(clicked.count(), 0);
    sendMouse(button, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(300, 20));
    EXPECT_EQ(clicked.count(), 0) << "outside";
    // No press tracking: a release inside after a press elsewhere is a click.
    sendMouse(button, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(100, 20));
    EXPECT_EQ(clicked.count(), 1);
    button.setEnabled(false);
    sendMouse(button, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(100, 20));
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_TRUE(zrtest::near(zrtest::grab(button).pixel(20, 20), QColor(0xC0, 0xC0, 0xC0)));
}

} // namespace
