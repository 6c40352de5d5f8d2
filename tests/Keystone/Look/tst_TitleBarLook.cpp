// The title bar as the trader sees it in the shipped skins: the envelope's
// unread count and the search's drop-down of matches.
#include "Keystone/ZRTitleSearch.h"
#include "ZRUIKit/Support/ZRClientLookEnvironment.h"
#include "ZRUIKit/Support/ZRFakeSecuritySearchService.h"

#include "ZRStdUI/StdUI/Menu/ZRMenuPopup.h"
#include "ZRStdUI/StdUI/Menu/ZRMenuRow.h"
#include "ZRStdUI/StdUI/ZRBadge.h"
#include "ZRStdUI/StdUI/ZRIconButton.h"
#include "ZRStdUI/StdUI/ZRSearchEdit.h"
#include "ZRStdUI/StdUI/ZRTitleBar.h"
#include "ZRStdUI/Theme/ZRThemeManager.h"
#include "common/ZRTestWait.h"

#include <QCoreApplication>
#include <QImage>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Renders the title bar's unread badge and the search drop-down to images in the white and the
// black theme, and judges them by the colours of their pixels. The badge is scored by contrast
// ratio, the panel's edge by the largest difference in one colour channel. The theme manager is
// shared by the whole process, so each pass switches the theme before it builds its widgets.
// GoogleTest owns the environment registered here and sets it up before the first test runs.
[[maybe_unused]] ::testing::Environment *const kClientLook =
    ::testing::AddGlobalTestEnvironment(new zrtest::ClientLookEnvironment);

// Relative luminance from 0 for black to 1 for white; the three weights add up to 1 and green
// counts most.
double luminance(const QColor &c)
{
    // Undoes the sRGB curve, because the weights hold for linear light only: 128 becomes about
    // 0.216, not 0.5.
    const auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

// The order of the arguments does not matter. Equal colours give 1 and black on white gives 1.05 /
// 0.05 = 21; the 0.05 also keeps the divisor above zero.
double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The largest difference in a single channel, alpha ignored: (250, 250, 250) against (220, 225,
// 230) gives 30.
int channelDistance(const QColor &a, const QColor &b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

TEST(TitleBarLook, TheUnreadCountReadsClearlyInBothSkins)
{
    for (const EnZRTheme theme : {kZRThemeWhite, kZRThemeBlack}) {
        SCOPED_TRACE(int(theme));
        ZRThemeManager::instance().switchTheme(theme);
        ZRTitleBar bar;
        bar.resize(1280, 40);
        bar.show();
        bar.setMessageBadge(8);
        QCoreApplication::processEvents();
        ZRBadge *badge = bar.messageButton()->badge();
        ASSERT_NE(badge, nullptr);
        const QImage image = badge->grab().toImage();
        // Halfway down the left side the pill reaches furthest out, so this pixel is fill, while a
        // corner would lie outside the rounded shape.
        const QColor fill = image.pixelColor(1, image.height() / 2);
        // The figure's most distinct pixel against the pill (an 8-pixel
        // figure's strokes are a pixel wide: few pixels take its full colour).
        double best = 1.0;
        // Pixels that are not fully opaque are blended at the rim and are left out. With no figure
        // drawn the best stays near 1 and the check fails.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y).alpha() == 255)
                    best = std::max(best, contrast(image.pixelColor(x, y), fill));
        EXPECT_GE(best, 3.0) << "fill " << fill.name().toStdString() << ", contrast " << best;
    }
}

TEST(TitleBarLook, SearchMatchesShowTheirMarketInAPanelWithAVisibleEdge)
{
    ZRFakeSecuritySearchService service;
    service.setResult({ZRFakeSecuritySearchService::record(QStringLiteral("hk"), QStringLiteral("00700"),
                                                           QStringLiteral("腾讯控股")),
                       ZRFakeSecuritySearchService::record(QStringLiteral("us"), QStringLiteral("TME"),
                                                           QStringLiteral("腾讯音乐"))});
    for (const EnZRTheme theme : {kZRThemeWhite, kZRThemeBlack}) {
        SCOPED_TRACE(int(theme));
        ZRThemeManager::instance().switchTheme(theme);
        QWidget window;
        window.resize(800, 500);
        auto *edit = new ZRSearchEdit(&window);
        edit->setGeometry(20, 10, 200, 28);
        auto *search = new ZRTitleSearch(edit);
        window.show();
        edit->setText(QStringLiteral("tengxun"));
        // The popup is polled for, as the matches need not be there when setText returns.
        ASSERT_TRUE(waitUntil([&] { return search->isPopupVisible(); }));
        QCoreApplication::processEvents();

        const QList<ZRMenuRow *> rows = search->popup()->findChildren<ZRMenuRow *>();
        ASSERT_EQ(rows.size(), 2);
        QStringList tags;
        for (const ZRMenuRow *row : rows) {
            EXPECT_EQ(row->leading(), ZRMenuRow::kIcon) << row->text().toStdString();
            tags.append(row->leadingIconName());
        }
        // The order counts too: the flags must follow the order of the service's records.
        EXPECT_EQ(tags, (QStringList{QStringLiteral("badge_flag_hk_16.svg"), QStringLiteral("badge_flag_us_16.svg")}));

        // The panel's edge stands out from its fill.
        const QWidget *panel = rows.first()->parentWidget();
        const QImage image = search->popup()->grab().toImage();
        const int y = panel->y() + panel->height() / 2;
        const QColor edge = image.pixelColor(panel->x(), y);
        // Three pixels further in on the same row, past the edge line.
        const QColor fill = image.pixelColor(panel->x() + 3, y);
        EXPECT_GE(channelDistance(edge, fill), 30)
            << "edge " << edge.name().toStdString() << " fill " << fill.name().toStdString();
        search->popup()->closeAll();
    }
    // The loop ends on the black theme, which would otherwise carry over into later tests.
    ZRThemeManager::instance().switchTheme(kZRThemeWhite);
}

} // namespace
