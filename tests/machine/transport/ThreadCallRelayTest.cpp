// The blocking call relay into a worker thread: where and in which order the
// calls run, a call that fails, a call made while another runs a local event
// loop on the thread, and the end of the thread.
#include "machine/transport/ThreadCallRelay.h"
#include "tests/machine/support/MachineTestSupport.h"
#include "tests/support/WaitFor.h"

#include <QEventLoop>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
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
    EXPECT_FALSE(ran);
}
