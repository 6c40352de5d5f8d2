#include "ZRFeedbackFixture.h"

#include "ZRStdUI/Feedback/CZRLoadingIndicator.h"
#include "ZRStdUI/StdUI/ZRButton.h"
#include "ZRStdUI/StdUI/ZRSvgWidget.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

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

    // A repeated kLoading keeps the clock: the angle goes on from where it was.
    ASSERT_TRUE(waitFor([&] { return indicator.spinnerAngle() >= 150 && indicator.spinnerAngle() <= 220; }));
    const double before = indicator.spinnerAngle();
    QElapsedTimer since;
    since.start();
    indicator.setState(CZRLoadingIndicator::kLoading, QStringLiteral("Loading"), QString());
    indicator.setState(CZRLoadingIndicator::kLoading, QStringLiteral("Loading"), QString());
    QSignalSpy tick(timer, &QTimer::timeout);
    ASSERT_TRUE(tick.wait(10000));
    if (since.elapsed() < 300) // no wrap past a full turn possible
        EXPECT_GT(indicator.spinnerAngle(), before);

    indicator.setState(CZRLoadingIndicator::kError, QStringLiteral("Failed"), QString());
    EXPECT_FALSE(timer->isActive());
}

TEST_F(LoadingIndicator, SizesAndRetry)
{
    CZRLoadingIndicator indicator;
    indicator.setPresentation(CZRLoadingIndicator::kVertical, 20);
    auto *spinner = indicator.findChild<QWidget *>(QStringLiteral("zrLoadingSpinner"));
    ASSERT_NE(spinner, nullptr);
    EXPECT_EQ(spinner->size(), QSize(28, 28));
    const auto pieces = spinner->findChildren<ZRSvgWidget *>();
    ASSERT_EQ(pieces.size(), 3);
    EXPECT_EQ(pieces[0]->svgName(), QStringLiteral("icon_loading_left_28.svg"));
    EXPECT_EQ(pieces[2]->svgName(), QStringLiteral("icon_loading_cap_28.svg"));
    indicator.setPresentation(CZRLoadingIndicator::EnZRLayout(1), 16);
    EXPECT_EQ(spinner->size(), QSize(16, 16));
    EXPECT_EQ(pieces[1]->svgName(), QStringLiteral("icon_loading_right_16.svg"));

    indicator.resize(300, 200);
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
    EXPECT_EQ(indicator.sizeHint(), indicator.findChild<QWidget *>()->sizeHint() + QSize(40, 34));

    // The ring paints in the loading colour.
    indicator.setPresentation(CZRLoadingIndicator::kVertical, 28);
    indicator.setState(CZRLoadingIndicator::kLoading, QStringLiteral("Loading"), QString());
    const QImage image = grab(indicator);
    bool tinted = false;
    for (int y = 0; y < image.height() && !tinted; ++y)
        for (int x = 0; x < image.width() && !tinted; ++x)
            tinted = qAlpha(image.pixel(x, y)) > 100 && qBlue(image.pixel(x, y)) > 2 * qRed(image.pixel(x, y)) + 40;
    EXPECT_TRUE(tinted);
}
