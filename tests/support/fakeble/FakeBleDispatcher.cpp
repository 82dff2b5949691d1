/*
 * Runs posted work one item at a time on a single thread, with a mutex and two condition variables
 * between posters, worker and waiters.
 */
#include "tests/support/fakeble/FakeBleDispatcher.h"

// The thread starts at once and uses the other members, so worker must stay declared last.
FakeBleDispatcher::FakeBleDispatcher() : worker([this] { run(); })
{
}

FakeBleDispatcher::~FakeBleDispatcher()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    worker.join();
}

void FakeBleDispatcher::post(std::function<void()> work)
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        queue.push_back(std::move(work));
    }
    wake.notify_all();
}

void FakeBleDispatcher::waitIdle()
{
    std::unique_lock<std::mutex> lock(mutex);
    // The running item has already left the queue, so busy must be checked too.
    idle.wait(lock, [this] { return queue.empty() && !busy; });
}

void FakeBleDispatcher::run()
{
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stopping || !queue.empty(); });
        // Stops only once the queue is empty, so work posted before destruction still runs.
        if (queue.empty() && stopping)
            return;
        std::function<void()> work = std::move(queue.front());
        queue.pop_front();
        busy = true;
        // Unlocked so that the work itself can call post().
        lock.unlock();
        work();
        lock.lock();
        busy = false;
        if (queue.empty())
            idle.notify_all();
    }
}
