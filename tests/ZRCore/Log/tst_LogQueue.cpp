// The async log's queue between writing threads and its worker, through a
// sink the test holds shut: order, flush requests, the byte bound.
#include "ZRCore/Log/ZRLogQueue.h"

#include "common/ZRTestWait.h"

#include <QTest>

#include <spdlog/details/os.h>
#include <spdlog/sinks/base_sink.h>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Keeps every record and flush it is given; while shut, the worker waits in it.
class GateSink : public spdlog::sinks::base_sink<std::mutex>
{
public:
    // The flag is set under the gate's mutex so that the worker cannot miss the wake-up between
    // testing it and going to sleep. The gate stays open from then on.
    void open()
    {
        {
            std::lock_guard lock(m_gateMutex);
            m_open = true;
        }
        m_gate.notify_all();
    }
    // Has a mutex of its own because base_sink holds its lock while sink_it_ waits at the gate; a
    // test using that lock would block as well.
    std::vector<std::string> seen() const
    {
        std::lock_guard lock(m_seenMutex);
        return m_seen;
    }
    size_t threadOf(size_t index) const
    {
        std::lock_guard lock(m_seenMutex);
        return m_threads.at(index);
    }
    // The worker is held at the gate with a record.
    bool waiting() const { return m_waiting.load(); }

protected:
    // The waiting flag goes up before the gate and is not lowered again, so it tells a test
    // something only before open(). The text is copied because the message merely points to it.
    void sink_it_(const spdlog::details::log_msg &msg) override
    {
        m_waiting = true;
        {
            std::unique_lock lock(m_gateMutex);
            m_gate.wait(lock, [this] { return m_open; });
        }
        std::lock_guard lock(m_seenMutex);
        m_seen.emplace_back(msg.payload.data(), msg.payload.size());
        m_threads.push_back(msg.thread_id);
    }
    // Does not stop at the gate. The 0 keeps both lists the same length, so that an index means
    // the same entry in each.
    void flush_() override
    {
        std::lock_guard lock(m_seenMutex);
        m_seen.emplace_back("FLUSH");
        m_threads.push_back(0);
    }

private:
    std::mutex m_gateMutex;
    std::condition_variable m_gate;
    bool m_open = false;
    std::atomic<bool> m_waiting{false};
    mutable std::mutex m_seenMutex;
    std::vector<std::string> m_seen;
    std::vector<size_t> m_threads;
};

// The padding makes a record 209 bytes or a little more, so a few of them reach a small byte
// bound.
std::string record(int i)
{
    return "record " + std::to_string(i) + " " + std::string(200, 'x');
}

} // namespace

TEST(LogQueue, HandsRecordsAndFlushesOnInOrderAndWritesAllOutWhenItGoes)
{
    auto sink = std::make_shared<GateSink>();
    {
        ZRLogQueue queue(1 << 20, true, {sink});
        queue.push(spdlog::level::info, "first");
        queue.push(spdlog::level::warn, "second");
        queue.pushFlush();
        queue.push(spdlog::level::err, "third");
        // Has to come before the queue goes out of scope: its end waits for everything to be
        // written, which a shut sink would hold up for good.
        sink->open();
    }
    EXPECT_EQ(sink->seen(), (std::vector<std::string>{"first", "second", "FLUSH", "third"}));
    // The record keeps the thread that wrote it, not the worker's.
    EXPECT_EQ(sink->threadOf(0), spdlog::details::os::thread_id());
}

TEST(LogQueue, AWriterWaitsForRoomAtTheBoundAndNothingIsLost)
{
    auto sink = std::make_shared<GateSink>();
    std::vector<std::string> expected;
    {
        // Room for a few records only.
        ZRLogQueue queue(4 * (record(0).size() + 128), true, {sink});
        queue.push(spdlog::level::info, record(0));
        // From here the worker is stuck with record 0, so nothing leaves the queue while the
        // writer fills it.
        ASSERT_TRUE(waitUntil([&] { return sink->waiting(); }));
        std::atomic<int> pushed{0};
        std::thread writer([&] {
            for (int i = 1; i <= 20; ++i) {
                queue.push(spdlog::level::info, record(i));
                ++pushed;
            }
        });
        ASSERT_TRUE(waitUntil([&] { return pushed.load() >= 2; }));
        // Gives a writer that does not wait the time to push all 20, so that the check below would
        // catch it.
        QTest::qWait(100);
        EXPECT_LT(pushed.load(), 20) << "the writer did not wait at the bound";
        sink->open();
        // The writer uses the queue, so it must be done before the queue is destroyed.
        writer.join();
        for (int i = 0; i <= 20; ++i)
            expected.push_back(record(i));
    }
    EXPECT_EQ(sink->seen(), expected);
}

TEST(LogQueue, AtTheBoundTheOldestRecordsGiveWayButNoFlushRequest)
{
    auto sink = std::make_shared<GateSink>();
    {
        // With false a full queue drops records instead of making the writer wait. The bound is 4
        // * (209 + 128) = 1348 bytes, too few for the text of even seven records.
        ZRLogQueue queue(4 * (record(0).size() + 128), false, {sink});
        queue.push(spdlog::level::info, record(0));
        ASSERT_TRUE(waitUntil([&] { return sink->waiting(); }));
        // Queued ahead of the 20 records, the request is the oldest entry waiting and would be the
        // first to go if it counted as a record.
        queue.pushFlush();
        // The gate is still shut and this same thread opens it, so a push that waited for room
        // here would hang the test.
        for (int i = 1; i <= 20; ++i)
            queue.push(spdlog::level::info, record(i));
        sink->open();
    }
    const std::vector<std::string> seen = sink->seen();
    // An ASSERT, because the checks below index into the list.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.front(), record(0)) << "the record being written out stays";
    EXPECT_EQ(seen[1], "FLUSH");
    // Nothing dropped would make 22 entries: 21 records and the flush.
    EXPECT_LT(seen.size(), 10u) << "older records gave way";
    EXPECT_EQ(seen.back(), record(20));
}
