#pragma once

// A benchmark and its anchor (the bare Qt or library way of doing the same
// work) timed in turns within each iteration, so both see the same machine
// load and the ratio stays meaningful on a busy machine where absolute
// figures do not.
//
//   zrbench::PairedRun pair(state, kBatch);
//   for (auto _ : state)
//       pair.run([&] { ...subject batch... }, [&] { ...anchor batch... });
//
// Register with ->UseManualTime(): the iteration time is the subject's, so
// items_per_second is the subject's throughput. Counters:
//   anchor_per_s  items per second of the anchor
//   cost_ratio    subject time / anchor time for the same work
//                 (1.0: as fast as the anchor; 2.0: twice as slow)
// Compare runs with --benchmark_repetitions and the median of cost_ratio.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

namespace zrbench {

class PairedRun
{
public:
    PairedRun(benchmark::State &state, int64_t itemsPerRun)
        : m_state(state)
        , m_items(itemsPerRun)
    {
    }

    ~PairedRun()
    {
        const double runs = double(m_state.iterations());
        m_state.SetItemsProcessed(m_state.iterations() * m_items);
        if (runs <= 0 || m_subjectSeconds <= 0 || m_anchorSeconds <= 0)
            return;
        m_state.counters["anchor_per_s"] = double(m_items) * runs / m_anchorSeconds;
        m_state.counters["cost_ratio"] = m_subjectSeconds / m_anchorSeconds;
    }

    PairedRun(const PairedRun &) = delete;
    PairedRun &operator=(const PairedRun &) = delete;

    // One batch of each; the order flips every run so neither side always
    // starts on caches the other one warmed.
    template<typename Subject, typename Anchor>
    void run(Subject &&subject, Anchor &&anchor)
    {
        runTimedBy([&] { return timed(subject); }, [&] { return timed(anchor); });
    }

    // As run(), for work that times itself (a span another process reports):
    // each side returns its seconds.
    template<typename Subject, typename Anchor>
    void runTimedBy(Subject &&subject, Anchor &&anchor)
    {
        double subjectSeconds = 0;
        if (m_anchorFirst) {
            m_anchorSeconds += anchor();
            subjectSeconds = subject();
        } else {
            subjectSeconds = subject();
            m_anchorSeconds += anchor();
        }
        m_anchorFirst = !m_anchorFirst;
        m_subjectSeconds += subjectSeconds;
        m_state.SetIterationTime(subjectSeconds);
    }

private:
    template<typename Work>
    static double timed(Work &work)
    {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    benchmark::State &m_state;
    const int64_t m_items;
    double m_subjectSeconds = 0;
    double m_anchorSeconds = 0;
    bool m_anchorFirst = false;
};

// Steps that go back and forth between two states (a drag one way, then the
// other): in each run both sides take the same turn, 0 or 1.
template<typename Subject, typename Anchor>
void runAlternating(benchmark::State &state, Subject &&subject, Anchor &&anchor)
{
    PairedRun pair(state, 1);
    int turn = 0;
    for (auto _ : state) {
        const int which = turn++ % 2;
        pair.run([&] { subject(which); }, [&] { anchor(which); });
    }
}

} // namespace zrbench
