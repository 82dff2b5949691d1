#pragma once
// The four-axis rest (middle-tool) planner: it holds one checked and raised
// settings record and nothing else, so one planner serves any number of
// planning results, from any thread.

#include "toolpath/fouraxis/rest/RestPlannerParameters.h"
#include "toolpath/fouraxis/rest/RestPlanningResult.h"

#include <cstdint>
#include <unordered_set>

namespace Path4d {

class Planner
{
public:
    // Throws std::invalid_argument: "Planner parameters must be finite
    // numbers", "GeometryTolerance must be finite and non-negative",
    // "SliceDirection cannot be the zero vector". Lengths below their
    // minimum are raised silently; the direction is normalised.
    explicit Planner(RestPlannerParameters parameters);

    const RestPlannerParameters& Parameters() const { return parameters_; }

    // The middle tool's offset poses on the slices with rest material: each
    // layer listed in `slices` (every layer when null) that has finishing
    // poses in `input` is planned in middle mode. The result holds the
    // offset poses (kind Roughing), slice after slice, then every input pose
    // in input order; everything else is copied. Throws the first failing
    // slice's std::runtime_error (lowest layer index); no partial result.
    RoughingPlanningResult BuildMiddleOffsets(const RoughingPlanningResult& input,
                                              const std::unordered_set<std::int32_t>* slices) const;

private:
    RestPlannerParameters parameters_;
};

} // namespace Path4d
