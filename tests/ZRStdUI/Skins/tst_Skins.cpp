#include "ZRCore/Config/IZRConfig.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/Feedback/CZRLoadingIndicator.h"
#include "ZRStdUI/Notification/CZRNotificationCard.h"
#include "ZRStdUI/StdUI/CZRNoticeButton.h"
#include "ZRStdUI/StdUI/CZRQuestionPopup.h"
#include "ZRStdUI/StdUI/Popup/CZRIndependentPopup.h"
#include "ZRStdUI/StdUI/Popup/ZRPopup.h"
#include "ZRStdUI/StdUI/ZRBadge.h"
#include "ZRStdUI/StdUI/ZRButton.h"
#include "ZRStdUI/StdUI/ZREmptyState.h"
#include "ZRStdUI/StdUI/Menu/ZRMenuPopup.h"
#include "ZRStdUI/StdUI/Menu/ZRMenuRow.h"
#include "ZRStdUI/StdUI/ZRMenu.h"
#include "ZRStdUI/StdUI/ZRWindowComposition.h"
#include "ZRStdUI/StdUI/ZRSvgWidget.h"
#include "ZRStdUI/Theme/ZRColorLoader.h"
#include "ZRStdUI/Theme/ZRFontTokenLoader.h"
#include "ZRStdUI/Theme/ZRThemeManager.h"

#include "../Theme/ZRShippedSkinFixture.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Every colour token the widget set names.
const char *const kSkinTokens[] = {
    "ct-block-accent", "ct-block-badge", "ct-block-card", "ct-block-frame", "ct-block-gold", "ct-block-gold-light", "ct-block-highlight", "ct-block-hover",
    "ct-block-mask", "ct-block-page", "ct-block-pressed", "ct-block-primary", "ct-block-prominent",
    "ct-block-qmainwindow", "ct-block-reverse", "ct-block-selected", "ct-block-tertiary", "ct-block-titlebar",
    "ct-block-trends-green", "ct-block-trends-orange", "ct-block-trends-red", "ct-block-trends-stable",
    "ct-block-warn", "ct-bulletin", "ct-bulletin-blue", "ct-bulletin-info", "ct-bulletin-orange",
    "ct-bulletin-orange-text", "ct-bulletin-red", "ct-chart-primary",
    "ct-chart-secondary", "ct-colorful-blue", "ct-colorful-cyan", "ct-colorful-green", "ct-colorful-indigo",
    "ct-colorful-lime", "ct-colorful-orange", "ct-colorful-purple", "ct-colorful-red", "ct-colorful-violet",
    "ct-colorful-yellow", "ct-gradient-trends-green0", "ct-gradient-trends-green10", "ct-gradient-trends-green20",
    "ct-gradient-trends-green30", "ct-gradient-trends-green5", "ct-gradient-trends-orange0",
    "ct-gradient-trends-orange10", "ct-gradient-trends-orange20", "ct-gradient-trends-orange30",
    "ct-gradient-trends-orange5", "ct-gradient-trends-red0", "ct-gradient-trends-red10", "ct-gradient-trends-red20",
    "ct-gradient-trends-red30", "ct-gradient-trends-red5", "ct-gradient-trends-stable0",
    "ct-gradient-trends-stable10", "ct-gradient-trends-stable20", "ct-gradient-trends-stable30",
    "ct-gradient-trends-stable5", "ct-icon-account", "ct-icon-account-us-pro", "ct-icon-account-virtual",
    "ct-icon-anti", "ct-icon-block-card", "ct-icon-disable", "ct-icon-h1", "ct-icon-h2", "ct-icon-h3",
    "ct-icon-highlight", "ct-icon-link", "ct-icon-loading", "ct-icon-order-submit", "ct-icon-order-success",
    "ct-icon-order-wait", "ct-icon-order-warn", "ct-icon-reverse", "ct-icon-trade-status-submit",
    "ct-icon-trade-status-success", "ct-icon-trade-status-wait", "ct-icon-trade-status-warn", "ct-icon-trends-green",
    "ct-icon-trends-red", "ct-icon-trends-stable", "ct-icon-warn", "ct-line-card-edge", "ct-line-card-edge-left",
    "ct-line-h2", "ct-line-h3", "ct-line-h4", "ct-line-hover", "ct-line-input", "ct-line-input-disabled",
    "ct-line-list", "ct-line-menu", "ct-line-modules", "ct-line-selected", "ct-line-separator", "ct-market-bd-bg",
    "ct-market-bd-text", "ct-market-cc-bg", "ct-market-cc-text", "ct-market-hk-bg", "ct-market-hk-text",
    "ct-market-mf-bg", "ct-market-mf-text", "ct-market-sh-bg", "ct-market-sh-text", "ct-market-unknown-bg",
    "ct-market-unknown-text", "ct-market-us-bg", "ct-market-us-text", "ct-notification-important",
    "ct-notification-question", "ct-notification-success", "ct-notification-update", "ct-notification-warn",
    "ct-shadow-soft", "ct-special-btn-neutral-hover", "ct-special-drawer-bg", "ct-special-input-disabled-fill",
    "ct-special-list-trade-bg-green", "ct-special-list-trade-bg-green2", "ct-special-list-trade-bg-orange",
    "ct-special-list-trade-bg-orange2", "ct-special-list-trade-bg-red", "ct-special-list-trade-bg-stable",
    "ct-special-neutral-btn-bg", "ct-special-neutral-btn-hover", "ct-special-neutral-btn-pressed",
    "ct-special-neutral-btn-text", "ct-special-scrollbar", "ct-special-tooltip-tour", "ct-tab-blue", "ct-text-anti",
    "ct-text-disable", "ct-text-gold", "ct-text-h1", "ct-text-h2", "ct-text-h3", "ct-text-highlight", "ct-text-link",
    "ct-text-reverse", "ct-text-trends-green", "ct-text-trends-red", "ct-text-trends-stable", "ct-text-warn",
    "ct-tooltip-bulletin-fill", "ct-tooltip-guide-fill",
};

double luminance(const QColor &c)
{
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The shipped skins, as built into rcc/ beside the programs.
class Skins : public zrtest::ShippedSkin
{
protected:
    static QColor color(const QString &token) { return QColor(ZRColorLoader::instance().getColor(token)); }
};

TEST_P(Skins, EveryNamedTokenStyleIconAndFontResolves)
{
    for (const char *name : kSkinTokens) {
        const QString token = QLatin1String(name);
        EXPECT_TRUE(color(token).isValid()) << token.toStdString() << " = "
                                            << ZRColorLoader::instance().getColor(token).toStdString();
        if (token.startsWith(QLatin1String("ct-icon-")) || token.startsWith(QLatin1String("ct-notification-"))) {
            const auto states = ZRColorLoader::instance().getSvgColors(token);
            ASSERT_TRUE(states) << token.toStdString();
            EXPECT_TRUE(states->normal.isValid() && states->hover.isValid() && states->active.isValid()
                        && states->disabled.isValid())
                << token.toStdString();
        }
    }
    const char *buttons[] = {"primary", "primary_light", "secondary", "secondary_light", "text",
                             "danger", "link", "neutral", "outline"};
    const char *items[] = {"background", "text", "hover_background", "pressed_background", "disable_background",
                           "disable_text"};
    for (const char *b : buttons) {
        for (const char *item : items)
            EXPECT_TRUE(color(QStringLiteral("style_skin_stdui_btn_%1/%2").arg(QLatin1String(b), QLatin1String(item))).isValid())
                << b << "/" << item;
    }
    EXPECT_TRUE(color(QStringLiteral("style_skin_stdui_btn_outline/border")).isValid());
    EXPECT_TRUE(color(QStringLiteral("style_skin_stdui_btn_outline/disable_border")).isValid());
    for (const char *ref : {"style_skin_stdui_scrollarea/scrollbar_handle", "style_skin_stdui_line_edit/text",
                            "style_skin_stdui_toast/border", "style_skin_stdui_toast/error_background"})
        EXPECT_TRUE(color(QLatin1String(ref)).isValid()) << ref;

    for (const char *font : {"headline1", "headline2", "headline3", "body", "Body", "caption1", "caption2", "largetitle",
                             "bigtitle1", "bigtitle2", "ns-headline", "ns-caption1", "ns-caption2"})
        EXPECT_TRUE(ZRFontTokenLoader::instance().token(QLatin1String(font))) << font;
    EXPECT_FALSE(qApp->styleSheet().contains(QLatin1Char('@'))) << "every directive of app.css resolved";
}

TEST_P(Skins, MainTextIsReadableOnPageCardAndPopup)
{
    for (const char *background : {"ct-block-page", "ct-block-card", "ct-block-prominent"}) {
        const QColor bg = color(QLatin1String(background));
        EXPECT_GE(contrast(color(QStringLiteral("ct-text-h1")), bg), 4.5) << background;
        EXPECT_GE(contrast(color(QStringLiteral("ct-text-h2")), bg), 4.5) << background;
        EXPECT_GE(contrast(color(QStringLiteral("ct-text-h3")), bg), 3.0) << background;
    }
}

// A popup opens over surfaces of its own colour (a list, a card, the
// page): its edge must stand out against each of them.
TEST_P(Skins, PopupsHaveAVisibleEdge)
{
    ZRPopup plain;
    CZRIndependentPopup independent;
    for (ZRPopup *popup : {&plain, static_cast<ZRPopup *>(&independent)}) {
        popup->setTitle(QStringLiteral("Detail"));
        popup->applyLayout(nullptr, 400, 300);
        popup->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
        const QImage image = popup->grab().toImage();
        const QColor surface = color(QStringLiteral("ct-block-prominent"));
        const int w = image.width();
        const int h = image.height();
        for (const QPoint at : {QPoint(0, h / 2), QPoint(w - 1, h / 2), QPoint(w / 2, 0), QPoint(w / 2, h - 1),
                                QPoint(0, 10)}) {
            const QColor edge = image.pixelColor(at);
            for (const char *under : {"ct-block-prominent", "ct-block-primary", "ct-block-page"})
                EXPECT_GE(contrast(edge, color(QLatin1String(under))), 1.5)
                    << popup->metaObject()->className() << " at " << at.x() << "," << at.y() << " against " << under;
        }
        EXPECT_EQ(image.pixelColor(w / 2, h / 2), surface) << "inside, the popup's own surface";
        popup->hide();
    }
}

// The notification cards carry the client's own mark: its blue with the
// amber accent of the title bar's logo.
TEST_P(Skins, NotificationCardsCarryTheClientsLogo)
{
    CZRNotificationCard card;
    card.setContent(QStringLiteral("Order"), QStringLiteral("Filled"));
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    auto *logo = card.findChild<QWidget *>(QStringLiteral("zrNotificationCardLogo"));
    ASSERT_NE(logo, nullptr);
    const QImage image = logo->grab().toImage();
    int accent = 0;
    int brand = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            accent += c.alpha() > 200 && std::abs(c.red() - 0xF5) < 24 && std::abs(c.green() - 0xA6) < 24
                      && std::abs(c.blue() - 0x23) < 24;
            brand += c.alpha() > 200 && std::abs(c.red() - 0x2F) < 24 && std::abs(c.green() - 0x6B) < 24
                     && std::abs(c.blue() - 0xD8) < 24;
        }
    }
    EXPECT_GT(accent, 20) << "the mark's amber tip";
    EXPECT_GT(brand, image.width() * image.height() / 4) << "the mark's blue";
}

// A surface of that colour and size for a widget to stand on.
void paintAs(QWidget &page, const QColor &surface, const QSize &size)
{
    QPalette palette = page.palette();
    palette.setColor(QPalette::Window, surface);
    page.setPalette(palette);
    page.setAutoFillBackground(true);
    page.resize(size);
}

// The colour most of a picture's pixels have, leaving out the background.
QColor dominantColour(const QImage &image, const QColor &background)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != background)
                ++counts[image.pixel(x, y)];
    QRgb best = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most)
            best = it.key(), most = it.value();
    return QColor::fromRgba(best);
}

// An empty or failed list's picture is drawn in the tones of the surface
// it stands on, not a light sheet on a dark one.
TEST_P(Skins, EmptyStateIllustrationsBelongToTheSkin)
{
    const QColor surface = color(QStringLiteral("ct-block-primary"));
    for (int kind = 1; kind <= 10; ++kind) {
        QWidget page;
        paintAs(page, surface, QSize(300, 300));
        auto *empty = new ZREmptyState(&page);
        empty->setKind(FEmptyStateKind(kind));
        empty->setGeometry(page.rect());
        empty->showEmptyState();
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
        const QWidget *picture = empty->illustration();
        const QImage image = page.grab(QRect(picture->mapTo(&page, QPoint()), picture->size())).toImage();
        const QColor sheet = dominantColour(image, surface);
        EXPECT_LE(contrast(sheet, surface), 1.6) << "kind " << kind << ": " << sheet.name().toStdString();
    }
}

// The one button of a guide or a failed view stands out from the popup or
// page it is on, and its label from it.
TEST_P(Skins, NeutralButtonsStandOut)
{
    for (const char *under : {"ct-block-prominent", "ct-block-primary"}) {
        const QColor surface = color(QLatin1String(under));
        QWidget page;
        paintAs(page, surface, QSize(300, 100));
        auto *button = new ZRButton(&page);
        button->setZrStyle(ZRButton::kNeutral);
        button->setText(QStringLiteral("Open"));
        button->setGeometry(20, 20, 200, 28);
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
        const QImage image = page.grab().toImage();
        const QColor fill = image.pixelColor(30, 34);
        EXPECT_GE(contrast(fill, surface), 3.0) << under << ": " << fill.name().toStdString();
        EXPECT_GE(contrast(color(QStringLiteral("style_skin_stdui_btn_neutral/text")), fill), 4.5) << under;
    }
}

// A failed load's retry reads as a link, in the link colour.
TEST_P(Skins, TheRetryOfAFailedLoadIsALink)
{
    CZRLoadingIndicator indicator;
    indicator.resize(300, 200);
    indicator.setState(CZRLoadingIndicator::kError, QStringLiteral("Failed"), QStringLiteral("Retry"));
    indicator.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&indicator));
    auto *retry = indicator.findChild<ZRButton *>(QStringLiteral("zrLoadingRetry"));
    ASSERT_NE(retry, nullptr);
    const QImage image = retry->grab().toImage();
    const QColor link = color(QStringLiteral("ct-text-link"));
    int linkPixels = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            linkPixels += std::abs(c.red() - link.red()) < 16 && std::abs(c.green() - link.green()) < 16
                          && std::abs(c.blue() - link.blue()) < 16;
        }
    EXPECT_GT(linkPixels, 10);
    // One token for every link, readable at 4.5:1 on the surfaces a list, a
    // card or a popup that fails to load shows it on.
    EXPECT_EQ(color(QStringLiteral("style_skin_stdui_btn_link/text")), link);
    for (const char *under : {"ct-block-primary", "ct-block-card", "ct-block-prominent"})
        EXPECT_GE(contrast(link, color(QLatin1String(under))), 4.5) << link.name().toStdString() << " on " << under;
}

// The skin's blue stays on bars, tags and icons (at rest, under the mouse
// and pressed); only link text takes the deeper blue of the light skin.
TEST_P(Skins, OnlyLinkTextTakesTheDeeperBlue)
{
    const bool dark = GetParam() == kZRThemeBlack;
    const QColor blue = color(dark ? QStringLiteral("ck-blue-light") : QStringLiteral("ck-blue"));
    ASSERT_TRUE(blue.isValid());
    EXPECT_EQ(color(QStringLiteral("ct-block-accent")), blue);
    EXPECT_EQ(color(QStringLiteral("ct-icon-link")), blue);
    for (const char *icon : {"ct-icon-h1", "ct-icon-h2", "ct-icon-h3", "ct-icon-link"}) {
        const auto states = ZRColorLoader::instance().getSvgColors(QLatin1String(icon));
        ASSERT_TRUE(states) << icon;
        EXPECT_EQ(states->active, blue) << icon;
    }
    EXPECT_EQ(ZRColorLoader::instance().getSvgColors(QStringLiteral("ct-icon-h1"))->hover, blue);
    EXPECT_EQ(color(QStringLiteral("ct-text-link")), dark ? blue : color(QStringLiteral("ck-blue-strong")));
}

// The strongest contrast a picture's pixels have against its fill: the
// label's, when the label is the only other thing in it.
double labelContrast(const QImage &image, const QColor &fill)
{
    double best = 1.0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            best = std::max(best, contrast(image.pixelColor(x, y), fill));
    return best;
}

// A button of a window under the mouse, as the window shows it then (with
// what lies under the button), from a pointer moved onto it from the
// window's corner.
QImage hoveredInWindow(ZRButton *button)
{
    QWidget *window = button->window();
    QTest::mouseMove(window, QPoint(1, 1));
    QTest::mouseMove(button, button->rect().center());
    if (!QTest::qWaitFor([button] { return button->underMouse(); }))
        return {};
    return window->grab(QRect(button->mapTo(window, QPoint(0, 0)), button->size())).toImage();
}

// The label of a hovered button against the fill it shows then, measured
// on the pill's straight part (no frame line, no rounded corner).
void expectReadableUnderTheMouse(ZRButton *button)
{
    ASSERT_NE(button, nullptr);
    SCOPED_TRACE(button->objectName().toStdString());
    button->setText(QStringLiteral("Cancel"));
    const QImage shown = hoveredInWindow(button);
    ASSERT_FALSE(shown.isNull()) << "the mouse is over the button";
    const QImage image = shown.copy(8, 2, shown.width() - 16, shown.height() - 4);
    const QColor fill = image.pixelColor(0, image.height() / 2);
    EXPECT_GE(labelContrast(image, fill), 4.5) << "fill " << fill.name().toStdString();
}

// The question's cancel and confirm and the notice's buttons keep their
// labels readable while the mouse is over them.
TEST_P(Skins, PopupButtonLabelsStayReadableUnderTheMouse)
{
    // The pointer goes to the first window under it: the small host stays
    // clear of the question's buttons, the notice's window clear of both.
    const QPoint origin = QGuiApplication::primaryScreen()->availableGeometry().topLeft();
    QWidget host;
    paintAs(host, color(QStringLiteral("ct-block-primary")), QSize(60, 60));
    host.move(origin);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    QPointer<CZRQuestionPopup> question = new CZRQuestionPopup(&host);
    question->setMessage(QStringLiteral("Cancel the order?"));
    question->openFor(&host);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(question));
    for (const char *name : {"zrQuestionCancel", "zrQuestionConfirm"})
        expectReadableUnderTheMouse(question->findChild<ZRButton *>(QLatin1String(name)));
    // The question is modal: the notice's buttons take the mouse once it is gone.
    question->close();
    ASSERT_TRUE(QTest::qWaitFor([&question] { return question.isNull(); }));

    QWidget notice;
    paintAs(notice, color(QStringLiteral("ct-block-prominent")), QSize(300, 100));
    notice.move(origin + QPoint(400, 300));
    auto *noticeCancel = new CZRNoticeButton(false, &notice);
    auto *noticeConfirm = new CZRNoticeButton(true, &notice);
    noticeCancel->setObjectName(QStringLiteral("noticeCancel"));
    noticeConfirm->setObjectName(QStringLiteral("noticeConfirm"));
    noticeCancel->setGeometry(20, 40, 120, 28);
    noticeConfirm->setGeometry(160, 40, 120, 28);
    notice.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&notice));
    expectReadableUnderTheMouse(noticeCancel);
    expectReadableUnderTheMouse(noticeConfirm);
}

// A menu (the style-sheet one and the painted one) over a page, as a screen
// shows it, with and without a compositor: its corners show the page where
// the window is translucent, or the menu's own square edge where it is
// opaque, never the window's light background; and in the dark skin, where no
// shadow shows on the page, an edge sets it off from the page and its fill.
TEST_P(Skins, MenusShowNoLightCornersAndHaveAnEdge)
{
    const QColor page = color(QStringLiteral("ct-block-primary"));
    const QColor line = color(QStringLiteral("ct-line-menu"));
    for (const bool composed : {true, false}) {
        zrcomposition::setComposeOverride(composed);
        QWidget host;
        paintAs(host, page, QSize(400, 300));
        host.move(QGuiApplication::primaryScreen()->availableGeometry().topLeft());
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        ZRMenu menu(&host);
        menu.addAction(QStringLiteral("Trade"));
        menu.addAction(QStringLiteral("Adjust"));
        menu.popup(host.mapToGlobal(QPoint(40, 40)));
        ZRMenuPopup painted(&host);
        ZRMenuPopup::Item item;
        item.text = QStringLiteral("Trade");
        painted.popupAt(host.mapToGlobal(QPoint(200, 40)), {item, item});
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&painted));
        QImage image = host.grab().toImage();
        {
            QPainter painter(&image);
            for (QWidget *window : {static_cast<QWidget *>(&menu), static_cast<QWidget *>(&painted)})
                painter.drawPixmap(window->pos() - host.pos(), window->grab());
        }
        const QWidget *panel = painted.findChild<ZRMenuRow *>()->parentWidget();
        const QRect menus[] = {QRect(menu.pos() - host.pos(), menu.size()),
                               QRect(panel->mapToGlobal(QPoint(0, 0)) - host.pos(), panel->size())};
        for (const QRect &at : menus) {
            SCOPED_TRACE(std::string(composed ? "composed " : "opaque ") + std::to_string(at.x()));
            const QColor edge = image.pixelColor(at.left(), at.center().y());
            EXPECT_EQ(edge, line) << edge.name().toStdString() << " for " << line.name().toStdString();
            for (const QPoint corner : {at.topLeft(), at.topRight(), at.bottomLeft(), at.bottomRight()}) {
                const QColor shown = image.pixelColor(corner);
                EXPECT_LT(std::min(contrast(shown, page), contrast(shown, line)), 1.2)
                    << "corner " << corner.x() << "," << corner.y() << ": " << shown.name().toStdString();
            }
            if (GetParam() != kZRThemeBlack)
                continue;
            EXPECT_GE(contrast(line, page), 1.5) << line.name().toStdString();
            EXPECT_GE(contrast(line, color(QStringLiteral("ct-block-prominent"))), 1.5) << line.name().toStdString();
        }
        menu.hide();
        painted.hide();
    }
    zrcomposition::setComposeOverride(std::nullopt);
}

// The unread badge takes its fill from one token of both skins, and its
// white figures read at 4.5:1 on it.
TEST_P(Skins, TheUnreadBadgeReadsInItsOwnToken)
{
    QWidget page;
    paintAs(page, color(QStringLiteral("ct-block-titlebar")), QSize(200, 60));
    auto *target = new QWidget(&page);
    target->setGeometry(40, 20, 24, 24);
    auto *badge = new ZRBadge(&page, target);
    badge->setText(QStringLiteral("8"));
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    ASSERT_TRUE(badge->isVisible());
    const QImage pill = badge->grab().toImage();
    const QColor fill = pill.pixelColor(1, pill.height() / 2);
    EXPECT_EQ(fill, color(QStringLiteral("ct-block-badge"))) << fill.name().toStdString();
    EXPECT_GE(contrast(color(QStringLiteral("ct-text-reverse")), fill), 4.5) << fill.name().toStdString();

}

INSTANTIATE_TEST_SUITE_P(BothSkins, Skins, ::testing::Values(kZRThemeWhite, kZRThemeBlack),
                         [](const auto &info) { return std::string(zrThemeName(info.param)); });

} // namespace
