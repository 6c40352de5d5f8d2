/*
 * Checks the loading indicator's animation clock, its two spinner sizes, the retry button and the
 * ring's tint. Inner parts are found by object name, so zrLoadingTimer, zrLoadingSpinner and
 * zrLoadingRetry must keep their names. The animation test runs in real time and compares angles
 * with measured milliseconds, which lets it pass on a slow machine; the other test sets states
 * directly and reads the result at once.
 */
#include "ZRFeedbackFixture.h"

#include "ZRStdUI/Feedback/CZRLoadingIndicator.h"
#include "ZRStdUI/StdUI/ZRButton.h"
#include "ZRStdUI/StdUI/ZRSvgWidget.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <cmath>

using namespace zrtest;

using LoadingIndicator = FeedbackFixture;

TEST_F(LoadingIndicator, AnimatesOnlyWhileVisibleAndLoading)
{
    CZRLoadingIndicator indicator;
    auto *timer = indicator.findChild<QTimer *>(QStringLiteral("zrLoadingTimer"));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 40);
    EXPECT_FALSE(timer->isActive()); // created hidden

    indicator.show();
    EXPECT_TRUE(timer->isActive());
    indicator.hide();
    EXPECT_FALSE(timer->isActive());
    indicator.show();

    // A repeated kLoading keeps the clock: from one tick to the next the angle
    // moves by the time between them (a turn a second), however long that is.
    // Restarting the clock would put it back by about the angle it had.
    QElapsedTimer wall;
    wall.start();
    double before = -1;
    double after = -1;
    qint64 beforeMs = 0;
    qint64 afterMs = 0;
    QObject::connect(timer, &QTimer::timeout, &indicator, [&] {
        const double angle = indicator.spinnerAngle();
        // Samples in the middle of a turn: a restarted clock would then put the angle near 0, at
        // least 140 degrees off, far beyond the limit of 60. A 40 ms tick moves 14.4 degrees, so
        // several ticks normally fall in this range, and a missed turn is made up by the next.
        if (before < 0 && angle >= 150 && angle <= 220) {
            before = angle;
            beforeMs = wall.elapsed();
            indicator.setState(CZRLoadingIndicator::kLoading, QStringLiteral("Loading"), QString());
            indicator.setState(CZRLoadingIndicator::kLoading, QStringLiteral("Loading"), QString());
        } else if (before >= 0 && after < 0) {
            after = angle;
            afterMs = wall.elapsed();
        }
    });
    ASSERT_TRUE(waitFor([&] { return after >= 0; }));
    // A turn a second is 0.36 degrees per ms. From 200 degrees, 500 ms later gives 200 + 180 =
    // 380, which wraps to 20.
    const double expected = std::fmod(before + double(afterMs - beforeMs) * 0.36, 360.0);
    const double off = std::abs(after - expected);
    // Takes the shorter way round the circle: 355 against 5 differs by 350, but is only 10 apart.
    EXPECT_LT(std::min(off, 360.0 - off), 60.0) << before << " -> " << after << " in " << afterMs - beforeMs << " ms";

    indicator.setState(CZRLoadingIndicator::kError, QStringLiteral("Failed"), QString());
    EXPECT_FALSE(timer->isActive());
}

TEST_F(LoadingIndicator, SizesAndRetry)
{
    CZRLoadingIndicator indicator;
    indicator.setPresentation(CZRLoadingIndicator::kVertical, 20);
    auto *spinner = indicator.findChild<QWidget *>(QStringLiteral("zrLoadingSpinner"));
    ASSERT_NE(spinner, nullptr);
    // There are two sets of artwork: a request for 20 gets the 28 px one, and a request for 16
    // gets the 16 px one.
    EXPECT_EQ(spinner->size(), QSize(28, 28));
    const auto pieces = spinner->findChildren<ZRSvgWidget *>();
    ASSERT_EQ(pieces.size(), 3);
    EXPECT_EQ(pieces[0]->svgName(), QStringLiteral("icon_loading_left_28.svg"));
    EXPECT_EQ(pieces[2]->svgName(), QStringLiteral("icon_loading_cap_28.svg"));
    indicator.setPresentation(CZRLoadingIndicator::EnZRLayout(1), 16);
    EXPECT_EQ(spinner->size(), QSize(16, 16));
    // The list was taken before the size changed, so the same three widgets must have received new
    // file names rather than been replaced.
    EXPECT_EQ(pieces[1]->svgName(), QStringLiteral("icon_loading_right_16.svg"));

    indicator.resize(300, 200);
    // isVisible is true only when the parents are shown as well, so without this the visibility
    // checks below would mean nothing.
    indicator.show();
    auto *retry = indicator.findChild<ZRButton *>(QStringLiteral("zrLoadingRetry"));
    ASSERT_NE(retry, nullptr);
    indicator.setState(CZRLoadingIndicator::kError, QStringLiteral("Failed"), QString());
    EXPECT_FALSE(retry->isVisible());
    EXPECT_FALSE(spinner->isVisible());
    indicator.setState(CZRLoadingIndicator::kError, QStringLiteral("Failed"), QStringLiteral("Retry"));
    EXPECT_TRUE(retry->isVisible());
    QSignalSpy retried(&indicator, &CZRLoadingIndicator::retryRequested);
    QTest::mouseClick(retry, Qt::LeftButton);
    EXPECT_EQ(retried.count(), 1);
    // Without a name, findChild returns the first child widget, whose hint the indicator enlarges
    // by 40 in width and 34 in height.
    EXPECT_EQ(indicator.sizeHint(), indicator.findChild<QWidget *>()->sizeHint() + QSize(40, 34));

    // The ring paints in the loading colour.
    indicator.setPresentation(CZRLoadingIndicator::kVertical, 28);
    indicator.setState(CZRLoadingIndicator::kLoading, QStringLiteral("Loading"), QString());
    const QImage image = grab(indicator);
    bool tinted = false;
    // Looks for a clearly blue pixel. The loading colour passes with blue 255 over a red of 0, a
    // grey never can, and the text colour #204060 fails because 96 is not above 2 * 32 + 40 = 104.
    for (int y = 0; y < image.height() && !tinted; ++y)
        for (int x = 0; x < image.width() && !tinted; ++x)
            tinted = qAlpha(image.pixel(x, y)) > 100 && qBlue(image.pixel(x, y)) > 2 * qRed(image.pixel(x, y)) + 40;
    EXPECT_TRUE(tinted);
}
