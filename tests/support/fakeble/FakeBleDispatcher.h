#pragma once
// The fake Bluetooth stack's own thread: every callback the layer hands out
// runs here, in the order it was posted, as a real stack calls them on a
// thread of its own.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class FakeBleDispatcher
{
public:
    FakeBleDispatcher();
    ~FakeBleDispatcher();
    FakeBleDispatcher(const FakeBleDispatcher&) = delete;
    FakeBleDispatcher& operator=(const FakeBleDispatcher&) = delete;

    void post(std::function<void()> work);
    // Blocks until everything posted so far has run.
    void waitIdle();
    bool onDispatcherThread() const { return std::this_thread::get_id() == worker.get_id(); }

private:
    void run();

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<std::function<void()>> queue;
    bool busy = false;
    bool stopping = false;
    std::thread worker;
};
