// A parallel loop starts the threads its work is worth on the processors
// the machine has free (the caller's and those no other runnable thread
// holds), and past them only for work long enough to wait its turn.
#include "geometry/LoadSizedTeam.h"

#include "geometry/UsableProcessors.h"

#include <gtest/gtest.h>

#include <omp.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <limits>
#include <string>

namespace {

int g_runnable = 0;

Utility::MachineLoad fakeLoad()
{
    return {g_runnable, Utility::usableProcessors()};
}

// Stands for the machine with `runnable` threads wanting a processor,
// for the test's span.
struct FakeMachine
{
    explicit FakeMachine(int runnable)
    {
        g_runnable = runnable;
        Utility::setMachineLoadProbe(fakeLoad);
    }
    ~FakeMachine() { Utility::setMachineLoadProbe(nullptr); }
};

} // namespace

TEST(LoadSizedTeam, TeamFromTheWorkAndTheProcessorsOthersLeaveFree)
{
    struct Case
    {
        const char* name;
        double worth; // threads the work is worth on an idle machine
        int most;
        int usable;
        Utility::MachineLoad load;
        int team;
    };
    const double nan = std::nan("");
    const Case cases[] = {
        {"idle machine, work for more than all", 20, 15, 15, {1, 15}, 15},
        {"idle machine, work for some", 3.7, 15, 15, {1, 15}, 3},
        {"work for less than one", 0.5, 15, 15, {1, 15}, 1},
        {"work that is no number", nan, 15, 15, {1, 15}, 1},
        {"half busy, work for more than the free", 20, 15, 15, {8, 15}, 8},
        {"half busy, work for fewer than the free", 4, 15, 15, {8, 15}, 4},
        {"all busy, small work", 20, 15, 15, {16, 15}, 1},
        {"more runnable than processors, small work", 20, 15, 15, {40, 15}, 1},
        {"two left, small work", 20, 15, 15, {14, 15}, 2},
        {"all busy, work long enough for some past the free", 200, 15, 15, {16, 15}, 12},
        {"all busy, work long enough for all", 1000, 15, 15, {40, 15}, 15},
        {"a mask of 4 on 16, others spread", 10, 4, 4, {9, 16}, 2},
        {"a mask of 2 on 16, few others", 10, 2, 2, {4, 16}, 2},
        {"a load that cannot be read", 20, 8, 15, {0, 0}, 8},
        {"no team asked", 20, 0, 15, {1, 15}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utility::teamForWork(c.worth, c.most, c.usable, c.load), c.team) << c.name;
}

TEST(LoadSizedTeam, TheTeamFollowsTheMachinesLoad)
{
    const int usable = std::max(Utility::usableProcessors(), 2);
    {
        const FakeMachine idle(1);
        EXPECT_EQ(Utility::teamForWork(usable + 1.0, usable), usable);
        EXPECT_EQ(Utility::teamForWork(1.5, usable), 1);
    }
    {
        const FakeMachine busy(usable + 3);
        EXPECT_EQ(Utility::teamForWork(2.0, usable), 1);
        EXPECT_EQ(Utility::teamForWork(usable * Utility::kSharesPastFree, usable), usable);
    }
}

TEST(LoadSizedTeam, AStretchsTeamFollowsItsWorkAndComesBack)
{
    const int usable = std::max(Utility::usableProcessors(), 2);
    const int saved = omp_get_max_threads();
    omp_set_num_threads(usable);
    {
        const FakeMachine busy(usable + 3);
        {
            const Utility::LoadSizedTeam small(2.0);
            EXPECT_EQ(omp_get_max_threads(), 1);
        }
        EXPECT_EQ(omp_get_max_threads(), usable);
        const Utility::LoadSizedTeam large(std::numeric_limits<double>::infinity());
        EXPECT_EQ(omp_get_max_threads(), usable);
    }
    {
        const FakeMachine idle(1);
        const Utility::LoadSizedTeam some(2.5);
        EXPECT_EQ(omp_get_max_threads(), 2);
    }
    EXPECT_EQ(omp_get_max_threads(), usable);
    omp_set_num_threads(saved);
}

TEST(LoadSizedTeam, TheMachinesLoadIsRead)
{
    // An unread load would leave every team at its full size unnoticed;
    // the reading thread itself is always among the runnable. Also under
    // a locale whose decimal point is a comma, as the program runs in one.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    for (const char* locale : {"C", "de_DE.UTF-8"}) {
        if (!std::setlocale(LC_ALL, locale))
            continue;
        const Utility::MachineLoad load = Utility::readMachineLoad();
        EXPECT_GE(load.runnable, 1) << locale;
        EXPECT_EQ(load.online, static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN))) << locale;
    }
    std::setlocale(LC_ALL, saved.c_str());
}
