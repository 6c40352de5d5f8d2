// The host's foreground message over the real message bus.
#include "../../ZRBizData/Trade/Support/ZRMessageRecorder.h"

#include "Keystone/ZRAppForegroundNotifier.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Starts the message dispatch before each test and shuts it down after. Recorders and notifiers
// are locals of the test body, so they are destroyed before TearDown() runs.
class AppForegroundNotifierTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(IZRMessageDispatch::init()); }
    void TearDown() override { IZRMessageDispatch::unInit(); }
};

TEST_F(AppForegroundNotifierTest, PostsOnceEachTimeTheApplicationBecomesActiveAgain)
{
    struct Case
    {
        const char *name;
        std::vector<Qt::ApplicationState> states;
        size_t posted;
    };
    // The count expected is of changes into active from another state. In "two returns" the first
    // Active posts one message, Suspended posts none and the second Active posts another, giving
    // 2.
    const Case cases[] = {
        {"back from inactive", {Qt::ApplicationInactive, Qt::ApplicationActive}, 1},
        {"back from hidden", {Qt::ApplicationHidden, Qt::ApplicationActive}, 1},
        {"active twice counts once", {Qt::ApplicationInactive, Qt::ApplicationActive, Qt::ApplicationActive}, 1},
        {"two returns", {Qt::ApplicationInactive, Qt::ApplicationActive, Qt::ApplicationSuspended,
                         Qt::ApplicationActive}, 2},
        {"leaving is no message", {Qt::ApplicationInactive, Qt::ApplicationHidden}, 0},
    };
    for (const Case &c : cases) {
        // A new recorder and notifier for each case keep counts and remembered state from carrying
        // over. The recorder comes first, so it exists before any state change is reported.
        ZRMessageRecorder messages({kZRMsg_AppForeground});
        ZRAppForegroundNotifier notifier;
        // Whatever state the test application is in, start from the background.
        notifier.onApplicationStateChanged(Qt::ApplicationInactive);
        for (const Qt::ApplicationState state : c.states)
            notifier.onApplicationStateChanged(state);
        // The messages are counted only after the flush succeeds, so a count of 0 is not merely a
        // message still waiting.
        ASSERT_TRUE(messages.flush()) << c.name;
        EXPECT_EQ(messages.of(kZRMsg_AppForeground).size(), c.posted) << c.name;
    }
}

} // namespace
