// The blocking call relay into a worker thread: where and in which order the
// calls run, a call that fails, a call made while another runs a local event
// loop on the thread, and the end of the thread, waited for or posted.
#include "machine/protocol/ThreadCallRelay.h"
#include "tests/machine/support/MachineTestSupport.h"
#include "tests/support/WaitFor.h"

#include <QEventLoop>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

class ThreadCallRelayTest : public testing::Test
{
protected:
    ThreadCallRelayTest()
    {
        machine_test::ensureCoreApplication();
        relay.moveToThread(&worker);
        ThreadCallRelay::startThread(&worker);
    }
    ~ThreadCallRelayTest() override
    {
        relay.quitThread();
        worker.wait();
    }

    QThread worker;
    ThreadCallRelay relay;
};

} // namespace

TEST_F(ThreadCallRelayTest, RunsEachCallOnItsThreadInTurnAndHandsBackWhatItWrote)
{
    std::vector<int> order;
    std::vector<QThread*> threads;
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(relay.call([&, i] {
            order.push_back(i);
            threads.push_back(QThread::currentThread());
        }));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(threads, (std::vector<QThread*>(3, &worker)));

    // On its own thread the relay runs the call at once.
    bool nested = false;
    EXPECT_TRUE(relay.call([&] { EXPECT_TRUE(relay.call([&] { nested = true; })); }));
    EXPECT_TRUE(nested);
}

TEST_F(ThreadCallRelayTest, AThrowingCallIsAFailureAndTheRelayGoesOn)
{
    EXPECT_FALSE(relay.call([] { throw std::runtime_error("refused"); }));
    bool ran = false;
    EXPECT_TRUE(relay.call([&] { ran = true; }));
    EXPECT_TRUE(ran);
}

TEST_F(ThreadCallRelayTest, ACallMadeWhileAnotherRunsALocalEventLoopRunsOnItsOwn)
{
    // The first call waits in a local event loop (as a connection attempt
    // does) until the second one ends it: the second must run meanwhile.
    std::atomic<QEventLoop*> loop{nullptr};
    auto first = std::async(std::launch::async, [&] {
        return relay.call([&] {
            QEventLoop local;
            loop = &local;
            local.exec();
            loop = nullptr;
        });
    });
    ASSERT_TRUE(testwait::pollUntil("the first call's loop", [&] { return loop != nullptr; }));
    auto second =
        std::async(std::launch::async, [&] { return relay.call([&] { loop.load()->quit(); }); });
    ASSERT_EQ(second.wait_for(testwait::kLimit), std::future_status::ready);
    EXPECT_TRUE(second.get());
    ASSERT_EQ(first.wait_for(testwait::kLimit), std::future_status::ready);
    EXPECT_TRUE(first.get());
}

TEST_F(ThreadCallRelayTest, AfterItsThreadEndedNothingRuns)
{
    EXPECT_TRUE(relay.quitThread());
    ASSERT_TRUE(worker.wait());
    bool ran = false;
    EXPECT_FALSE(relay.call([&] { ran = true; }));
    EXPECT_FALSE(relay.post([&] { ran = true; }));
    EXPECT_FALSE(ran);
}

TEST_F(ThreadCallRelayTest, APostedQuitReturnsAtOnceAndEndsTheThreadAfterTheCallBefore)
{
    // A call holds the thread: the quit posted meanwhile does not wait for it.
    std::promise<void> release;
    std::atomic<bool> inside{false};
    auto held = std::async(std::launch::async, [&] {
        return relay.call([&, gate = release.get_future().share()] {
            inside = true;
            gate.wait();
        });
    });
    ASSERT_TRUE(testwait::pollUntil("the holding call", [&] { return inside.load(); }));
    EXPECT_TRUE(relay.postQuitThread());
    EXPECT_TRUE(worker.isRunning());
    release.set_value();
    ASSERT_EQ(held.wait_for(testwait::kLimit), std::future_status::ready);
    EXPECT_TRUE(held.get());
    ASSERT_TRUE(worker.wait());
    EXPECT_FALSE(relay.postQuitThread());
}

TEST_F(ThreadCallRelayTest, PostedWorkRunsInTurnWithTheCallsAndGoesWithTheRelay)
{
    // Posted while a call holds the thread: they wait behind it, and a call
    // made after them returns once they ran.
    std::vector<int> order;
    std::promise<void> release;
    std::atomic<bool> inside{false};
    auto held = std::async(std::launch::async, [&] {
        return relay.call([&, gate = release.get_future().share()] {
            inside = true;
            gate.wait();
            order.push_back(0);
        });
    });
    ASSERT_TRUE(testwait::pollUntil("the holding call", [&] { return inside.load(); }));
    EXPECT_TRUE(relay.post([&] { order.push_back(1); }));
    EXPECT_TRUE(relay.post([&] { order.push_back(2); }));
    release.set_value();
    ASSERT_EQ(held.wait_for(testwait::kLimit), std::future_status::ready);
    EXPECT_TRUE(held.get());
    EXPECT_TRUE(relay.call([&] { order.push_back(3); }));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));

    // A relay gone before its thread took the work drops it, with what it
    // holds.
    auto token = std::make_shared<int>(0);
    const std::weak_ptr<int> watch = token;
    auto* other = new ThreadCallRelay;
    other->moveToThread(&worker);
    bool ran = false;
    EXPECT_TRUE(relay.call([&] {
        EXPECT_TRUE(other->post([&ran, token] { ran = true; }));
        delete other;
    }));
    token.reset();
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(relay.call([] {}));
    EXPECT_FALSE(ran);
}
