#pragma once
// A check over the children of a node that holds hundreds of thousands of
// them, as a board layer does: its children are spread over the heap, so a
// frame's walk over them waits on memory, not on arithmetic. Runs of the
// children go to a few threads of their own, each reading its run while
// this one reads the first; the threads are started for the call and
// joined before it returns, so none spins or waits between frames.

#include <cstddef>
#include <functional>
#include <vector>

class Mesh;

namespace child_runs {

// From this many children on, a check shares them among threads, each run
// at least `kLeastRun` long.
constexpr std::size_t kParallelFrom = 8192;
constexpr std::size_t kLeastRun = 2048;

// Whether `check(begin, end)` holds for every run of [0, count) that covers
// it. The runs may run at once on several threads: `check` must only read
// what other runs read, and write nothing another run reads or writes. A
// run may stop at its first failure; the answer is the same. Where a
// thread cannot be started its runs are checked here.
bool everyRunHolds(std::size_t count, const std::function<bool(std::size_t, std::size_t)>& check);

// Whether any of `children` (nulls skipped) has a kind with `bit` set.
bool anyHasKindBit(const std::vector<Mesh*>& children, int bit);
// The same for `parent`'s children, answered from the parent's batch
// record while nothing was edited since it last looked (a frame asks it of
// a board layer twice).
bool anyChildHasKindBit(const Mesh& parent, int bit);

} // namespace child_runs
