// The painted order preview, its card and the fee rows the panel gives it.
#include "ZROrderTestSupport.h"

#include "ZRStdUI/Feedback/CZRLoadingIndicator.h"
#include "ZRStdUI/StdUI/Popup/ZRPopupTitleBar.h"
#include "ZRStdUI/Theme/ZRFontRegistration.h"
#include "ZRUIKit/Order/ZRFeeTagLabel.h"
#include "ZRUIKit/Order/ZROrderPreviewCard.h"
#include "ZRUIKit/Order/ZROrderPreviewFeeRows.h"
#include "ZRUIKit/Order/ZROrderPreviewView.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>

namespace {

using zrtest::OrderFixture;
using FeeRow = ZROrderPreviewView::FeeRow;

// Gives each test a fresh preview with a type, a price and a quantity but no session, status or
// fee rows. The size and position checks count from this state, so another default value here
// could shift their numbers.
class OrderPreviewViewTest : public OrderFixture
{
protected:
    void SetUp() override
    {
        // The base fixture is set up before the view is built and torn down after the view is
        // gone, so the view lives entirely within the base's environment.
        OrderFixture::SetUp();
        view = std::make_unique<ZROrderPreviewView>();
        view->setTypeValue(QStringLiteral("Limit"));
        view->setPriceValue(QStringLiteral("385.2"));
        view->setQuantityValue(QStringLiteral("100"));
    }
    void TearDown() override
    {
        view.reset();
        OrderFixture::TearDown();
    }
    // Paints the view as the screen would and returns the picture.
    QImage render()
    {
        // The view is not in a layout here, so it has to be brought to its wanted size by hand.
        // Otherwise rows added since the last call could be cut off in the picture.
        view->resize(view->sizeHint());
        QImage image(view->size(), QImage::Format_ARGB32);
        view->render(&image);
        return image;
    }

    std::unique_ptr<ZROrderPreviewView> view;
};

TEST_F(OrderPreviewViewTest, SizeFollowsSessionStatusFeeRowsAndLoadingHint)
{
    EXPECT_EQ(view->sizeHint(), QSize(520, 380));
    EXPECT_EQ(view->minimumSizeHint(), view->sizeHint());
    view->setSessionValue(QStringLiteral("Regular"));
    // The session line adds 32 px, from 380 to 412.
    EXPECT_EQ(view->sizeHint(), QSize(520, 412));
    view->setFeeRows({{QStringLiteral("Commission"), QStringLiteral("3 HKD"), false, {}},
                      {QStringLiteral("Platform fee"), QStringLiteral("15 HKD"), false, {}}});
    // Two fee rows add 32 px each, so 412 becomes 476.
    EXPECT_EQ(view->sizeHint(), QSize(520, 476));
    view->setStatusText(QStringLiteral("note"));
    EXPECT_EQ(view->sizeHint(), QSize(520, 518)) << "a status adds 42 in Content";
    view->setRequestState(ZROrderPreviewView::Loading);
    EXPECT_EQ(view->sizeHint(), QSize(520, 476)) << "no status space while loading";
    view->setLoadingHeightHint(600);
    // The hint raises the height while loading: 600 is more than the 476 that the rows need.
    EXPECT_EQ(view->sizeHint(), QSize(520, 600));
    view->setLoadingHeightHint(-5);
    EXPECT_EQ(view->sizeHint(), QSize(520, 476)) << "a negative hint reads as none";
    view->setRequestState(ZROrderPreviewView::Content);
    view->setSessionValue({});
    // The status text was kept through loading, so its 42 px count again, and the session's 32 px
    // are gone: 380 + 64 + 42 = 486.
    EXPECT_EQ(view->sizeHint(), QSize(520, 486));
}

TEST_F(OrderPreviewViewTest, SameRowsAgainKeepTheGeometryAndSessionMovesRowsDown)
{
    const QList<FeeRow> rows{{QStringLiteral("Commission"), QStringLiteral("3 HKD"), false, {}}};
    view->setFeeRows(rows);
    view->show();
    // Lets the layout requests of the first show pass before counting starts, so the counter sees
    // just those caused by the second setFeeRows().
    QCoreApplication::processEvents();
    zrtest::EventCounter requests(view.get(), QEvent::LayoutRequest);
    view->setFeeRows(rows);
    QCoreApplication::processEvents();
    EXPECT_EQ(requests.count, 0);

    // The price label's row: its ink starts 32 lower once a session shows.
    const auto firstInkRow = [&](int fromY) {
        // Renders afresh, then takes the pixel at x 5 as the background and looks for the first
        // row between x 24 and 119 that differs from it. The margin pixel keeps the search free of
        // theme colours.
        const QImage image = render();
        const QColor background = image.pixelColor(5, fromY);
        for (int y = fromY; y < image.height(); ++y)
            for (int x = 24; x < 120; ++x)
                if (image.pixelColor(x, y) != background)
                    return y;
        // If neither picture had ink, the final check would compare -1 with 31 and fail, so an
        // empty picture cannot pass.
        return -1;
    };
    const int priceInk = firstInkRow(123);
    // The second search starts 32 lower, at 155 instead of 123, so that it passes over the new
    // session line and finds the same label again.
    view->setSessionValue(QStringLiteral("Regular"));
    EXPECT_EQ(firstInkRow(155), priceInk + 32);
}

TEST_F(OrderPreviewViewTest, TagFollowsTheAmountAndIsClickableOnlyInContent)
{
    view->setFeeRows({{QStringLiteral("Commission"), QStringLiteral("18.5 HKD"), true, IZRLang::tr(60265)},
                      {QStringLiteral("Wide"), QString(60, u'8'), true, IZRLang::tr(60265)}});
    view->show();
    // Sizes and paints the view with its fee rows before the hit areas are read.
    render();
    const QList<QPair<QRect, int>> areas = view->tagHitAreas();
    ASSERT_EQ(areas.size(), 1) << "the too-wide amount leaves no room for its tag";
    // The second part of an area is the index of its fee row, the same number that feeTagClicked()
    // carries later.
    EXPECT_EQ(areas.first().second, 0);
    // Has to match the font that the view uses for amounts, 14 px in the numeric families. With
    // another font the measured width, and so the expected tag position, would be off.
    const QFont figure = [&] {
        QFont f = view->font();
        f.setPixelSize(14);
        f.setFamilies(zrNumericFontFamilies());
        return f;
    }();
    // Right before the amount, which ends at the value column's right edge (496).
    const int w = QFontMetrics(figure).horizontalAdvance(QStringLiteral("18.5 HKD"));
    const int tagWidth = zrFeeTagWidth(view->font(), IZRLang::tr(60265));
    // Worked from right to left: the amount ends at 496, then come a 4 px gap and the tag. With an
    // amount 60 wide and a tag 40 wide the tag would start at 392.
    EXPECT_EQ(areas.first().first.topLeft(), QPoint(496 - w - 4 - tagWidth, 330));
    EXPECT_EQ(areas.first().first.height(), 16);

    QSignalSpy clicked(view.get(), &ZROrderPreviewView::feeTagClicked);
    const QPoint onTag = areas.first().first.center();
    // The right button is tried first, so its count of 0 is not mixed up with the left click that
    // follows.
    zrtest::sendMouseRelease(view.get(), onTag, Qt::RightButton);
    EXPECT_EQ(clicked.count(), 0);
    zrtest::sendMouseRelease(view.get(), onTag);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.first().first().toInt(), 0);

    view->setRequestState(ZROrderPreviewView::Loading);
    // The same point that worked a moment ago, so the request state is what makes the difference.
    zrtest::sendMouseRelease(view.get(), onTag);
    EXPECT_EQ(clicked.count(), 1) << "no click while loading";
}

TEST_F(OrderPreviewViewTest, IndicatorCoversTheViewAndRetriesOnlyWhenFailed)
{
    view->show();
    auto *indicator = view->findChild<CZRLoadingIndicator *>();
    ASSERT_TRUE(indicator);
    EXPECT_FALSE(indicator->isVisible());
    view->setRequestState(ZROrderPreviewView::Loading);
    EXPECT_TRUE(indicator->isVisible());
    EXPECT_EQ(indicator->state(), CZRLoadingIndicator::kLoading);
    view->setRequestState(ZROrderPreviewView::Failed);
    EXPECT_EQ(indicator->state(), CZRLoadingIndicator::kError);
    // The indicator has to fill the view, since it stands in for the whole content and not for a
    // single row.
    EXPECT_EQ(indicator->geometry(), view->rect());
    QSignalSpy retry(view.get(), &ZROrderPreviewView::retryRequested);
    // Emits the indicator's own signal, so the test covers the link to the view and not how the
    // indicator is operated.
    Q_EMIT indicator->retryRequested();
    EXPECT_EQ(retry.count(), 1);
    view->setRequestState(ZROrderPreviewView::Content);
    EXPECT_FALSE(indicator->isVisible());
}

TEST_F(OrderPreviewViewTest, CardForwardsToItsViewAndAddsTheTitle)
{
    ZROrderPreviewCard card;
    card.setValues(QStringLiteral("Limit"), QStringLiteral("10.5"), QStringLiteral("200"), QStringLiteral("GTC"),
                   QStringLiteral("2,100.00"));
    // The row leaves out the strike-out flag and the tag. They are then value-initialised, which
    // the check on strikeOut relies on.
    card.setFeeRows({{QStringLiteral("Commission"), QStringLiteral("--")}}, QStringLiteral("--"));
    ZROrderPreviewView *v = card.view();
    EXPECT_EQ(v->priceValue(), QStringLiteral("10.5"));
    EXPECT_EQ(v->totalValue(), QStringLiteral("2,100.00"));
    ASSERT_EQ(v->feeRowCount(), 1);
    EXPECT_FALSE(v->feeRows().first().strikeOut);
    EXPECT_EQ(v->estimatedValue(), QStringLiteral("--"));
    // The card is 36 px taller than its view and equally wide. The view's height is read here
    // instead of written out, because it changes with the fee rows.
    EXPECT_EQ(card.sizeHint(), QSize(520, v->sizeHint().height() + 36));
    QSignalSpy closed(&card, &ZROrderPreviewCard::closeRequested);
    auto *bar = card.findChild<ZRPopupTitleBar *>(QStringLiteral("zrOrderPreviewTitleBar"));
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->title(), IZRLang::tr(60206));
    // The card has to pass the title bar's request on as its own signal; its owner does not need
    // to know the bar.
    Q_EMIT bar->closeRequested();
    EXPECT_EQ(closed.count(), 1);
}

// One line of the fee table: the market and raw values that go in, and the rows expected back in
// their order.
struct FeeRowCase
{
    const char *market;
    CZROrderPreviewFees::Values values;
    QList<QPair<unsigned int, QString>> rows; // label id, value
};

TEST_F(OrderPreviewViewTest, FeeRowsTable)
{
    CZROrderPreviewFees::Values hk;
    hk.commissionCharge = "18.00";
    hk.platformFee = "15";
    hk.clearingFee = "2.00";
    // Zero and empty are different. A fee of 0.00 gets no row, while an empty one such as tradeFee
    // keeps its row and shows --. That is why seven values give six rows.
    hk.stampFee = "0.00";
    hk.tradeFee = "";
    hk.sfcLevy = "0.27";
    hk.frcLevy = "0.01";
    CZROrderPreviewFees::Values us;
    us.commissionCharge = "0.99";
    us.platformFee = "1";
    us.TAF = "0.01";
    us.others = "0";
    // The us market shows these extra fees when they are listed here. Others is listed too, but
    // its value 0 removes the row again; the last case lists nothing and keeps just the two basic
    // rows.
    us.usFeeRows = {CZROrderPreviewFees::Taf, CZROrderPreviewFees::Others};
    const FeeRowCase cases[] = {
        {"hk", hk,
         {{60199, "18.00 HKD"}, {60214, "15 HKD"}, {60264, "2.00 HKD"}, {60202, "--"}, {60203, "0.27 HKD"},
          {60204, "0.01 HKD"}}},
        {"us", us, {{60199, "0.99 USD"}, {60214, "1 USD"}, {60279, "0.01 USD"}}},
        {"us", {}, {{60199, "--"}, {60214, "--"}}},
    };
    for (const FeeRowCase &c : cases) {
        const QString currency = QLatin1String(c.market) == QLatin1String("hk") ? QStringLiteral("HKD")
                                                                                 : QStringLiteral("USD");
        const QList<FeeRow> rows = zrPreviewFeeRows(QLatin1String(c.market), c.values, currency);
        // Stops the test on a wrong count, because the loop below uses the same index for both
        // lists.
        ASSERT_EQ(rows.size(), c.rows.size()) << c.market;
        for (int i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].label, IZRLang::tr(c.rows[i].first)) << c.market << " row " << i;
            EXPECT_EQ(rows[i].value, c.rows[i].second) << c.market << " row " << i;
            EXPECT_FALSE(rows[i].strikeOut);
            EXPECT_TRUE(rows[i].tag.isEmpty());
        }
    }
    // The table holds its own copy of hk, so the flags can be changed here without affecting the
    // cases above.
    hk.couponApplies = true;
    EXPECT_EQ(zrPreviewFeeRows(QStringLiteral("hk"), hk, QStringLiteral("HKD")).first().tag, IZRLang::tr(60265));
    // Set on top of couponApplies, this strikes the commission out and replaces the tag 60265 with
    // 60694. The commission is the first row, which is why first() is enough to reach it.
    hk.couponIsType2 = true;
    const FeeRow commission = zrPreviewFeeRows(QStringLiteral("hk"), hk, QStringLiteral("HKD")).first();
    EXPECT_TRUE(commission.strikeOut);
    EXPECT_EQ(commission.tag, IZRLang::tr(60694));
}

} // namespace
