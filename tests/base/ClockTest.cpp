// The clocks intervals are measured on: the steady clock never moves back,
// the system timer clock reads it (a step of the wall clock moves neither),
// and its timers call back on their context, a single shot once, nothing
// once the context is gone.
#include "base/TimerClock.h"
#include "tests/support/WaitFor.h"

#include <QCoreApplication>
#include <QObject>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace {

// The timers need an event loop; this test program's main makes no
// application object, so each test has its own.
class SystemTimerClockRules : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!QCoreApplication::instance())
            app = std::make_unique<QCoreApplication>(argc, argv);
    }
    void TearDown() override { app.reset(); }

private:
    int argc = 1;
    char name[12] = "AppBaseTest";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QCoreApplication> app;
};

} // namespace

TEST(SteadyClockRules, NeverMovesBack)
{
    const std::shared_ptr<Clock> clock = Clock::steady();
    EXPECT_EQ(clock, Clock::steady()) << "one clock for the process";
    std::int64_t last = clock->now();
    for (int i = 0; i < 10000; ++i) {
        const std::int64_t now = clock->now();
        ASSERT_GE(now, last);
        last = now;
    }
}

TEST_F(SystemTimerClockRules, ReadsTheSteadyClock)
{
    const std::int64_t before = Clock::steady()->now();
    const std::int64_t reading = TimerClock::system()->now();
    const std::int64_t after = Clock::steady()->now();
    EXPECT_LE(before, reading);
    EXPECT_LE(reading, after);
}

TEST_F(SystemTimerClockRules, SingleShotRunsOnceOnItsContext)
{
    QObject context;
    int runs = 0;
    TimerClock::system()->singleShot(1, &context, [&] { ++runs; });
    ASSERT_TRUE(testwait::pumpUntil("the single shot", [&] { return runs > 0; }));
    ASSERT_TRUE(testwait::pumpPastTimers(5));
    EXPECT_EQ(runs, 1);
}

TEST_F(SystemTimerClockRules, RepeatsUntilStopped)
{
    QObject context;
    int ticks = 0;
    const std::unique_ptr<TimerClock::Timer> timer =
        TimerClock::system()->repeatingTimer(&context, [&] { ++ticks; });
    EXPECT_FALSE(timer->isActive()) << "idle until started";
    timer->setInterval(1);
    timer->start();
    EXPECT_TRUE(timer->isActive());
    ASSERT_TRUE(testwait::pumpUntil("three ticks", [&] { return ticks >= 3; }));
    timer->stop();
    EXPECT_FALSE(timer->isActive());
    const int stopped = ticks;
    ASSERT_TRUE(testwait::pumpPastTimers(5));
    EXPECT_EQ(ticks, stopped);
}

TEST_F(SystemTimerClockRules, NothingRunsOnceTheContextIsGone)
{
    int runs = 0;
    std::unique_ptr<TimerClock::Timer> timer;
    {
        QObject context;
        TimerClock::system()->singleShot(1, &context, [&] { ++runs; });
        timer = TimerClock::system()->repeatingTimer(&context, [&] { ++runs; });
        timer->setInterval(1);
        timer->start();
    }
    EXPECT_FALSE(timer->isActive());
    timer->start(); // harmless without its context
    timer->setInterval(2);
    ASSERT_TRUE(testwait::pumpPastTimers(5));
    EXPECT_EQ(runs, 0);
}
