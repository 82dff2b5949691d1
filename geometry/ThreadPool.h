#pragma once
// A fixed set of worker threads over one first-in-first-out task queue.
// enqueue hands back the task's future; a task's exception waits in its
// future. The destructor runs every task queued before it and joins the
// workers. The thread that owns a pool is the only one that queues tasks,
// collects futures and destroys it.

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <queue>
#include <stdexcept>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

class ThreadPool
{
public:
    explicit ThreadPool(size_t count)
    {
        threads.reserve(count);
        for (size_t k = 0; k < count; ++k)
            threads.emplace_back([this] { work(); });
    }
    ~ThreadPool()
    {
        {
            std::lock_guard<std::mutex> lock(queueLock);
            stopped = true;
        }
        taskReady.notify_all();
        for (std::thread& thread : threads)
            thread.join();
    }
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    template <typename F, typename... Args>
    auto enqueue(F&& f, Args&&... args) -> std::future<std::invoke_result_t<F, Args...>>
    {
        using Result = std::invoke_result_t<F, Args...>;
        auto task = std::make_shared<std::packaged_task<Result()>>(
            std::bind(std::forward<F>(f), std::forward<Args>(args)...));
        std::future<Result> result = task->get_future();
        {
            std::lock_guard<std::mutex> lock(queueLock);
            if (stopped)
                throw std::runtime_error("enqueue on stopped ThreadPool");
            taskQueue.emplace([task] { (*task)(); });
        }
        taskReady.notify_one();
        return result;
    }

    // Whether destruction has begun (no task is taken in any more).
    bool stopping()
    {
        std::lock_guard<std::mutex> lock(queueLock);
        return stopped;
    }

    // The ranges [begin, end) the parallel stages cut n items into: twelfths
    // (each at least one item), the last one shorter when 12 does not
    // divide n; none for n 0.
    static std::vector<std::pair<int, int>> twelfths(int n)
    {
        std::vector<std::pair<int, int>> ranges;
        const int chunk = std::max(1, n / 12);
        for (int s = 0; s < n; s += chunk)
            ranges.emplace_back(s, std::min(s + chunk, n));
        return ranges;
    }

private:
    void work()
    {
        for (;;) {
            std::function<void()> task;
            {
                std::unique_lock<std::mutex> lock(queueLock);
                taskReady.wait(lock, [this] { return stopped || !taskQueue.empty(); });
                if (stopped && taskQueue.empty())
                    return;
                task = std::move(taskQueue.front());
                taskQueue.pop();
            }
            task();
        }
    }

    std::vector<std::thread> threads;
    std::queue<std::function<void()>> taskQueue;
    std::mutex queueLock;
    std::condition_variable taskReady;
    bool stopped = false;
};
