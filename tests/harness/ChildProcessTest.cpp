// The forking helper of the tests refuses while another thread runs (a lock
// that thread holds would stay taken in the child) and names it; once the
// thread has ended, the body runs in the child.
#include "tests/support/ChildProcess.h"

#include <pthread.h>

#include <chrono>
#include <future>
#include <thread>

#include <gtest/gtest.h>

namespace {

std::string ownPid()
{
    return std::to_string(getpid());
}

TEST(ChildProcess, RefusesWhileAnotherThreadRunsAndForksOnceItEnded)
{
    const std::string parent = ownPid();
    std::promise<void> release;
    std::promise<void> named;
    std::thread other([&] {
        pthread_setname_np(pthread_self(), "Lingering");
        named.set_value();
        release.get_future().wait();
    });
    named.get_future().wait();
    const std::string refused = brenwick::test::runInChildProcess(
        [] { return true; }, "not prepared", ownPid, std::chrono::milliseconds(0));
    EXPECT_EQ(refused.rfind("refused to fork: 2 threads run", 0), 0u) << refused;
    EXPECT_NE(refused.find("Lingering"), std::string::npos) << refused;

    release.set_value();
    other.join();
    const std::string ran =
        brenwick::test::runInChildProcess([] { return true; }, "not prepared", ownPid);
    EXPECT_FALSE(ran.empty());
    EXPECT_EQ(ran.find_first_not_of("0123456789"), std::string::npos) << ran;
    EXPECT_NE(ran, parent) << "the body ran in this process";
    EXPECT_EQ(brenwick::test::runInChildProcess([] { return false; }, "not prepared", ownPid),
              "not prepared");
}

} // namespace
