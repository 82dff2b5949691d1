#include "geometry/LoadSizedTeam.h"

#include "geometry/UsableProcessors.h"

#include <fcntl.h>
#include <omp.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace Utility {

namespace {

std::atomic<MachineLoadProbe> g_probe{nullptr};

// On a machine loaded past its processors the count swings from under
// their number to twice it between readings, and a team sized in a lull
// meets the others again at its first barrier: the highest reading of the
// last moments stands. Loops that follow each other closely share one
// reading.
constexpr std::chrono::milliseconds kLoadHeld{50};
constexpr std::chrono::milliseconds kLoadReused{1};
std::atomic<int> g_heldRunnable{0};
std::atomic<int> g_heldOnline{0};
std::atomic<std::chrono::steady_clock::rep> g_heldSince{0};
std::atomic<std::chrono::steady_clock::rep> g_lastRead{0};

MachineLoad heldMachineLoad()
{
    using Clock = std::chrono::steady_clock;
    const Clock::rep now = Clock::now().time_since_epoch().count();
    const Clock::duration sinceRead(now - g_lastRead.load(std::memory_order_relaxed));
    if (sinceRead < kLoadReused)
        return {g_heldRunnable.load(std::memory_order_relaxed),
                g_heldOnline.load(std::memory_order_relaxed)};
    MachineLoad load = readMachineLoad();
    g_lastRead.store(now, std::memory_order_relaxed);
    const Clock::duration age(now - g_heldSince.load(std::memory_order_relaxed));
    const int held = g_heldRunnable.load(std::memory_order_relaxed);
    if (load.runnable >= held || age > kLoadHeld) {
        g_heldRunnable.store(load.runnable, std::memory_order_relaxed);
        g_heldOnline.store(load.online, std::memory_order_relaxed);
        g_heldSince.store(now, std::memory_order_relaxed);
    } else {
        load.runnable = held;
    }
    return load;
}

int wholeThreads(double threadsWorth, int most)
{
    if (!(threadsWorth >= 1.0))
        return 1;
    return threadsWorth >= most ? most : static_cast<int>(std::floor(threadsWorth));
}

} // namespace

MachineLoad readMachineLoad()
{
    // The file stays open and is read again from its start, and the count
    // of processors online (which the C library reads from a file of its
    // own each time) is kept a second: opening and closing both for every
    // choice of a team cost a job of a few milliseconds a hundredth of its
    // time.
    using Clock = std::chrono::steady_clock;
    static const int file = ::open("/proc/loadavg", O_RDONLY | O_CLOEXEC);
    static std::atomic<int> online{0};
    static std::atomic<Clock::rep> onlineRead{0};
    MachineLoad load;
    if (file < 0)
        return load;
    // "0.52 0.58 0.59 3/402 1234": the averages are passed over as words,
    // since their decimal point is not the one a program under a German
    // locale reads.
    char line[128] = {};
    const ssize_t length = ::pread(file, line, sizeof line - 1, 0);
    int runnable = 0;
    int threads = 0;
    if (length <= 0 || std::sscanf(line, "%*s %*s %*s %d/%d", &runnable, &threads) != 2 ||
        runnable <= 0)
        return load;
    const Clock::rep now = Clock::now().time_since_epoch().count();
    if (online.load(std::memory_order_relaxed) <= 0 ||
        Clock::duration(now - onlineRead.load(std::memory_order_relaxed)) >
            std::chrono::seconds(1)) {
        online.store(static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN)), std::memory_order_relaxed);
        onlineRead.store(now, std::memory_order_relaxed);
    }
    load.runnable = runnable;
    load.online = online.load(std::memory_order_relaxed);
    return load;
}

void setMachineLoadProbe(MachineLoadProbe probe)
{
    g_probe.store(probe);
}

int teamForWork(double threadsWorth, int most, int usable, MachineLoad load)
{
    most = std::max(most, 1);
    const int worth = wholeThreads(threadsWorth, most);
    if (worth == 1 || load.runnable <= 0 || load.online <= 0 || usable <= 0)
        return worth;
    const std::int64_t others = std::max(load.runnable - 1, 0);
    // Others on the processors of our mask, rounded to the nearest.
    const std::int64_t onOurs =
        (others * std::min(usable, load.online) + load.online / 2) / load.online;
    const std::int64_t free = std::max<std::int64_t>(usable - onOurs, 1);
    const int pastFree = wholeThreads(threadsWorth / kSharesPastFree, most);
    return static_cast<int>(std::max<std::int64_t>(std::min<std::int64_t>(worth, free), pastFree));
}

int teamForWork(double threadsWorth, int most)
{
    if (most <= 1 || !(threadsWorth >= 2.0))
        return 1;
    const MachineLoadProbe probe = g_probe.load();
    return teamForWork(threadsWorth, most, usableProcessors(), probe ? probe() : heldMachineLoad());
}

LoadSizedTeam::LoadSizedTeam(double threadsWorth)
{
    if (omp_in_parallel())
        return;
    saved_ = omp_get_max_threads();
    omp_set_num_threads(teamForWork(threadsWorth, saved_));
}

LoadSizedTeam::~LoadSizedTeam()
{
    if (saved_ > 0)
        omp_set_num_threads(saved_);
}

} // namespace Utility
