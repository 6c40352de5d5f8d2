// The tick rows paint their cells themselves, in the client's own skins,
// fonts and trend colours: each row must look exactly as the row of labels
// its panel describes (time, 4 pixels, stretched right-aligned price,
// 4 pixels, right-aligned volume, 3 pixels, 8-pixel arrow) laid out by a box
// layout, at every width that holds it, in both skins and colour schemes,
// through one painter that keeps the pictures.
#include "ZRUIKit/TickPanel/ZRQuoteTickRowPainter.h"
#include "ZRUIKit/TickPanel/ZRQuoteTickRowWidget.h"
#include "ZRUIKit/TickPanel/ZRQuoteTickWidget.h"

#include "ZRUIKit/Support/ZRClientLookEnvironment.h"

#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/StdUI/ZRSvgWidget.h"
#include "ZRStdUI/Theme/ZRTrendColor.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QImage>

#include <gtest/gtest.h>

#include <QMap>
#include <QSet>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

[[maybe_unused]] ::testing::Environment *const kClientLook =
    ::testing::AddGlobalTestEnvironment(new zrtest::ClientLookEnvironment);

// A row on the panel's surface, alone in a window of its size.
std::unique_ptr<QWidget> onSurface(int width)
{
    auto surface = std::make_unique<QWidget>();
    QPalette palette = surface->palette();
    palette.setColor(QPalette::Window, zrColorOf(QStringLiteral("ct-block-primary")));
    surface->setPalette(palette);
    surface->setAutoFillBackground(true);
    surface->setFixedSize(width, ZRQuoteTickRowWidget::kHeight);
    return surface;
}

ZRLabel *captionLabel(QWidget *parent, const QString &text, const char *colorToken)
{
    auto *label = new ZRLabel(parent);
    label->setZrStyle(ZRLabel::kCaption1);
    label->setNumericFont(true);
    label->setTextColorKey(QLatin1String(colorToken));
    label->setText(text);
    return label;
}

// The row as labels in a box layout: the look the painted row keeps.
void addLabelledRow(QWidget *surface, const ZRQuoteTickRow &row)
{
    auto *widget = new QWidget(surface);
    widget->setGeometry(surface->rect());
    auto *layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const auto side = EnZRTrend(std::min<uint8_t>(row.side, kZRTrendFlat));
    ZRLabel *time = captionLabel(widget, row.timeText, "ct-text-h2");
    time->setFixedWidth(std::max(48, time->fontMetrics().horizontalAdvance(QStringLiteral("00:00:00"))));
    ZRLabel *price = captionLabel(widget, row.priceText, ZRTrendColor::colorTokenOf(EnZRTrend(row.trend)));
    price->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ZRLabel *volume = captionLabel(widget, row.volumeText, ZRTrendColor::colorTokenOf(side));
    volume->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *arrow = new ZRSvgWidget(widget);
    arrow->setIconSize(8);
    const char *const arrows[] = {"icon_trend_up_8.svg", "icon_trend_down_8.svg", "icon_trend_flat_8.svg"};
    arrow->setSvgName(QLatin1String(arrows[side]));
    arrow->setIconColorToken(QLatin1String(ZRTrendColor::iconTokenOf(side)));
    layout->addWidget(time);
    layout->addSpacing(4);
    layout->addWidget(price, 1);
    layout->addSpacing(4);
    layout->addWidget(volume);
    layout->addSpacing(3);
    layout->addWidget(arrow, 0, Qt::AlignVCenter);
}

QImage shown(QWidget *surface)
{
    surface->show();
    QCoreApplication::processEvents();
    return surface->grab().toImage();
}

TEST(TickRowLook, PaintedRowsLookAsTheirLabelsLaidOutInEverySkinAndScheme)
{
    // A wide price and volume, empty cells, a side and a trend out of range, a long price.
    const QList<ZRQuoteTickRow> rows = {
        {QStringLiteral("09:58:21"), QStringLiteral("380.180"), QStringLiteral("15.0K"), 0, 0},
        {QStringLiteral("--"), QStringLiteral("--"), QStringLiteral("123.5M"), 2, 2},
        {QStringLiteral("15:59:58"), QStringLiteral("30.900"), QStringLiteral("4.2K"), 1, 1},
        {QStringLiteral("10:00:00"), QStringLiteral("0.0123"), QStringLiteral("999"), 7, 9},
        {QStringLiteral("09:30:01"), QStringLiteral("12345.678"), QStringLiteral("1.5B"), 0, 1},
    };
    // One painter for every case: a skin or scheme change must not show a picture of the last one.
    const auto painter = std::make_shared<ZRQuoteTickRowPainter>();
    for (const EnZRTheme theme : {kZRThemeWhite, kZRThemeBlack}) {
        ZRThemeManager::instance().switchTheme(theme);
        for (const EnZRTrendColorScheme scheme : {kZRSchemeRedUp, kZRSchemeGreenUp}) {
            ZRTrendColor::switchScheme(scheme);
            for (const int width : {170, 200}) {
                for (const ZRQuoteTickRow &row : rows) {
                    const std::unique_ptr<QWidget> labelled = onSurface(width);
                    addLabelledRow(labelled.get(), row);
                    const std::unique_ptr<QWidget> painted = onSurface(width);
                    auto *rowWidget = new ZRQuoteTickRowWidget(painted.get(), painter);
                    rowWidget->setGeometry(painted->rect());
                    rowWidget->applyColors();
                    rowWidget->setRow(row);
                    EXPECT_TRUE(shown(painted.get()) == shown(labelled.get()))
                        << "theme " << int(theme) << " scheme " << int(scheme) << " width " << width << " row "
                        << row.timeText.toStdString() << " " << row.priceText.toStdString() << " "
                        << row.volumeText.toStdString() << " " << int(row.side) << " " << int(row.trend);
                }
            }
        }
    }
    ZRTrendColor::switchScheme(kZRSchemeRedUp);
}

// Trades as the panel lays them out at the quote page's 390 pixels, two a
// line: in each column every price ends where the others end, every volume
// too, and a price never runs into its volume, however wide the figures.
TEST(TickRowLook, PricesAndVolumesStandRightAlignedInColumnsThatNeverTouch)
{
    ZRThemeManager::instance().switchTheme(kZRThemeWhite);
    ZRTrendColor::switchScheme(kZRSchemeRedUp);
    ZRQuoteTickWidget panel;
    panel.resize(390, 272);
    panel.show();
    // Prices above the previous close (red), sold (green): the two inks tell the figures apart.
    QList<ZRQuoteTickRow> rows;
    for (const auto &[price, volume] : {std::pair{"253.560", "2.8K"}, std::pair{"99.800", "15.0K"},
                                        std::pair{"123.200", "1.1K"}, std::pair{"100.000", "999"},
                                        std::pair{"30.550", "123.5K"}, std::pair{"9.990", "3.7K"}})
        rows.append({QStringLiteral("15:59:58"), QLatin1String(price), QLatin1String(volume), kZRTrendDown, kZRTrendUp});
    ZRQuoteTickSnapshot snapshot;
    snapshot.rows = rows;
    panel.setSnapshot(snapshot);
    QCoreApplication::processEvents();
    const QImage image = panel.grab().toImage();

    // Per column (its left edge in the panel): the right ends of the prices and of the volumes.
    QMap<int, QSet<int>> priceEnds;
    QMap<int, QSet<int>> volumeEnds;
    int rowsSeen = 0;
    for (const ZRQuoteTickRowWidget *row : panel.findChildren<ZRQuoteTickRowWidget *>()) {
        if (!row->isVisibleTo(&panel))
            continue;
        ++rowsSeen;
        const QRect place(row->mapTo(&panel, QPoint(0, 0)), row->size());
        int priceRight = -1;
        int volumeLeft = place.width();
        int volumeRight = -1;
        // The arrow, in the side's colour too, lies past the volume's last 11 pixels.
        for (int x = 0; x < place.width() - 11; ++x) {
            for (int y = 0; y < place.height(); ++y) {
                const QColor c = image.pixelColor(place.left() + x, place.top() + y);
                if (c.red() > c.green() + 60)
                    priceRight = std::max(priceRight, x);
                if (c.green() > c.red() + 60) {
                    volumeLeft = std::min(volumeLeft, x);
                    volumeRight = std::max(volumeRight, x);
                }
            }
        }
        const std::string what = row->priceText().toStdString() + " " + row->volumeText().toStdString();
        ASSERT_GE(priceRight, 0) << what;
        ASSERT_GE(volumeRight, 0) << what;
        EXPECT_GE(volumeLeft - priceRight - 1, 4) << what << ": the price runs into the volume";
        priceEnds[place.left()].insert(priceRight);
        volumeEnds[place.left()].insert(volumeRight);
    }
    EXPECT_EQ(rowsSeen, 6);
    ASSERT_EQ(priceEnds.size(), 2);
    for (auto it = priceEnds.cbegin(); it != priceEnds.cend(); ++it) {
        EXPECT_EQ(it->size(), 1) << "column at " << it.key() << ": prices end at different places";
        EXPECT_LE(volumeEnds.value(it.key()).size(), 2) << "column at " << it.key();
    }
}

} // namespace

namespace {

// Where a narrow trade of the panel lays out: the width of its grid column,
// and how far its price ends short of the row's right edge (the volume column,
// the gap and the arrow), in real pixels.
struct TickColumnsSeen {
    int columnWidth = -1;
    int priceEndFromRight = -1;

    bool operator==(const TickColumnsSeen &other) const = default;
};

const QString kNarrowPrice = QStringLiteral("99.800");
const QString kNarrowVolume = QStringLiteral("2.8K");

// Prices above the previous close (red), sold (green).
ZRQuoteTickRow columnTrade(int n, const QString &price = kNarrowPrice, const QString &volume = kNarrowVolume)
{
    return {QStringLiteral("10:%1:%2").arg(n / 60 % 60, 2, 10, QLatin1Char('0')).arg(n % 60, 2, 10, QLatin1Char('0')),
            price, volume, kZRTrendDown, kZRTrendUp};
}

TickColumnsSeen tickColumnsSeen(ZRQuoteTickWidget &panel)
{
    QCoreApplication::processEvents();
    const QImage image = panel.grab().toImage();
    TickColumnsSeen seen;
    for (const ZRQuoteTickRowWidget *row : panel.findChildren<ZRQuoteTickRowWidget *>()) {
        if (!row->isVisibleTo(&panel) || row->priceText() != kNarrowPrice || row->volumeText() != kNarrowVolume)
            continue;
        const QRect place(row->mapTo(&panel, QPoint(0, 0)), row->size());
        if (!image.rect().contains(place))
            continue;
        int priceRight = -1;
        // The arrow, in the side's colour too, lies past the volume's last 11 pixels.
        for (int x = 0; x < place.width() - 11; ++x)
            for (int y = 0; y < place.height(); ++y)
                if (const QColor c = image.pixelColor(place.left() + x, place.top() + y); c.red() > c.green() + 60)
                    priceRight = std::max(priceRight, x);
        seen.columnWidth = panel.columnWidth();
        seen.priceEndFromRight = place.width() - 1 - priceRight;
        break;
    }
    return seen;
}

} // namespace

// A push brings a trade with a wider price or volume than any held: its
// column widens at once and stays wide while the trade is held, on screen or
// scrolled past; once the oldest trades let go (as the kept ticks are
// trimmed) take it, the column narrows back to the widest figure left.
TEST(TickRowLook, AWiderFigureWidensItsColumnUntilItsTradeIsLetGo)
{
    ZRThemeManager::instance().switchTheme(kZRThemeWhite);
    ZRTrendColor::switchScheme(kZRSchemeRedUp);
    struct WideCase {
        const char *what;
        QString price;
        QString volume;
        int TickColumnsSeen::*widens;
    };
    const QList<WideCase> cases = {
        {"price", QStringLiteral("1099.800"), kNarrowVolume, &TickColumnsSeen::columnWidth},
        {"volume", kNarrowPrice, QStringLiteral("999.9M"), &TickColumnsSeen::priceEndFromRight},
    };
    // More trades than the panel keeps row widgets for: the wide one leaves the screen before it is let go.
    constexpr int kKept = 80;
    for (const WideCase &wide : cases) {
        ZRQuoteTickWidget panel;
        // Room for both columns to widen into the gap between them.
        panel.resize(420, 272);
        panel.show();
        int next = 0;
        ZRQuoteTickRowList rows;
        for (; next < kKept; ++next)
            rows.prependNewest(columnTrade(next));
        const auto push = [&](const ZRQuoteTickRow &row, qsizetype letGo) {
            rows.prependNewest(row);
            rows.removeOldest(letGo);
            ZRQuoteTickSnapshot snapshot;
            snapshot.rows = rows;
            panel.setSnapshot(snapshot);
            return tickColumnsSeen(panel);
        };
        ZRQuoteTickSnapshot first;
        first.rows = rows;
        panel.setSnapshot(first);
        const TickColumnsSeen narrow = tickColumnsSeen(panel);
        ASSERT_GT(narrow.priceEndFromRight, 0) << wide.what;

        const TickColumnsSeen widened = push(columnTrade(next++, wide.price, wide.volume), 0);
        EXPECT_GT(widened.*wide.widens, narrow.*wide.widens) << wide.what << ": a wider figure arrived";
        // Each push lets the oldest go: the wide trade is the oldest after kKept of them, gone after one more.
        for (int i = 1; i <= kKept + 1; ++i) {
            const TickColumnsSeen seen = push(columnTrade(next++), 1);
            if (i <= kKept)
                ASSERT_EQ(seen, widened) << wide.what << ": the wide trade is held, " << i << " pushes on";
            else
                EXPECT_EQ(seen, narrow) << wide.what << ": the wide trade was let go";
        }
        EXPECT_EQ(rows.size(), kKept + 1);
    }
}

namespace {

// Where a row's figures lie in its picture: the time in the heading grey, the
// price in the up colour, the volume and arrow in the down colour (x from the
// row's left; -1 and the width where there is none).
struct TickFigureInk {
    int timeRight = -1;
    int priceLeft = 0;
    int priceRight = -1;
    int volumeLeft = 0;
};

TickFigureInk tickFigureInk(const QImage &image, const QRect &place, const QColor &surface)
{
    TickFigureInk ink;
    ink.priceLeft = ink.volumeLeft = place.width();
    for (int x = 0; x < place.width(); ++x) {
        for (int y = 0; y < place.height(); ++y) {
            const QColor c = image.pixelColor(place.left() + x, place.top() + y);
            const int spread = std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()});
            if (spread < 24 && std::abs(c.lightness() - surface.lightness()) > 48)
                ink.timeRight = std::max(ink.timeRight, x);
            if (c.red() > c.green() + 60 && c.red() > c.blue() + 40) {
                ink.priceLeft = std::min(ink.priceLeft, x);
                ink.priceRight = std::max(ink.priceRight, x);
            }
            if (c.green() > c.red() + 60)
                ink.volumeLeft = std::min(ink.volumeLeft, x);
        }
    }
    return ink;
}

} // namespace

// A mainland price of four integer digits (and longer ones) beside volumes of
// every suffix, at the quote page's 390 pixels and narrower, in both skins:
// the time, the price and the volume of every trade stand apart, the price
// whole; a line too narrow for two such trades holds one.
TEST(TickRowLook, EveryFigureKeepsItsGapAtEveryLength)
{
    ZRTrendColor::switchScheme(kZRSchemeRedUp);
    struct Figures {
        const char *price;
        const char *volume;
    };
    const Figures figures[] = {{"1487.290", "9.7K"}, {"1487.290", "123.5K"}, {"1487.300", "1.2M"},
                               {"637111.780", "1"}, {"12.340", "2.5B"}};
    for (const EnZRTheme theme : {kZRThemeWhite, kZRThemeBlack}) {
        ZRThemeManager::instance().switchTheme(theme);
        const QColor surface = zrColorOf(QStringLiteral("ct-block-primary"));
        for (const Figures &f : figures) {
            for (const int width : {390, 340, 200}) {
                const std::string what = std::string(f.price) + " " + f.volume + " at " + std::to_string(width)
                                         + (theme == kZRThemeWhite ? " white" : " black");
                ZRQuoteTickWidget panel;
                panel.resize(width, 272);
                panel.show();
                // Above the previous close (the up colour), sold (the down colour).
                QList<ZRQuoteTickRow> rows;
                for (int i = 0; i < 8; ++i)
                    rows.append({QStringLiteral("14:56:%1").arg(59 - i), QLatin1String(f.price),
                                 QLatin1String(f.volume), kZRTrendDown, kZRTrendUp});
                ZRQuoteTickSnapshot snapshot;
                snapshot.rows = rows;
                panel.setSnapshot(snapshot);
                QCoreApplication::processEvents();
                const QImage image = panel.grab().toImage();
                const std::unique_ptr<ZRLabel> measure(captionLabel(nullptr, QLatin1String(f.price), "ct-text-h2"));
                const int priceWidth = measure->fontMetrics().horizontalAdvance(QLatin1String(f.price));
                const QWidget *viewport = panel.findChild<QWidget *>(QStringLiteral("tickScrollViewport"));
                ASSERT_NE(viewport, nullptr);
                const QRect shownArea(viewport->mapTo(&panel, QPoint(0, 0)), viewport->size());
                int rowsSeen = 0;
                for (const ZRQuoteTickRowWidget *row : panel.findChildren<ZRQuoteTickRowWidget *>()) {
                    const QRect place(row->mapTo(&panel, QPoint(0, 0)), row->size());
                    if (!row->isVisibleTo(&panel) || !shownArea.contains(place))
                        continue;
                    ++rowsSeen;
                    EXPECT_LE(place.right(), shownArea.right()) << what;
                    const TickFigureInk ink = tickFigureInk(image, place, surface);
                    ASSERT_GE(ink.timeRight, 0) << what;
                    ASSERT_GE(ink.priceRight, 0) << what << ": the price is shown";
                    EXPECT_GE(ink.priceLeft - ink.timeRight - 1, 3) << what << ": the time runs into the price";
                    EXPECT_GE(ink.priceRight - ink.priceLeft + 1, priceWidth - 4) << what << ": the price is cut";
                    if (ink.volumeLeft < place.width())
                        EXPECT_GE(ink.volumeLeft - ink.priceRight - 1, 3) << what << ": the price runs into the volume";
                }
                EXPECT_GE(rowsSeen, 8) << what;
                if (width == 390 && QLatin1String(f.volume) == QLatin1String("9.7K"))
                    EXPECT_EQ(panel.columnCount(), 2) << what << ": two trades a line fit";
            }
        }
    }
    ZRThemeManager::instance().switchTheme(kZRThemeWhite);
}
