// The STL kit's worker pool: twelfths of a range, futures that carry
// results and exceptions, and a stop that runs every queued task.
#include "geometry/ThreadPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

TEST(StlKitPool, RangesAreCutIntoTwelfths)
{
    struct Case
    {
        int items;
        size_t tasks;
        int lastLength;
    };
    const Case cases[] = {{12, 12, 1}, {24, 12, 2}, {25, 13, 1}, {5, 5, 1}, {1, 1, 1}, {0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        const auto ranges = ThreadPool::twelfths(c.items);
        ASSERT_EQ(ranges.size(), c.tasks);
        int covered = 0;
        for (const auto& [begin, end] : ranges) {
            EXPECT_EQ(begin, covered);
            covered = end;
        }
        EXPECT_EQ(covered, c.items);
        if (!ranges.empty()) {
            EXPECT_EQ(ranges.back().second - ranges.back().first, c.lastLength);
        }
    }
}

TEST(StlKitPool, QueuedTasksRunBeforeThePoolIsGone)
{
    std::atomic<int> ran{0};
    {
        ThreadPool pool(2);
        for (int k = 0; k < 50; ++k)
            pool.enqueue([&ran] { ++ran; });
    }
    EXPECT_EQ(ran.load(), 50);
}

TEST(StlKitPool, AThrowingTaskRethrowsFromItsFutureAndTheNextRuns)
{
    ThreadPool pool(1);
    auto failing = pool.enqueue([]() -> int { throw std::runtime_error("task failed"); });
    auto next = pool.enqueue([](int a, int b) { return a + b; }, 2, 3);
    EXPECT_THROW(failing.get(), std::runtime_error);
    EXPECT_EQ(next.get(), 5);
}

TEST(StlKitPool, NoTaskIsQueuedOnceTheStopBegan)
{
    // A running task queues another once the pool's destruction began.
    std::string refusal;
    auto* pool = new ThreadPool(1);
    pool->enqueue([&] {
        while (!pool->stopping())
            std::this_thread::yield();
        try {
            pool->enqueue([] {});
        } catch (const std::runtime_error& e) {
            refusal = e.what();
        }
    });
    delete pool; // joins the worker, so the task has ended
    EXPECT_EQ(refusal, "enqueue on stopped ThreadPool");
}

} // namespace
