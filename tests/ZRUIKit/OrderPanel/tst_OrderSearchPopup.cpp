// The security search drop-down on its own: rows, empty state, highlight,
// tags and the anchor it follows.
#include "../Order/ZROrderTestSupport.h"

#include "ZRStdUI/StdUI/ZREmptyState.h"
#include "ZRStdUI/StdUI/ZRMarketTag.h"
#include "ZRUIKit/Order/ZROrderSearchResultRow.h"
#include "ZRUIKit/Order/ZROrderSecuritySearchPopup.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace zrtest {
namespace {

using Item = ZROrderSecuritySearchPopup::Item;

// Builds a result whose last field joins market and symbol, "hk" and "00700" giving "hk00700".
// That joined code is what itemChosen reports. The texts are read as Latin-1.
Item searchItem(const char *market, const char *symbol, const char *name)
{
    return {QLatin1String(market), QLatin1String(symbol), QLatin1String(name),
            QLatin1String(market) + QLatin1String(symbol)};
}

// Shows the popup under a line edit in a real window, since its place, width and lifetime all
// depend on that anchor and its window.
class OrderSearchPopup : public OrderFixture
{
protected:
    void SetUp() override
    {
        OrderFixture::SetUp();
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        anchor = new QLineEdit(window.get());
        // The fixed width gives the panel a known width of 250 for the size checks.
        anchor->setFixedWidth(250);
        layout->addWidget(anchor);
        layout->addStretch();
        window->resize(400, 500);
        window->move(100, 100);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        popup = new ZROrderSecuritySearchPopup(window.get());
    }
    void TearDown() override
    {
        // The popup is a child of the window and goes with it, unless it has already deleted
        // itself, before the base tear-down runs.
        window.reset();
        OrderFixture::TearDown();
    }
    QList<ZROrderSearchResultRow *> rows() const { return popup->findChildren<ZROrderSearchResultRow *>(); }
    QWidget *panelFrame() const { return popup->findChild<QWidget *>(QStringLiteral("zrOrderSecuritySearchPanel")); }

    std::unique_ptr<QWidget> window;
    QLineEdit *anchor = nullptr;
    // A QPointer, because the popup deletes itself after a choice or when the window hides; it
    // then turns null, which is what the tests wait for.
    QPointer<ZROrderSecuritySearchPopup> popup;
};

TEST_F(OrderSearchPopup, EmptyResultsShowNothingOrTheEmptyState)
{
    // Without the empty state switched on, an empty list shows nothing. Neither does a missing
    // anchor, even with a result to show.
    popup->popupUnder(anchor, {}, "x");
    EXPECT_FALSE(popup->isVisible());
    popup->popupUnder(nullptr, {searchItem("hk", "00700", "Tencent")}, "x");
    EXPECT_FALSE(popup->isVisible());

    popup->setShowsEmptyState(true);
    popup->popupUnder(anchor, {}, "x");
    ASSERT_TRUE(popup->isVisible());
    auto *empty = popup->findChild<ZREmptyState *>();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->kind(), FEmptyStateKind::NoSearchResult);
    // The panel fits the empty state's own height plus 24 px.
    EXPECT_EQ(panelFrame()->height(), empty->sizeHint().height() + 24);
    EXPECT_TRUE(rows().isEmpty());
}

TEST_F(OrderSearchPopup, TheSameListOnlyMovesTheHighlight)
{
    const QList<Item> items{searchItem("hk", "00700", "Tencent"), searchItem("bj", "830799", "Beijing Example")};
    popup->popupUnder(anchor, items, "0");
    const QList<ZROrderSearchResultRow *> before = rows();
    ASSERT_EQ(before.size(), 2);
    EventCounter paints(before.at(0), QEvent::Paint);
    drainPosted();
    // Paints still due from the first showing are drained and the count is cleared, so a later
    // paint can only come from the new keyword.
    paints.count = 0;
    // The keyword is trimmed, so " 00 " becomes "00". Comparing the row pointers proves that the
    // rows were kept and not rebuilt.
    popup->popupUnder(anchor, items, " 00 ");
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(before.at(0)->keyword(), "00");
    EXPECT_TRUE(QTest::qWaitFor([&] { return paints.count > 0; }, 2000));

    // A market without a tag: the symbol starts at 8.
    EXPECT_TRUE(before.at(0)->hasTag());
    // The tag shows its whole label, 18 wide at least, and the symbol follows 8 px on.
    const ZRMarketTag *tag = before.at(0)->findChild<ZRMarketTag *>();
    EXPECT_GE(tag->width(), std::max(18, tag->sizeHint().width()));
    // At the least tag width of 18 the symbol would start at 8 + 18 + 8 = 34.
    EXPECT_EQ(before.at(0)->symbolRect().x(), 8 + tag->width() + 8);
    EXPECT_FALSE(before.at(1)->hasTag());
    EXPECT_EQ(before.at(1)->symbolRect().x(), 8);
    // The row without a tag still has the tag widget, only hidden, so its presence alone proves
    // nothing.
    EXPECT_FALSE(before.at(1)->findChild<ZRMarketTag *>()->isVisible());

    // Another list is built anew.
    popup->popupUnder(anchor, {searchItem("us", "AAPL", "Apple")}, "a");
    EXPECT_EQ(rows().size(), 1);
    EXPECT_EQ(panelFrame()->height(), 40);
}

TEST_F(OrderSearchPopup, KeywordIsHighlightedInAnyCase)
{
    QImage image(200, 20, QImage::Format_ARGB32);
    const QColor normal(0xC0, 0x10, 0x10);
    const QColor strong(0x10, 0x10, 0xC0);
    // Draws the text and counts the pixels close to each colour. White is high in both red and
    // blue and so counts as neither, as do pale pixels at the glyph edges. The painter must end
    // before the image is read.
    const auto inks = [&](const QString &text, const QString &keyword) {
        image.fill(Qt::white);
        QPainter painter(&image);
        ZROrderSecuritySearchPopup::drawHighlightedText(&painter, image.rect(), text, keyword, normal, strong);
        painter.end();
        int red = 0;
        int blue = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                red += c.red() > 150 && c.blue() < 100 ? 1 : 0;
                blue += c.blue() > 150 && c.red() < 100 ? 1 : 0;
            }
        return std::pair{red, blue};
    };
    const auto [red, blue] = inks("Tencent Holdings", "TEN");
    EXPECT_GT(red, 0);
    EXPECT_GT(blue, 0);
    EXPECT_EQ(inks("Tencent Holdings", "xyz").second, 0);
    EXPECT_EQ(inks("Tencent Holdings", "").second, 0);
    // The keyword covers the whole text, so nothing is left in the normal colour.
    EXPECT_EQ(inks("tencent", "TENCENT").first, 0);
    // Nothing for an empty text or rectangle, or no painter.
    image.fill(Qt::white);
    QPainter painter(&image);
    ZROrderSecuritySearchPopup::drawHighlightedText(&painter, QRect(0, 0, 0, 20), "x", "x", normal, strong);
    ZROrderSecuritySearchPopup::drawHighlightedText(nullptr, image.rect(), "x", "x", normal, strong);
    painter.end();
    EXPECT_EQ(image.pixelColor(5, 10), QColor(Qt::white));
}

TEST_F(OrderSearchPopup, FollowsTheAnchorAndClosesWithItsWindow)
{
    QList<Item> eight;
    for (int i = 0; i < 8; ++i)
        eight << searchItem("hk", QByteArray::number(700 + i).constData(), "Example");
    popup->popupUnder(anchor, eight, "7");
    // Eight results give six rows. The panel is 200 high, five times the 40 of a single-row list,
    // so it does not grow with every row.
    ASSERT_EQ(rows().size(), 6);
    EXPECT_EQ(panelFrame()->height(), 200);
    // The popup is larger than its panel, by 80 across and 48 down.
    EXPECT_EQ(popup->size(), QSize(250 + 80, 200 + 48));
    QSignalSpy chosen(popup.data(), &ZROrderSecuritySearchPopup::itemChosen);
    // A right-button release must not choose the row; the same row is released with the default
    // button further on.
    sendMouseRelease(rows().at(2), QPointF(10, 10), Qt::RightButton);
    EXPECT_EQ(chosen.count(), 0);

    window->move(160, 140);
    // The popup follows the move through events, so its place is polled: left edges aligned, 6 px
    // below the anchor.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return panelFrame()->mapToGlobal(QPoint(0, 0)) == anchor->mapToGlobal(QPoint(0, anchor->height() + 6));
    }, 2000));

    sendMouseRelease(rows().at(2), QPointF(10, 10));
    ASSERT_EQ(chosen.count(), 1);
    // The third row is i = 2, symbol 702. The popup hides at once but is deleted later, hence the
    // separate wait.
    EXPECT_EQ(chosen.first().first().toString(), "hk702");
    EXPECT_FALSE(popup->isVisible());
    EXPECT_TRUE(waitDeletedLater(popup));

    // The anchor's window hiding takes a new one with it.
    popup = new ZROrderSecuritySearchPopup(window.get());
    // A set width takes the place of the anchor's 250.
    popup->setPanelWidth(300);
    popup->popupUnder(anchor, eight, "7");
    EXPECT_EQ(panelFrame()->width(), 300);
    window->hide();
    EXPECT_TRUE(waitDeletedLater(popup));
}

} // namespace
} // namespace zrtest
