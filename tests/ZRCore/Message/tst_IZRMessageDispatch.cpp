/*
 * Exercises the static message bus: binding handlers to an id and receiver, delivering at once or
 * through the event loop, and running delays and repeating timers. The fixture calls init() before
 * each test and unInit() after it, so every test starts with a new bus. Queued work runs only
 * while waitFor() or processEvents() turns the event loop, which lets a test check the state
 * before delivery as well as after it. Handlers write to the test's locals by reference, so those
 * locals must live as long as the handlers can fire.
 */
#include "ZRCore/Message/IZRMessageDispatch.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr ZRMsgId kId = 1000;
constexpr int kWaitMs = 10000;

using Body = std::shared_ptr<ZRMessageBody>;

Body bodyWith(uint64_t p1)
{
    auto body = std::make_shared<ZRMessageBody>();
    body->set_p1(p1);
    return body;
}

// Runs the main thread's event loop until done() is true, or gives up with false after kWaitMs.
// Queued messages, delays and timers depend on this, because no test calls exec().
bool waitFor(const std::function<bool()> &done)
{
    return QTest::qWaitFor(done, kWaitMs);
}

// Each test gets a fresh bus on the main thread.
class IZRMessageDispatchTest : public ::testing::Test
{
protected:
    // A failed ASSERT here makes gtest skip the test body, so no test runs on a bus that did not
    // start.
    void SetUp() override { ASSERT_TRUE(IZRMessageDispatch::init()); }
    void TearDown() override { IZRMessageDispatch::unInit(); }
};

// A receiver that records the messages it was given.
struct Recorder
{
    QObject receiver;
    std::vector<uint64_t> p1s;
    std::vector<ZRMessageBody *> bodies;
    std::vector<QThread *> threads;

    IZRMessageDispatch::MsgHandler handler()
    {
        return [this](ZRMsgId, Body body) {
            p1s.push_back(body->p1());
            // Raw pointer for identity only; it does not keep the body alive after the handler
            // returns.
            bodies.push_back(body.get());
            threads.push_back(QThread::currentThread());
        };
    }
};

} // namespace

// A second bind() for the same id and receiver returns false and keeps the first handler, hence
// the single 1 in calls. To change a handler, call unBind() first; then handler 3 takes over and
// calls becomes {1, 3}.
TEST_F(IZRMessageDispatchTest, OneBindingPerReceiverAndId)
{
    QObject receiver;
    std::vector<int> calls;
    EXPECT_TRUE(IZRMessageDispatch::bind(kId, [&](ZRMsgId, Body) { calls.push_back(1); }, &receiver));
    EXPECT_FALSE(IZRMessageDispatch::bind(kId, [&](ZRMsgId, Body) { calls.push_back(2); }, &receiver));
    IZRMessageDispatch::sendSync(kId, bodyWith(0));
    EXPECT_EQ(calls, std::vector<int>{1});

    IZRMessageDispatch::unBind(kId, &receiver);
    EXPECT_TRUE(IZRMessageDispatch::bind(kId, [&](ZRMsgId, Body) { calls.push_back(3); }, &receiver));
    IZRMessageDispatch::sendSync(kId, bodyWith(0));
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));

    EXPECT_FALSE(IZRMessageDispatch::bind(kId, [](ZRMsgId, Body) {}, nullptr));
    // kId + 1 has no binding yet, so this refusal comes from the empty handler and not from a
    // duplicate.
    EXPECT_FALSE(IZRMessageDispatch::bind(kId + 1, IZRMessageDispatch::MsgHandler(), &receiver));
}

// The receiver named second is bound first, so the expected order follows the bind() calls. Equal
// pointers show that both handlers get the sender's own body rather than a copy, so a change made
// by one handler would be seen by the next.
TEST_F(IZRMessageDispatchTest, HandlersRunInBindingOrderWithTheSameBody)
{
    QObject first;
    QObject second;
    std::vector<std::pair<QObject *, ZRMessageBody *>> calls;
    IZRMessageDispatch::bind(kId, [&](ZRMsgId, Body body) { calls.emplace_back(&second, body.get()); }, &second);
    IZRMessageDispatch::bind(kId, [&](ZRMsgId, Body body) { calls.emplace_back(&first, body.get()); }, &first);
    const Body body = bodyWith(5);
    IZRMessageDispatch::sendSync(kId, body);
    EXPECT_EQ(calls, (std::vector<std::pair<QObject *, ZRMessageBody *>>{{&second, body.get()}, {&first, body.get()}}));
    IZRMessageDispatch::sendSync(kId + 1, body); // no bindings: nothing happens
    EXPECT_EQ(calls.size(), 2u);
}

// unBind() during delivery takes effect with the next message, deleting a receiver takes effect at
// once, and third, bound meanwhile, has to wait for message 2. Expected calls as (handler, p1):
// unbind gives (1,1) (2,1) (1,2) (3,2), and delete gives the same without (2,1).
TEST_F(IZRMessageDispatchTest, ChangesDuringDeliveryFollowTheCopiedList)
{
    // first's handler acts on second and binds third; second's fate decides
    // whether it is still called for the message being delivered.
    struct Case
    {
        const char *name;
        bool deleteSecond;
        bool secondCalled;
    };
    for (const Case &c : {Case{"unbind", false, true}, Case{"delete", true, false}}) {
        SCOPED_TRACE(c.name);
        QObject first;
        auto *second = new QObject;
        QObject third;
        std::vector<std::pair<int, uint64_t>> calls;
        IZRMessageDispatch::bind(kId, [&](ZRMsgId, Body body) {
            calls.emplace_back(1, body->p1());
            // Only message 1 changes the bindings; message 2 shows the result.
            if (body->p1() != 1)
                return;
            if (c.deleteSecond)
                delete std::exchange(second, nullptr);
            else
                IZRMessageDispatch::unBind(kId, second);
            IZRMessageDispatch::bind(kId, [&](ZRMsgId, Body b) { calls.emplace_back(3, b->p1()); }, &third);
        }, &first);
        IZRMessageDispatch::bind(kId, [&](ZRMsgId, Body b) { calls.emplace_back(2, b->p1()); }, second);

        IZRMessageDispatch::sendSync(kId, bodyWith(1));
        IZRMessageDispatch::sendSync(kId, bodyWith(2));
        std::vector<std::pair<int, uint64_t>> expected{{1, 1}};
        if (c.secondCalled)
            expected.emplace_back(2, 1);
        expected.insert(expected.end(), {{1, 2}, {3, 2}});
        EXPECT_EQ(calls, expected);
        delete second;
        // The handlers refer to locals of this pass, and the next pass must start with no bindings
        // for kId.
        IZRMessageDispatch::unBind(&first);
        IZRMessageDispatch::unBind(&third);
    }
}

// Posting from the main thread itself still goes through the event loop, so r stays empty until
// waitFor() runs it.
TEST_F(IZRMessageDispatchTest, PostAsyncDeliversLaterOnTheMainThread)
{
    Recorder r;
    IZRMessageDispatch::bind(kId, r.handler(), &r.receiver);
    IZRMessageDispatch::postAsync(kId, bodyWith(1));
    EXPECT_TRUE(r.p1s.empty()) << "never within postAsync";
    ASSERT_TRUE(waitFor([&] { return r.p1s.size() == 1; }));
    EXPECT_EQ(r.threads[0], qApp->thread());
}

// sendSync() calls the handler on the sending thread even though the receiver lives on the main
// thread, so a handler must cope with whichever thread sends.
TEST_F(IZRMessageDispatchTest, SendSyncRunsOnTheCallersThread)
{
    Recorder r;
    IZRMessageDispatch::bind(kId, r.handler(), &r.receiver);
    QThread *worker = nullptr;
    std::thread t([&] {
        worker = QThread::currentThread();
        IZRMessageDispatch::sendSync(kId, bodyWith(4));
    });
    // Joining first makes the thread's writes to r and worker visible here without a lock.
    t.join();
    ASSERT_EQ(r.p1s, std::vector<uint64_t>{4}) << "done before sendSync returned";
    EXPECT_EQ(r.threads[0], worker);
}

// p2 names the poster and p1 is its running number. Each poster's 0 to 399 must arrive in order,
// but nothing is expected about the order between posters.
TEST_F(IZRMessageDispatchTest, PostsFromWorkerThreadsArriveOnMainInPostingOrder)
{
    constexpr int kPosters = 6;
    constexpr uint64_t kPerPoster = 400;
    QObject receiver;
    std::vector<std::vector<uint64_t>> received(kPosters);
    size_t total = 0;
    bool offMain = false;
    IZRMessageDispatch::bind(kId, [&](ZRMsgId, Body body) {
        // Latches, so one call on a wrong thread is enough to fail the test. Delivery on main
        // alone is also what lets received and total go without a lock.
        offMain = offMain || QThread::currentThread() != qApp->thread();
        received[body->p2()].push_back(body->p1());
        ++total;
    }, &receiver);

    std::vector<std::thread> posters;
    for (int p = 0; p < kPosters; ++p) {
        posters.emplace_back([p] {
            for (uint64_t i = 0; i < kPerPoster; ++i) {
                Body body = bodyWith(i);
                body->set_p2(uint64_t(p));
                IZRMessageDispatch::postAsync(kId, body);
            }
        });
    }
    for (std::thread &t : posters)
        t.join();
    // 6 * 400 = 2400 messages, all posted before this thread first runs its event loop.
    ASSERT_TRUE(waitFor([&] { return total == kPosters * kPerPoster; }));
    EXPECT_FALSE(offMain);
    std::vector<uint64_t> expected;
    for (uint64_t i = 0; i < kPerPoster; ++i)
        expected.push_back(i);
    for (int p = 0; p < kPosters; ++p)
        EXPECT_EQ(received[size_t(p)], expected) << "poster " << p;
}

// delay() returns a task id, with 0 meaning refused. cancel() returns true only while the task is
// pending: cancelling the same id twice, cancelling a task that ran, and cancel(0) all give false.
// A negative number in calls would betray a cancelled task that still ran.
TEST_F(IZRMessageDispatchTest, DelayRunsOnceWithItsBodyAndCancelStopsIt)
{
    QObject receiver;
    std::vector<std::pair<int, ZRMessageBody *>> calls;
    // Held by the test, so both bodies stay alive and their addresses stay distinct for the
    // comparison.
    const Body body0 = bodyWith(0);
    const Body body5 = bodyWith(5);
    const uint32_t now = IZRMessageDispatch::delay(0, [&](Body b) { calls.emplace_back(0, b.get()); }, &receiver, body0);
    const uint32_t later =
        IZRMessageDispatch::delay(5, [&](Body b) { calls.emplace_back(5, b.get()); }, &receiver, body5);
    const uint32_t cancelledNow = IZRMessageDispatch::delay(0, [&](Body) { calls.emplace_back(-1, nullptr); },
                                                            &receiver, nullptr);
    const uint32_t cancelledLater = IZRMessageDispatch::delay(5, [&](Body) { calls.emplace_back(-2, nullptr); },
                                                              &receiver, nullptr);
    for (uint32_t id : {now, later, cancelledNow, cancelledLater})
        EXPECT_NE(id, 0u);
    EXPECT_TRUE(calls.empty()) << "even a zero delay runs later";

    EXPECT_TRUE(IZRMessageDispatch::cancel(cancelledNow));
    EXPECT_FALSE(IZRMessageDispatch::cancel(cancelledNow));
    EXPECT_TRUE(IZRMessageDispatch::cancel(cancelledLater));

    ASSERT_TRUE(waitFor([&] { return calls.size() == 2; }));
    EXPECT_EQ(calls, (std::vector<std::pair<int, ZRMessageBody *>>{{0, body0.get()}, {5, body5.get()}}));
    EXPECT_FALSE(IZRMessageDispatch::cancel(later)) << "a delay that ran is no longer pending";
    EXPECT_FALSE(IZRMessageDispatch::cancel(0));

    // An empty callback or a null receiver gives no task.
    EXPECT_EQ(IZRMessageDispatch::delay(0, IZRMessageDispatch::DelayCallback(), &receiver, nullptr), 0u);
    EXPECT_EQ(IZRMessageDispatch::delay(0, [](Body) {}, nullptr, nullptr), 0u);
}

// Off the dispatcher's thread, a delay above zero and setTimer() are refused with 0, while a zero
// delay is accepted and runs on the main thread.
TEST_F(IZRMessageDispatchTest, TimedTasksAreMadeOnTheDispatcherThread)
{
    QObject receiver;
    bool zeroDelayRanOnMain = false;
    // These start as the opposite of what is expected, so a value left unassigned would fail the
    // checks.
    uint32_t timed = 1;
    uint32_t timer = 1;
    uint32_t zero = 0;
    const uint32_t running = IZRMessageDispatch::setTimer(1, 1000, [](uint32_t) {}, &receiver);
    ASSERT_NE(running, 0u);
    std::thread t([&] {
        timed = IZRMessageDispatch::delay(5, [](Body) {}, &receiver, nullptr);
        // Same timer id and receiver as running, so an accepted call would have replaced it.
        timer = IZRMessageDispatch::setTimer(1, 5, [](uint32_t) {}, &receiver);
        zero = IZRMessageDispatch::delay(
            0, [&](Body) { zeroDelayRanOnMain = QThread::currentThread() == qApp->thread(); }, &receiver, nullptr);
    });
    t.join();
    EXPECT_EQ(timed, 0u);
    EXPECT_EQ(timer, 0u);
    EXPECT_NE(zero, 0u);
    EXPECT_TRUE(waitFor([&] { return zeroDelayRanOnMain; }));
    EXPECT_TRUE(IZRMessageDispatch::cancel(running)) << "a refused replacement leaves the running timer alone";
}

// Two numbers are in play: the timer id chosen by the caller, which the callback receives and
// killTimer() takes along with the receiver, and the task id that setTimer() returns for cancel().
// Setting (7, receiver) again ends the first task and gives a new task id.
TEST_F(IZRMessageDispatchTest, TimerIsIdentifiedByIdAndReceiver)
{
    QObject receiver;
    QObject other;
    std::vector<uint32_t> ticks;
    const uint32_t replaced = IZRMessageDispatch::setTimer(7, 1000, [&](uint32_t id) { ticks.push_back(id); }, &receiver);
    const uint32_t running = IZRMessageDispatch::setTimer(7, 1, [&](uint32_t id) { ticks.push_back(id); }, &receiver);
    ASSERT_NE(replaced, 0u);
    ASSERT_NE(running, 0u);
    EXPECT_NE(replaced, running);
    EXPECT_FALSE(IZRMessageDispatch::cancel(replaced)) << "setting the same pair again replaced the first timer";

    ASSERT_TRUE(waitFor([&] { return ticks.size() >= 3; })) << "a timer repeats";
    EXPECT_EQ(ticks[0], 7u);

    IZRMessageDispatch::killTimer(7, &other);
    IZRMessageDispatch::killTimer(8, &receiver);
    // Counted after both unrelated killTimer() calls, so a further tick proves that the timer
    // outlived them.
    const size_t seen = ticks.size();
    ASSERT_TRUE(waitFor([&] { return ticks.size() > seen; })) << "another pair does not stop it";

    IZRMessageDispatch::killTimer(7, &receiver);
    // killTimer() has already ended the task, so there is nothing left to cancel.
    EXPECT_FALSE(IZRMessageDispatch::cancel(running));

    const uint32_t cancelled = IZRMessageDispatch::setTimer(9, 1, [](uint32_t) {}, &receiver);
    EXPECT_TRUE(IZRMessageDispatch::cancel(cancelled)) << "cancel stops timers too";
    EXPECT_EQ(IZRMessageDispatch::setTimer(9, 1, IZRMessageDispatch::TimerCallback(), &receiver), 0u);
    EXPECT_EQ(IZRMessageDispatch::setTimer(9, 1, [](uint32_t) {}, nullptr), 0u);
}

// Deleting a receiver drops its binding, delays and timer, even with a message already queued. All
// of them are set up before the event loop runs, so none can fire ahead of the delete.
TEST_F(IZRMessageDispatchTest, DestroyedReceiverGetsNothingPending)
{
    auto *doomed = new QObject;
    int doomedCalls = 0;
    IZRMessageDispatch::bind(kId, [&](ZRMsgId, Body) { ++doomedCalls; }, doomed);
    const uint32_t now = IZRMessageDispatch::delay(0, [&](Body) { ++doomedCalls; }, doomed, nullptr);
    const uint32_t later = IZRMessageDispatch::delay(1, [&](Body) { ++doomedCalls; }, doomed, nullptr);
    const uint32_t timer = IZRMessageDispatch::setTimer(1, 1, [&](uint32_t) { ++doomedCalls; }, doomed);
    IZRMessageDispatch::postAsync(kId, bodyWith(0));

    // A witness queued behind everything the doomed receiver had pending.
    QObject witness;
    bool messageSeen = false;
    bool delaySeen = false;
    IZRMessageDispatch::bind(kId, [&](ZRMsgId, Body) { messageSeen = true; }, &witness);
    IZRMessageDispatch::postAsync(kId, bodyWith(1));
    // 20 ms is well past the 1 ms tasks, and the witness's message was posted after the first one;
    // once both flags are set, the doomed receiver's turn has passed.
    IZRMessageDispatch::delay(20, [&](Body) { delaySeen = true; }, &witness, nullptr);

    delete doomed;
    for (uint32_t id : {now, later, timer})
        EXPECT_FALSE(IZRMessageDispatch::cancel(id)) << "task " << id << " was dropped with its receiver";
    ASSERT_TRUE(waitFor([&] { return messageSeen && delaySeen; }));
    EXPECT_EQ(doomedCalls, 0);
}

// After unInit() the calls that return something report refusal with false or 0, while postAsync()
// and sendSync() return without delivering.
TEST_F(IZRMessageDispatchTest, UnInitDropsQueuedWorkAndMakesTheBusInert)
{
    QObject receiver;
    int calls = 0;
    IZRMessageDispatch::bind(kId, [&](ZRMsgId, Body) { ++calls; }, &receiver);
    IZRMessageDispatch::delay(0, [&](Body) { ++calls; }, &receiver, nullptr);
    IZRMessageDispatch::postAsync(kId, bodyWith(0));
    IZRMessageDispatch::unInit();

    EXPECT_FALSE(IZRMessageDispatch::bind(kId, [&](ZRMsgId, Body) { ++calls; }, &receiver));
    EXPECT_EQ(IZRMessageDispatch::delay(0, [&](Body) { ++calls; }, &receiver, nullptr), 0u);
    EXPECT_EQ(IZRMessageDispatch::setTimer(1, 1, [&](uint32_t) { ++calls; }, &receiver), 0u);
    EXPECT_FALSE(IZRMessageDispatch::cancel(1));
    IZRMessageDispatch::postAsync(kId, bodyWith(0));
    IZRMessageDispatch::sendSync(kId, bodyWith(0));
    // Gives work queued before unInit() a chance to run, so that a count of 0 means it was really
    // dropped.
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);

    // A new bus starts empty.
    ASSERT_TRUE(IZRMessageDispatch::init());
    // The handler bound before unInit() must not come back. The bind() below uses the same
    // receiver and id, and would be refused as a duplicate if the old binding remained.
    IZRMessageDispatch::sendSync(kId, bodyWith(0));
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(IZRMessageDispatch::bind(kId, [&](ZRMsgId, Body) { ++calls; }, &receiver));
}
