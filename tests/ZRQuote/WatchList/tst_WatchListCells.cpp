/*
 * Builds the watch list's symbol, price and change cells on a small row list and checks what they
 * show, with no table around them. A cell gets the address of the list and then a row number
 * through setRow, after which the tests read back its lines, its child widgets and its accessible
 * name. What is really painted is checked by drawing the cell into a white image with render and
 * counting the changed pixels with inkIn. The exact pixel colour checked for the tag's pill relies
 * on the environment that fixes the colour tokens.
 */
#include "ZRQuote/WatchList/Cells/ZRWatchListChangeCell.h"
#include "ZRQuote/WatchList/Cells/ZRWatchListPriceCell.h"
#include "ZRQuote/WatchList/Cells/ZRWatchListSymbolCell.h"

#include "ZRUIKit/Support/ZRFixedTokenColours.h"

#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/StdUI/ZRMarketTag.h"
#include "ZRStdUI/Theme/ZRTrendColor.h"
#include "ZRUIKit/Quote/ZRChangeChip.h"
#include "ZRUIKit/Quote/ZRStockStatusBadge.h"

#include <QCoreApplication>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// A row with texts for both lines of the cells. In the tests below market 7 gives the US tag,
// status 2 the delay badge, trend 1 the up colour and session kind 1 the tag text 30134.
ZRWatchListRowSnapshot usRow()
{
    ZRWatchListRowSnapshot row;
    row.code = QStringLiteral("usAAPL");
    row.name = QStringLiteral("Apple Inc");
    row.priceText = QStringLiteral("189.250");
    row.extPriceText = QStringLiteral("190.100");
    row.changeText = QStringLiteral("+1.23%");
    row.extChangeText = QStringLiteral("+0.45%");
    row.extSessionKind = 1;
    row.trend = 1;
    row.marketKind = 7;
    row.status = 2;
    return row;
}

template<typename Child>
QList<Child *> childrenOf(QWidget &cell)
{
    // Direct children alone: a label nested inside another child widget must not count as the
    // cell's own.
    return cell.findChildren<Child *>(QString(), Qt::FindDirectChildrenOnly);
}

// Cells paint their texts: the only label a cell may hold is the plain change.
QList<ZRLabel *> labelsOf(QWidget &cell)
{
    return childrenOf<ZRLabel>(cell);
}

QImage render(QWidget &widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    // DrawChildren without DrawWindowBackground keeps the widget's background out of the image.
    // With it the white fill could be covered, and inkIn would count bare background as ink.
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Pixels of the image inside rect that are not the white it was filled with.
int inkIn(const QImage &image, const QRect &rect)
{
    int ink = 0;
    // Clipped so that pixelColor is not asked for a point outside the image. A rect without
    // overlap becomes empty and gives 0, so a check for ink also fails when a line has no rect.
    const QRect r = rect.intersected(image.rect());
    // bottom() and right() of a QRect are the last row and column inside it, hence <=. A rect at y
    // 7 with height 16 covers the rows 7 to 22.
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x)
            ink += image.pixelColor(x, y) != QColor(Qt::white) ? 1 : 0;
    }
    return ink;
}

} // namespace

TEST(WatchListCells, DisplaySymbols)
{
    // The market prefix goes in either case and after trimming: "  hk00700 " shows as "00700". A
    // single "a" is a prefix when a digit follows, so "A600000" loses it while "AAPL" stays whole.
    // A bare "hk" is kept, as cutting it would leave nothing to show.
    const struct
    {
        const char *code;
        const char *shown;
    } cases[] = {{"hk00700", "00700"}, {"USAAPL", "AAPL"}, {"sh600000", "600000"}, {"A600000", "600000"},
                 {"a1", "1"},          {"hk", "hk"},       {"  hk00700 ", "00700"}, {"AAPL", "AAPL"},
                 {"cnX", "X"},         {"", ""}};
    for (const auto &c : cases)
        EXPECT_EQ(ZRWatchListSymbolCell::displaySymbol(QString::fromLatin1(c.code)), QLatin1String(c.shown)) << c.code;
}

TEST(WatchListCells, RowOutsideTheListIsEmptyAndFlat)
{
    const QList<ZRWatchListRowSnapshot> rows = {usRow()};
    // One before the first row and one past the last of a list of one.
    for (int index : {-1, 1}) {
        ZRWatchListSymbolCell symbol(&rows, nullptr, 0);
        ZRWatchListPriceCell price(&rows, nullptr);
        symbol.resize(128, 48);
        price.resize(72, 48);
        symbol.setRow(index);
        price.setRow(index);
        // The tag exists from the start and is hidden, while the badge is not created until a
        // status needs it.
        EXPECT_TRUE(childrenOf<ZRMarketTag>(symbol).at(0)->isHidden());
        EXPECT_TRUE(childrenOf<ZRStockStatusBadge>(symbol).isEmpty()) << "no badge made for no status";
        EXPECT_TRUE(price.priceLine().text.isEmpty());
        EXPECT_EQ(price.priceLine().colorKey(), QLatin1String(ZRTrendColor::colorTokenOf(kZRTrendFlat)));
        EXPECT_TRUE(symbol.nameLine().text.isEmpty());
        EXPECT_EQ(inkIn(render(price), price.rect()), 0);
    }
}

TEST(WatchListCells, SymbolCellShowsTagBadgeAndCode)
{
    QList<ZRWatchListRowSnapshot> rows = {usRow()};
    ZRWatchListSymbolCell cell(&rows, nullptr, 0);
    cell.resize(cell.sizeHint());
    cell.show(); // resizes reach shown widgets at once
    cell.setRow(0);
    EXPECT_EQ(cell.sizeHint(), QSize(128, 48));
    EXPECT_EQ(cell.minimumSizeHint(), cell.sizeHint());
    // Mouse events pass through the cell to the widget beneath it.
    EXPECT_TRUE(cell.testAttribute(Qt::WA_TransparentForMouseEvents));
    ZRMarketTag *tag = childrenOf<ZRMarketTag>(cell).at(0);
    EXPECT_FALSE(tag->isHidden());
    EXPECT_EQ(tag->market(), ZRMarketTag::kUS);
    EXPECT_EQ(childrenOf<ZRStockStatusBadge>(cell).at(0)->status(), ZRStockStatusBadge::kDelay);
    EXPECT_TRUE(labelsOf(cell).isEmpty());
    EXPECT_EQ(cell.nameLine().text, QLatin1String("Apple Inc"));
    EXPECT_EQ(cell.codeLine().text, QLatin1String("AAPL"));
    EXPECT_EQ(cell.nameLine().colorKey(), QLatin1String("ct-text-h1"));
    EXPECT_EQ(cell.codeLine().colorKey(), QLatin1String("ct-text-h2"));
    EXPECT_EQ(cell.nameLine().rect.topLeft(), QPoint(16, 7));
    EXPECT_EQ(tag->geometry().topLeft(), QPoint(16, 27));
    EXPECT_EQ(cell.accessibleName(), QLatin1String("Apple Inc AAPL"));
    // Both lines are painted, each inside its own rect.
    const QImage tall = render(cell);
    EXPECT_GT(inkIn(tall, cell.nameLine().rect), 0);
    EXPECT_GT(inkIn(tall, cell.codeLine().rect), 0);
    // The left margin of 16 pixels stays unpainted over the full height.
    EXPECT_EQ(inkIn(tall, QRect(0, 0, 16, 48)), 0);

    // The cell points at the list object itself, so a change made in place is picked up by the
    // next setRow. The same tag widget is reused, which is why the pointer taken above still
    // serves.
    rows[0].marketKind = 3; // Beijing: the unknown market's tag with its own text
    rows[0].status = 10;
    cell.setRow(0);
    EXPECT_EQ(tag->text(), QLatin1String("BJ"));
    EXPECT_EQ(childrenOf<ZRStockStatusBadge>(cell).at(0)->status(), ZRStockStatusBadge::kNone);
    // Once made, the badge is kept and hidden, unlike in a cell that has had no status at all.
    EXPECT_TRUE(childrenOf<ZRStockStatusBadge>(cell).at(0)->isHidden());

    // The tag asking for a new size (its font changed) moves the code after it.
    tag->setText(QStringLiteral("WIDER TAG"));
    // No event loop runs here, so the layout request posted by the tag's new text has to be
    // delivered by hand before the geometry is read.
    QCoreApplication::sendPostedEvents(&cell, QEvent::LayoutRequest);
    // The left margin of 16, the tag's wanted width, then a gap of 4.
    EXPECT_EQ(cell.codeLine().rect.x(), 16 + tag->sizeHint().width() + 4);
    EXPECT_EQ(tag->width(), tag->sizeHint().width());

    // A compact row: one line, the code hidden.
    cell.resize(128, 32);
    EXPECT_FALSE(cell.codeLine().shown);
    EXPECT_EQ(cell.nameLine().rect.y(), (32 - 16) / 2);
}

TEST(WatchListCells, PriceCellSecondLineOnlyInTallRows)
{
    const QList<ZRWatchListRowSnapshot> rows = {usRow()};
    ZRWatchListPriceCell cell(&rows, nullptr);
    cell.show();
    cell.setRow(0);
    // The row is already set, so the resize alone has to lay out the lines and decide whether the
    // second one fits.
    cell.resize(72, 48);
    EXPECT_EQ(cell.priceLine().text, QLatin1String("189.250"));
    EXPECT_EQ(cell.priceLine().colorKey(), QLatin1String(ZRTrendColor::colorTokenOf(kZRTrendUp)));
    EXPECT_TRUE(cell.extLine().shown);
    EXPECT_EQ(cell.extLine().text, QLatin1String("190.100"));
    EXPECT_EQ(cell.priceLine().rect.y(), 7);
    const QImage tall = render(cell);
    EXPECT_GT(inkIn(tall, cell.priceLine().rect), 0);
    EXPECT_GT(inkIn(tall, cell.extLine().rect), 0);
    EXPECT_EQ(cell.accessibleName(), QLatin1String("189.250 190.100"));
    cell.resize(72, 32);
    EXPECT_FALSE(cell.extLine().shown);
    // The line is 72 - 8 = 64 wide, leaving the right margin, and is centred at (32 - 16) / 2 = 8.
    EXPECT_EQ(cell.priceLine().rect, QRect(0, 8, 64, 16));
    // The price ends at 8 + 16 = 24. Ink below that would be a second line still painted after it
    // was marked as not shown.
    EXPECT_EQ(inkIn(render(cell), QRect(0, 24, 72, 8)), 0);
}

TEST(WatchListCells, ChangeCellStylesAndSessionTag)
{
    QList<ZRWatchListRowSnapshot> rows = {usRow()};
    ZRWatchListChangeCell cell(&rows, nullptr, kZRWatchListChangeChip);
    // The cell is not shown in this test, so its size is set before setRow and the geometry is
    // read right after it.
    cell.resize(80, 48);
    cell.setRow(0);
    auto *chip = qobject_cast<ZRChangeChip *>(cell.changeWidget());
    ASSERT_TRUE(chip);
    EXPECT_EQ(chip->text(), QLatin1String("+1.23%"));
    EXPECT_EQ(chip->trend(), kZRTrendUp);
    // right() is the last column inside the rect: with a margin of 8 in a width of 80 that is
    // column 71.
    EXPECT_EQ(chip->geometry().right(), 80 - 8 - 1);
    // The session tag: text 30134 on its pill.
    EXPECT_TRUE(labelsOf(cell).isEmpty());
    EXPECT_EQ(cell.tagLine().text, QStringLiteral("文30134"));
    EXPECT_TRUE(cell.tagLine().shown);
    // The pill ends at 50 + 22 = 72, the same right margin as the chip above it.
    EXPECT_EQ(cell.tagLine().rect, QRect(50, 28, 22, 14));
    const QImage withTag = render(cell);
    // A point in the pill's second pixel row, three pixels in from its left edge, where the fill
    // shows and not the text.
    EXPECT_EQ(withTag.pixelColor(53, 29), zrtest::fixedTokenColour(QStringLiteral("ct-block-selected")));
    EXPECT_GT(inkIn(withTag, cell.extLine().rect), 0);

    // Kind 5: no tag, no pill.
    rows[0].extSessionKind = 5;
    cell.setRow(0);
    EXPECT_FALSE(cell.tagLine().shown);
    EXPECT_EQ(render(cell).pixelColor(53, 29), QColor(Qt::white));

    // Chip to plain: a coloured label with the same text.
    cell.setChangeStyle(kZRWatchListChangePlain);
    auto *plain = qobject_cast<ZRLabel *>(cell.changeWidget());
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->text(), QLatin1String("+1.23%"));
    EXPECT_EQ(plain->textColorKey(), QLatin1String(ZRTrendColor::colorTokenOf(kZRTrendUp)));
    // The old chip is hidden at once but deleted later, so the pointer may still be read here.
    // After the deferred delete below it dangles, and the test looks for chips among the children
    // instead.
    EXPECT_TRUE(chip->isHidden());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(childrenOf<ZRChangeChip>(cell).size(), 0);
    // Setting the style already in use must keep the widget and not build another.
    cell.setChangeStyle(kZRWatchListChangePlain);
    EXPECT_EQ(cell.changeWidget(), plain);
}

TEST(WatchListCells, SecondLineOnlyForARowWithOneAndNoLabels)
{
    ZRWatchListRowSnapshot plain = usRow();
    plain.extPriceText.clear();
    plain.extChangeText.clear();
    plain.extSessionKind = 0;
    const QList<ZRWatchListRowSnapshot> rows = {plain, usRow()};
    ZRWatchListPriceCell price(&rows, nullptr);
    ZRWatchListChangeCell change(&rows, nullptr, kZRWatchListChangeChip);
    price.resize(72, 48);
    change.resize(80, 48);
    price.show();
    change.show();
    price.setRow(0);
    change.setRow(0);
    EXPECT_FALSE(price.extLine().shown);
    EXPECT_FALSE(change.extLine().shown);

    // A row with an extended session: the second line.
    price.setRow(1);
    change.setRow(1);
    EXPECT_EQ(price.extLine().text, QLatin1String("190.100"));
    EXPECT_TRUE(price.extLine().shown);
    EXPECT_EQ(change.extLine().text, QLatin1String("+0.45%"));
    EXPECT_TRUE(change.extLine().shown);
    EXPECT_EQ(change.tagLine().rect, QRect(50, 28, 22, 14));

    // Back from a row with a second line to one without: a reused cell must drop the line and tag
    // of the row before and centre what is left, here at y 16 instead of 7.
    price.setRow(0);
    change.setRow(0);
    EXPECT_FALSE(price.extLine().shown);
    EXPECT_FALSE(change.extLine().shown);
    EXPECT_FALSE(change.tagLine().shown);
    EXPECT_EQ(price.priceLine().rect, QRect(0, (48 - 16) / 2, 64, 16));
    EXPECT_EQ(inkIn(render(change), QRect(0, 38, 80, 10)), 0); // below the centred chip
    // Painted, never made of labels.
    EXPECT_TRUE(labelsOf(price).isEmpty());
    EXPECT_TRUE(labelsOf(change).isEmpty());
}

TEST(WatchListCells, TrendSchemeSwitchRecolours)
{
    QList<ZRWatchListRowSnapshot> rows = {usRow()};
    ZRWatchListPriceCell price(&rows, nullptr);
    ZRWatchListChangeCell change(&rows, nullptr, kZRWatchListChangePlain);
    price.setRow(0);
    change.setRow(0);
    // The cells read the row again on message 10: a changed trend shows at once.
    rows[0].trend = 2;
    // sendSync returns after the receivers have run, so the new colours can be read on the next
    // line. setRow is not called again: the message alone must make the cells reread their row.
    IZRMessageDispatch::sendSync(kZRMsg_TrendColorChanged, std::make_shared<ZRMessageBody>());
    const QString down = QLatin1String(ZRTrendColor::colorTokenOf(kZRTrendDown));
    EXPECT_EQ(price.priceLine().colorKey(), down);
    EXPECT_EQ(qobject_cast<ZRLabel *>(change.changeWidget())->textColorKey(), down);
}
