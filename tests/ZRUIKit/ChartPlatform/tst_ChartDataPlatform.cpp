// The K-line data controller against the real quote data service and the
// local test platform.
#include "../../ZRBizData/Quote/Service/QuoteServiceFixture.h"

#include "ZRUIKit/Chart/ZRChartDataController.h"

#include <QSignalSpy>

TEST_F(QuoteServiceTest, ChartDataControllerLoadsTheDailySeriesAndPagesOlderBars)
{
    logIn();
    const QString code = QStringLiteral("hk00700");
    ZRChartDataController controller;
    QSignalSpy initial(&controller, &ZRChartDataController::initialBars);
    QSignalSpy updated(&controller, &ZRChartDataController::updatedBars);
    controller.subscribe(code, ZRKlineType::Day, ZRAdjustType::Forward);
    ASSERT_TRUE(waitFor([&] { return !initial.isEmpty(); }, kWaitMs));
    const QList<ZRQuoteBar> first = initial.constLast().at(0).value<QList<ZRQuoteBar>>();
    ASSERT_FALSE(first.isEmpty());
    EXPECT_GE(initial.constLast().at(1).toInt(), 1);

    // A second chart of the held series fills at once.
    ZRChartDataController second;
    QSignalSpy secondInitial(&second, &ZRChartDataController::initialBars);
    second.subscribe(code, ZRKlineType::Day, ZRAdjustType::Forward);
    EXPECT_EQ(secondInitial.size(), 1);

    const int olderCalls = int(callsTo("/market/v1/kline", code).size());
    controller.requestOlder();
    ASSERT_TRUE(waitFor([&] { return !updated.isEmpty() && updated.constLast().at(1).toInt() > 0; }, kWaitMs));
    const int shift = updated.constLast().at(1).toInt();
    EXPECT_GT(shift, 250);
    EXPECT_LE(shift, ZRChartDataController::kOlderPageBars);
    EXPECT_EQ(controller.bars().size(), first.size() + shift);
    EXPECT_EQ(controller.bars().at(shift).time, first.constFirst().time);
    EXPECT_LT(controller.bars().constFirst().time, first.constFirst().time);
    EXPECT_EQ(int(callsTo("/market/v1/kline", code).size()), olderCalls + 1);
}
