// The quote card header on the fake quote service: figures, trend tokens, the
// US session badge, the compact layout and the collapse tooltip.
#include "ZRUIKit/Quote/ZRQuoteBriefRepository.h"
#include "ZRUIKit/Quote/ZRQuoteCardHeader.h"
#include "ZRUIKit/Support/ZRFakeQuoteDataService.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRStdUI/StdUI/ZRIconButton.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/Theme/ZRTrendColor.h"
#include "common/ZRTestWait.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// Feeds quotes written as JSON through a fake service into a real card header and reads the result
// from its child labels. The fixture's show() stores the quote, sizes the header and subscribes,
// in that order; headerParts() then finds the labels by position. The tests go on to change the
// quote, colour scheme, width or collapsed state and compare texts, colour tokens and hidden
// flags.
QJsonObject headerJson(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// The labels belong to the header, so these pointers are valid only while it lives.
struct HeaderParts
{
    ZRLabel *name;
    ZRLabel *price;
    ZRLabel *change;
    ZRLabel *percent;
    ZRLabel *badge;
};

HeaderParts headerParts(ZRQuoteCardHeader &header)
{
    // Direct children come in the order they were added to the header, and the fields rely on it.
    // Creating the labels in another order, or adding one directly to the header, shifts what each
    // field points to.
    const QList<ZRLabel *> labels = header.findChildren<ZRLabel *>(Qt::FindDirectChildrenOnly);
    EXPECT_EQ(labels.size(), 5);
    // value() yields a null pointer for a missing index, where operator[] would be out of range.
    return {labels.value(0), labels.value(1), labels.value(2), labels.value(3), labels.value(4)};
}

class QuoteCardHeaderTest : public ::testing::Test
{
protected:
    void SetUp() override { fake.requests().hold({QStringLiteral("requestGroupQuote")}); }

    void show(ZRQuoteCardHeader &header, const QString &code, const char *quote)
    {
        // Stored before subscribing so the quote is there when the header asks for it; the tests
        // read the labels with no wait.
        fake.setQuote(code, ZRQuoteTick::fromJson(code, headerJson(quote)));
        header.resize(900, 60);
        header.subscribe(code);
    }

    // Created anew for each test, and it outlives the headers, which are local to the test bodies.
    ZRFakeQuoteDataService fake;
};

TEST_F(QuoteCardHeaderTest, FiguresInTrendTokens)
{
    ZRQuoteCardHeader header;
    show(header, QStringLiteral("hk00700"), R"({"name":"Tencent","price":385200,"chgVal":5200,"chgPct":137,"power":3})");
    const HeaderParts parts = headerParts(header);
    EXPECT_EQ(parts.name->text(), QStringLiteral("Tencent"));
    // The Hong Kong price is in thousandths, so 385200 reads 385.200; the percentage is in
    // hundredths, so 137 reads +1.37%.
    EXPECT_EQ(parts.price->text(), QStringLiteral("385.200"));
    EXPECT_EQ(parts.change->text(), QStringLiteral("+5.200"));
    EXPECT_EQ(parts.percent->text(), QStringLiteral("+1.37%"));
    const QString up = QString::fromLatin1(ZRTrendColor::colorTokenOf(kZRTrendUp));
    for (ZRLabel *label : {parts.price, parts.change, parts.percent})
        EXPECT_EQ(label->textColorKey(), up);
    EXPECT_EQ(header.currentCode(), QStringLiteral("hk00700"));

    // The same code again does not restart the repository.
    const auto starts = fake.callsOf(QStringLiteral("generateSubscriberId")).size();
    header.subscribe(QStringLiteral("hk00700"));
    EXPECT_EQ(fake.callsOf(QStringLiteral("generateSubscriberId")).size(), starts);

    // An empty quote object empties the figures and keeps the name.
    auto *repo = header.findChild<ZRQuoteBriefRepository *>();
    ASSERT_NE(repo, nullptr);
    ZRQuoteTick empty;
    empty.code = QStringLiteral("hk00700");
    // Emitting the repository's signal directly gives the header a tick that has a code but no
    // figures, without going through the service.
    Q_EMIT repo->dataChanged(empty, ZRQuoteLabel(), false);
    EXPECT_EQ(parts.name->text(), QStringLiteral("Tencent"));
    EXPECT_TRUE(parts.price->text().isEmpty());
    EXPECT_EQ(parts.price->textColorKey(), QStringLiteral("ct-text-h2"));

    header.unsubscribe();
    // Unsubscribing clears the name too, unlike the empty quote above.
    EXPECT_TRUE(parts.name->text().isEmpty());
    EXPECT_TRUE(header.currentCode().isEmpty());
}

TEST_F(QuoteCardHeaderTest, TrendSchemeChangeRecolours)
{
    ZRTrendColor::init();
    ZRTrendColor::switchScheme(kZRSchemeRedUp);
    ZRQuoteCardHeader header;
    show(header, QStringLiteral("usAAPL"), R"({"name":"Apple","price":1900,"chgVal":-100,"power":2})");
    const HeaderParts parts = headerParts(header);
    // This US quote is in hundredths, so -100 reads -1.000, with three decimals still shown.
    EXPECT_EQ(parts.change->text(), QStringLiteral("-1.000"));
    const QString before = parts.price->textColorKey();
    ZRTrendColor::switchScheme(kZRSchemeGreenUp);
    // Read after the switch, since the token for a falling price depends on the current scheme.
    const QString after = QString::fromLatin1(ZRTrendColor::colorTokenOf(kZRTrendDown));
    EXPECT_TRUE(waitUntil([&] { return parts.price->textColorKey() == after; }));
    ZRTrendColor::switchScheme(kZRSchemeRedUp);
    EXPECT_TRUE(waitUntil([&] { return parts.price->textColorKey() == before; }));
}

TEST_F(QuoteCardHeaderTest, SessionBadgeOnlyForUsSessions)
{
    struct BadgeCase
    {
        const char *code;
        const char *quote;
        const char *badge; // nullptr: none
    };
    // The two NIGHT rows differ only in nightTrading, which decides the badge. The last row
    // repeats a badge-giving status on a Hong Kong code, where none may appear.
    const BadgeCase cases[] = {
        {"usAAPL", R"({"name":"A","price":1,"power":2,"mktStatus":"PRE_MARKET"})", "盘前"},
        {"usAAPL", R"({"name":"A","price":1,"power":2,"mktStatus":"AFTER_HOURS"})", "盘后"},
        {"usAAPL", R"({"name":"A","price":1,"power":2,"mktStatus":"NIGHT","nightTrading":true})", "24H"},
        {"usAAPL", R"({"name":"A","price":1,"power":2,"mktStatus":"NIGHT","nightTrading":false})", nullptr},
        {"usAAPL", R"({"name":"A","price":1,"power":2,"mktStatus":""})", nullptr},
        {"hk00700", R"({"name":"T","price":1,"power":3,"mktStatus":"PRE_MARKET"})", nullptr},
    };
    for (const BadgeCase &c : cases) {
        SCOPED_TRACE(c.quote);
        // A new header for each case keeps an earlier badge from carrying over.
        ZRQuoteCardHeader header;
        show(header, QString::fromLatin1(c.code), c.quote);
        const HeaderParts parts = headerParts(header);
        EXPECT_EQ(header.property("zrBadgeWanted").toBool(), c.badge != nullptr);
        // isHidden() reflects an explicit hide even though this header is never shown; isVisible()
        // would be false in every case.
        EXPECT_EQ(!parts.badge->isHidden(), c.badge != nullptr);
        if (c.badge)
            EXPECT_EQ(parts.badge->text(), QString::fromUtf8(c.badge));
    }
}

TEST_F(QuoteCardHeaderTest, NarrowingHidesTheBadgeThenTheChange)
{
    ZRQuoteCardHeader header;
    show(header, QStringLiteral("usAAPL"),
         R"({"name":"Apple","price":190000,"chgVal":1500,"chgPct":80,"power":3,"mktStatus":"PRE_MARKET"})");
    // Qt holds back resize events for a hidden widget, so the header must be shown for each step
    // below to lay it out again.
    header.show();
    const HeaderParts parts = headerParts(header);
    EXPECT_FALSE(parts.badge->isHidden());
    EXPECT_FALSE(parts.change->isHidden());
    bool badgeGoneFirst = false;
    // The width falls in steps of 4 pixels and ends at 44 if the change label never hides.
    for (int width = 900; width > 40; width -= 4) {
        header.resize(width, 60);
        if (parts.change->isHidden()) {
            EXPECT_TRUE(parts.badge->isHidden());
            break;
        }
        // Recorded only while the change label is still there, so both vanishing in the same step
        // would leave this false.
        badgeGoneFirst = badgeGoneFirst || parts.badge->isHidden();
    }
    EXPECT_TRUE(badgeGoneFirst);
    // Also catches a loop that ran out of widths without hiding the change.
    EXPECT_TRUE(parts.change->isHidden());
    EXPECT_FALSE(parts.price->isHidden());
}

TEST_F(QuoteCardHeaderTest, CollapseButtonIconAndTooltip)
{
    ZRQuoteCardHeader header;
    auto *button = header.findChild<ZRIconButton *>(QStringLiteral("quoteCardHeaderCollapse"));
    ASSERT_NE(button, nullptr);
    // Compared through the language table rather than a literal, so the check holds in whichever
    // language is active.
    EXPECT_EQ(button->functionTooltipText(), IZRLang::tr(31041));
    int clicks = 0;
    QObject::connect(&header, &ZRQuoteCardHeader::collapseClicked, [&clicks] { ++clicks; });
    button->click();
    EXPECT_EQ(clicks, 1);
    // The test sets the collapsed state itself and does not count on the click to do so.
    header.setCollapsed(true);
    EXPECT_EQ(button->svgIconName(), QStringLiteral("collapse_close.svg"));
    EXPECT_EQ(button->functionTooltipText(), IZRLang::tr(31127));
    header.setCollapsed(false);
    EXPECT_EQ(button->functionTooltipText(), IZRLang::tr(31041));
}

} // namespace
