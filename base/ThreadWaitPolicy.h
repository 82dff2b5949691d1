#pragma once
// How the program's OpenMP threads wait between parallel regions.
//
// libgomp keeps an idle thread spinning for a while after each region.
// Beside other work on the machine the spinning threads take the cores the
// next region needs, and many small regions in a row (the cut simulation's)
// turned slower on all cores than on one. Idle threads should sleep instead.
// libgomp reads its wait policy from the environment once, as it loads,
// before main: setting OMP_WAIT_POLICY inside the running program reaches
// nothing. So the program, when no policy was chosen for it, sets the
// passive one and starts itself again in place.

// Call first thing in main, before any thread exists. When neither
// OMP_WAIT_POLICY nor GOMP_SPINCOUNT is set (an empty value counts as
// unset), sets OMP_WAIT_POLICY=passive and executes the program's own
// binary (/proc/self/exe) again with the same arguments, as the same
// process; it does not return then. The second start finds the policy set
// and returns at once, so the program starts again at most once. A policy
// or spin count the user set is kept as it is. Returns without a second
// start when the environment cannot be changed or the binary cannot be
// executed (the program then runs with libgomp's default waiting).
void startWithSleepingIdleThreads(char** argv);
