#include "ZRControlsFixture.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRCore/Config/IZRConfig.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/StdUI/ZRButton.h"
#include "ZRStdUI/StdUI/ZREmptyState.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/StdUI/ZRLineEdit.h"
#include "ZRStdUI/StdUI/ZRSkeletonBone.h"
#include "ZRStdUI/StdUI/ZRSvgWidget.h"

#include <QApplication>
#include <QProxyStyle>
#include <QSignalSpy>
#include <QTest>

namespace {

using zrtest::ControlsFixture;

// Counts how often the edit is polished.
class PolishCounter : public QProxyStyle
{
public:
    using QProxyStyle::polish;
    void polish(QWidget *widget) override
    {
        if (widget == watched)
            ++count;
        QProxyStyle::polish(widget);
    }
    QWidget *watched = nullptr;
    int count = 0;
};

TEST_F(ControlsFixture, LineEditLevelsStyleAndErrorState)
{
    ZRLineEdit edit;
    EXPECT_EQ(edit.height(), 30);
    EXPECT_EQ(edit.heightLevel(), ZRLineEdit::kHeight30);
    EXPECT_FALSE(edit.isErrorState());
    EXPECT_FALSE(edit.testAttribute(Qt::WA_MacShowFocusRect));
    EXPECT_EQ(edit.palette().color(QPalette::PlaceholderText), QColor(0x80, 0x80, 0x80));

    for (const auto level : {ZRLineEdit::kHeight24, ZRLineEdit::kHeight28, ZRLineEdit::kHeight30,
                             ZRLineEdit::kHeight36, ZRLineEdit::kHeight40}) {
        SCOPED_TRACE(int(level));
        edit.setFixedHeight(99);
        edit.setHeightLevel(level);
        EXPECT_EQ(edit.height(), int(level));
        edit.setFixedHeight(99);
        edit.setHeightLevel(level);
        EXPECT_EQ(edit.height(), int(level)) << "applied again at the same level";
    }

    edit.setZrStyle(ZRLineEdit::kReadOnly);
    EXPECT_TRUE(edit.isReadOnly());
    EXPECT_EQ(edit.zrStyleName(), QLatin1String("kReadOnly"));
    edit.setZrStyle(ZRLineEdit::kDefault);
    EXPECT_FALSE(edit.isReadOnly());

    PolishCounter style;
    style.watched = &edit;
    edit.setStyle(&style);
    const int base = style.count;
    edit.setErrorState(true);
    edit.setErrorState(true);
    EXPECT_EQ(style.count, base + 1);
    EXPECT_TRUE(edit.property("isErrorState").toBool());
    edit.setProperty("isErrorState", false);
    edit.setProperty("isErrorState", false);
    EXPECT_EQ(style.count, base + 2) << "the property behaves like setErrorState";
    EXPECT_FALSE(edit.isErrorState());
    edit.setStyle(nullptr);

    // A theme switch recolours the placeholder text.
    zrtest::loadTables(dir, "<m><color name=\"ct-text-h3\">#123456</color></m>", "<s/>", "<m/>");
    QEvent styleChange(QEvent::StyleChange);
    QApplication::sendEvent(&edit, &styleChange);
    EXPECT_EQ(edit.palette().color(QPalette::PlaceholderText), QColor(0x12, 0x34, 0x56));
}

TEST_F(ControlsFixture, LineEditClearButton)
{
    ZRLineEdit edit;
    edit.resize(200, 30);
    edit.setTextMargins(1, 2, 3, 4);
    edit.removeClearButton();
    EXPECT_EQ(edit.textMargins(), QMargins(1, 2, 3, 4)) << "nothing to remove";

    edit.addClearButton();
    edit.addClearButton();
    EXPECT_EQ(edit.findChildren<ZRButton *>().size(), 1);
    ZRButton *clear = edit.clearButton();
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(clear->size(), QSize(20, 20));
    EXPECT_EQ(clear->pos(), QPoint(200 - 20 - 4, 5));
    EXPECT_EQ(edit.textMargins(), QMargins(0, 0, 24, 0));
    EXPECT_FALSE(clear->isVisibleTo(&edit));

    edit.show();
    QTest::keyClick(&edit, Qt::Key_A);
    EXPECT_EQ(edit.text(), QLatin1String("a"));
    EXPECT_TRUE(clear->isVisibleTo(&edit));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_FALSE(clear->isVisibleTo(&edit));

    edit.setText(QStringLiteral("abc"));
    QStringList order;
    QObject::connect(&edit, &QLineEdit::textChanged, [&](const QString &t) { order << QStringLiteral("text:") + t; });
    QObject::connect(&edit, &ZRLineEdit::clearButtonClicked, [&] { order << QStringLiteral("cleared"); });
    clear->click();
    EXPECT_EQ(order, (QStringList{QStringLiteral("text:"), QStringLiteral("cleared")}));
    EXPECT_FALSE(clear->isVisibleTo(&edit));

    edit.removeClearButton();
    EXPECT_EQ(edit.clearButton(), nullptr);
    EXPECT_TRUE(edit.findChildren<ZRButton *>().isEmpty());
    EXPECT_EQ(edit.textMargins(), QMargins(0, 0, 0, 0));
}

TEST_F(ControlsFixture, LineEditGivesUpFocusFromWindowActivation)
{
    QWidget window;
    auto *edit = new ZRLineEdit(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(zrtest::waitFor([&] { return window.isActiveWindow(); }));

    const struct
    {
        Qt::FocusReason reason;
        bool keeps;
    } cases[] = {{Qt::ActiveWindowFocusReason, false}, {Qt::MouseFocusReason, true}, {Qt::TabFocusReason, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.reason));
        edit->clearFocus();
        edit->setFocus(c.reason);
        EXPECT_EQ(edit->hasFocus(), c.keeps);
    }
}

class Placeholders : public ControlsFixture
{
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        IZRConfig::init(dir.filePath(QStringLiteral("config")).toStdString());
        IZRMessageDispatch::init();
        IZRLang::init(std::string(ZR_BIN_DIR) + "/Languages");
    }
    void TearDown() override
    {
        IZRLang::unInit();
        IZRMessageDispatch::unInit();
        IZRConfig::unInit();
    }
};

TEST_F(Placeholders, EmptyStateKinds)
{
    const struct
    {
        int kind;
        const char *svg;
        unsigned int textId;
    } kinds[] = {
        {1, "illus_empty_empty_104.svg", 40006},
        {2, "illus_empty_no_search_result_104.svg", 40007},
        {3, "illus_empty_no_position_104.svg", 60479},
        {4, "illus_empty_no_notification_104.svg", 40008},
        {5, "illus_empty_no_data_104.svg", 40009},
        {6, "illus_empty_no_order_104.svg", 60482},
        {7, "illus_empty_no_network_104.svg", 40004},
        {8, "illus_empty_need_login_104.svg", 40010},
        {9, "illus_empty_no_permission_104.svg", 40011},
        {10, "illus_empty_add_stock_104.svg", 40012},
    };
    ZREmptyState state;
    EXPECT_TRUE(state.isHidden());
    EXPECT_TRUE(state.content()->isHidden());
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.kind);
        state.setKind(FEmptyStateKind(k.kind));
        EXPECT_EQ(state.illustration()->svgName(), QLatin1String(k.svg));
        EXPECT_EQ(state.illustration()->iconSize(), 104);
        EXPECT_TRUE(state.illustration()->preserveColors());
        EXPECT_FALSE(state.illustration()->isHidden());
        const QString text = IZRLang::tr(k.textId);
        EXPECT_FALSE(text.isEmpty()) << "every language pack has the text";
        EXPECT_EQ(state.label()->text(), text);
        EXPECT_FALSE(state.label()->isHidden());
        EXPECT_FALSE(state.content()->isHidden());
        // Every shipped pack names the kind.
        for (const EnZRLanguage language : {kZRLangZhCn, kZRLangZhTc, kZRLangEn})
            EXPECT_FALSE(IZRLang::tr(k.textId, language).isEmpty()) << language;
    }

    state.setKind(FEmptyStateKind::NoNetwork);
    state.setText(QStringLiteral("Server unreachable"));
    EXPECT_EQ(state.label()->text(), QLatin1String("Server unreachable"));
    EXPECT_EQ(state.illustration()->svgName(), QLatin1String("illus_empty_no_network_104.svg"));
    state.setText(QString());
    EXPECT_EQ(state.label()->text(), IZRLang::tr(40004));

    for (const int none : {0, 11, 200}) {
        SCOPED_TRACE(none);
        state.setKind(FEmptyStateKind(none));
        EXPECT_TRUE(state.illustration()->isHidden());
        EXPECT_TRUE(state.label()->isHidden());
        EXPECT_TRUE(state.content()->isHidden());
        state.setKind(FEmptyStateKind::NoNetwork);
    }
    state.setKind(FEmptyStateKind::None);
    state.setText(QStringLiteral("Only text"));
    EXPECT_FALSE(state.content()->isHidden()) << "a custom text keeps the content";
    EXPECT_TRUE(state.illustration()->isHidden());

    state.showEmptyState();
    EXPECT_TRUE(state.isVisible());
}

TEST_F(Placeholders, EmptyStateCaptionAndAction)
{
    ZREmptyState state;
    EXPECT_EQ(state.label()->zrStyle(), ZRLabel::kH3);
    EXPECT_EQ(state.label()->textColorKey(), QLatin1String("ct-text-h1"));
    const struct
    {
        int caption;
        ZRLabel::ZRLabelStyle style;
        const char *color;
    } captions[] = {{1, ZRLabel::kH1, "ct-text-h3"}, {0, ZRLabel::kH3, "ct-text-h1"}, {1, ZRLabel::kH1, "ct-text-h3"},
                    {7, ZRLabel::kH3, "ct-text-h1"}};
    for (const auto &c : captions) {
        SCOPED_TRACE(c.caption);
        state.setCaption(FEmptyStateCaption(c.caption));
        EXPECT_EQ(state.label()->zrStyle(), c.style);
        EXPECT_EQ(state.label()->textColorKey(), QLatin1String(c.color));
        EXPECT_EQ(state.label()->height(), state.label()->lineHeight());
    }

    int runs = 0;
    state.setAction(QString(), [&] { ++runs; });
    ZRButton *button = state.actionButton();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isHidden());
    EXPECT_EQ(button->zrStyle(), ZRButton::kNeutral);
    state.setAction(QStringLiteral("Retry"), [&] { runs += 10; });
    EXPECT_EQ(state.actionButton(), button) << "one button";
    EXPECT_FALSE(button->isHidden());
    EXPECT_EQ(button->text(), QLatin1String("Retry"));
    button->click();
    EXPECT_EQ(runs, 10) << "the newer callback";
    state.clearAction();
    EXPECT_TRUE(button->isHidden());
    button->click();
    EXPECT_EQ(runs, 10);
}

TEST_F(ControlsFixture, SkeletonBone)
{
    ZRSkeletonBone bone;
    EXPECT_EQ(bone.boneSize(), QSize(0, 0));
    EXPECT_EQ(bone.boneRadius(), 2);
    EXPECT_EQ(bone.focusPolicy(), Qt::NoFocus);

    bone.setBoneSize(40, 8);
    bone.setBoneRadius(10);
    EXPECT_EQ(bone.size(), QSize(40, 8));
    QImage image = zrtest::grab(bone);
    // Radius 4 (half the height): the top row is covered from x 3 on; an
    // unclamped radius of 10 would leave it open up to x 10.
    EXPECT_TRUE(zrtest::near(image.pixel(8, 0), zrtest::kCard));
    EXPECT_TRUE(zrtest::near(image.pixel(20, 4), zrtest::kCard));
    EXPECT_LT(qAlpha(image.pixel(0, 0)), 64);

    bone.setBoneRadius(0);
    image = zrtest::grab(bone);
    EXPECT_TRUE(zrtest::near(image.pixel(0, 0), zrtest::kCard)) << "square corners";
    bone.setBoneRadius(-3);
    EXPECT_EQ(bone.boneRadius(), 0);

    bone.setBoneSize(QSize(-5, 10));
    EXPECT_EQ(bone.boneSize(), QSize(0, 10));
    EXPECT_EQ(bone.size(), QSize(0, 10));
    QImage nothing(4, 10, QImage::Format_ARGB32_Premultiplied);
    nothing.fill(Qt::transparent);
    bone.render(&nothing);
    EXPECT_TRUE(zrtest::inkRows(nothing).isEmpty());
}

} // namespace
