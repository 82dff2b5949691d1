#pragma once
// Engine-wide values that the strategies set per layer and the pass and
// G-code line builders read. Plain unsynchronised globals: generation runs
// on the main thread, one at a time, and parallel loops never write them.

#include <cstdint>

namespace PathContant {

// Z of lift moves; the single-mesh pass builder sets it to the start depth.
extern double safe_height;
// Z of the layer being built (the negated layer depth).
extern double working_height;
extern double tab_thickness;
// Number of layers of the pass generator.
extern int32_t cengshu;

} // namespace PathContant
