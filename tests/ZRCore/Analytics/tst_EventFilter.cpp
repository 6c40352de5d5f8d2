// The automatic filter with real widgets: screens timed from show to hide,
// clicks named by "trackName" or, for buttons, by object name.
#include "ZRTrackerTestSupport.h"

#include "ZRCore/Analytics/ZRTrackerEventFilter.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// A missing or non-object member gives an empty object, so later lookups fail their comparison
// instead of crashing.
QJsonObject propertiesOf(const QJsonObject &event)
{
    return event.value(QStringLiteral("properties")).toObject();
}

} // namespace

TEST_F(TrackerTest, TheFilterTurnsShowHideAndClicksIntoEvents)
{
    // Shown before tracking started: its hide yields nothing.
    QWidget early;
    early.setProperty("trackPageName", "early");
    early.show();

    // Tracking has to start after early is shown and before page is shown; that order separates
    // the two cases.
    start();
    EXPECT_TRUE(ZRTrackerEventFilter::instance().isInstalled());

    QWidget page;
    page.setProperty("trackPageName", "home");
    auto *layout = new QVBoxLayout(&page);
    auto *buy = new QPushButton(QStringLiteral("Buy"), &page);
    buy->setObjectName(QStringLiteral("buyButton"));
    auto *logo = new QLabel(QStringLiteral("logo"), &page);
    logo->setProperty("trackName", "logo");
    auto *plain = new QLabel(QStringLiteral("plain"), &page);
    // Only an object name on something that is not a button: its click must give no event, so
    // three clicks on the page yield two.
    plain->setObjectName(QStringLiteral("plainLabel"));
    layout->addWidget(buy);
    layout->addWidget(logo);
    layout->addWidget(plain);

    // Started before show and read after hide, so it encloses the span the filter can measure and
    // gives an upper limit without a fixed sleep.
    QElapsedTimer visible;
    visible.start();
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    QTest::mouseClick(buy, Qt::LeftButton);
    QTest::mouseClick(logo, Qt::LeftButton);
    QTest::mouseClick(plain, Qt::LeftButton);
    page.hide();
    const qint64 upperBound = visible.elapsed();

    // A button with no named page around it: the click is still reported, but without
    // prop_view_name.
    QPushButton lone(QStringLiteral("Lone"));
    lone.setObjectName(QStringLiteral("loneButton"));
    lone.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&lone));
    QTest::mouseClick(&lone, Qt::LeftButton);

    // An empty page name counts as none, so this show and hide add nothing to the list.
    QWidget unnamed;
    unnamed.setProperty("trackPageName", "");
    unnamed.show();
    unnamed.hide();
    // Hidden while tracking runs and before the flush, so a stray screen event would show up in
    // the exact list below.
    early.hide();

    ZRTracker::flush();
    ASSERT_TRUE(waitForUploads(1));
    const QList<QJsonObject> events = collector->acceptedEvents();
    // The screen event comes third because it is made at the hide, after both clicks on the page.
    ASSERT_EQ(eventNames(events), (QStringList{"event_widget_click", "event_widget_click", "event_view_screen",
                                               "event_widget_click"}));
    EXPECT_EQ(propertiesOf(events[0]).value("prop_widget_name").toString(), "buyButton");
    EXPECT_EQ(propertiesOf(events[0]).value("prop_view_name").toString(), "home");
    EXPECT_EQ(propertiesOf(events[1]).value("prop_widget_name").toString(), "logo");
    EXPECT_EQ(propertiesOf(events[1]).value("prop_view_name").toString(), "home");
    EXPECT_EQ(propertiesOf(events[2]).value("prop_view_name").toString(), "home");
    // The default of -1 makes a missing or non-integer duration fail the check against 0.
    const qint64 duration = propertiesOf(events[2]).value("prop_duration").toInteger(-1);
    EXPECT_GE(duration, 0);
    EXPECT_LE(duration, upperBound);
    EXPECT_EQ(propertiesOf(events[3]).value("prop_widget_name").toString(), "loneButton");
    EXPECT_FALSE(propertiesOf(events[3]).contains("prop_view_name"));

    ZRTracker::unInit();
    EXPECT_FALSE(ZRTrackerEventFilter::instance().isInstalled());
}
