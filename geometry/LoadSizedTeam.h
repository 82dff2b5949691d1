#pragma once
// How many threads a parallel loop starts, from the work it has and the
// processors other programs leave free. A loop waits for its whole team,
// and a member woken on a processor another program holds waits its turn
// there first: on a busy machine a team sized for an idle one makes small
// loops slower than one thread. Past the free processors, a thread pays only
// for a share of work long enough to cover that wait.

namespace Utility {

// Threads that want a processor on this machine now, the caller among them,
// and the processors there are; {0, 0} when they cannot be read.
struct MachineLoad
{
    int runnable = 0;
    int online = 0;
};

// The kernel's count of runnable threads at the moment of reading, not an
// average: our own idle team members sleep and are not in it, so a quiet
// machine shows its processors free however long our work has run.
MachineLoad readMachineLoad();

// Reads the load; tests put in their own to stand for an idle or a busy
// machine (nullptr puts back the machine's own reading).
using MachineLoadProbe = MachineLoad (*)();
void setMachineLoadProbe(MachineLoadProbe probe);

// Work past the free processors pays for one thread in this many shares
// that pay for one on an idle processor: a turn behind the others is some
// milliseconds, a share a few hundred microseconds.
constexpr double kSharesPastFree = 16.0;

// The team on `usable` processors (the caller's mask) under `load`, for
// work worth `threadsWorth` threads on an idle machine (work over the
// loop's work a thread), at most `most`: as many as it is worth on the
// caller's processor and those no other runnable thread holds (others
// spread evenly over the machine's processors), past them one a
// kSharesPastFree; 1 ... most, as on an idle machine when the load is
// unknown.
int teamForWork(double threadsWorth, int most, int usable, MachineLoad load);

// The same on this machine now, its load the highest reading of the last
// moments (the count swings from one reading to the next).
int teamForWork(double threadsWorth, int most);

// For one stretch of work on the calling thread whose loops choose their
// way by the team they may have (one thread or a team): its parallel
// regions get teamForWork(threadsWorth, the caller's team), and the
// caller's own setting comes back when it ends. Inside a parallel region
// it changes nothing.
class LoadSizedTeam
{
public:
    explicit LoadSizedTeam(double threadsWorth);
    ~LoadSizedTeam();
    LoadSizedTeam(const LoadSizedTeam&) = delete;
    LoadSizedTeam& operator=(const LoadSizedTeam&) = delete;

private:
    int saved_ = 0;
};

} // namespace Utility
