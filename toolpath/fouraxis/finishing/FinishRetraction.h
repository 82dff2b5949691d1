#pragma once
// Shortening of the retract, transfer and approach moves between finishing
// passes: each run of rapid poses between two cuts becomes a direct move or a
// transfer at a lower height when that is proven clear and shorter.

#include "geometry/ToolGeometry.h"
#include "toolpath/fouraxis/collision/FinishLayerPose.h"
#include "toolpath/fouraxis/collision/ToolCollisionMesh.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace FourAxisFinishing {

struct FinishRetractionStats
{
    std::uint64_t direct = 0;           // runs replaced by a direct move
    std::uint64_t lowered = 0;          // runs replaced by a lowered transfer
    std::uint64_t originalFallback = 0; // runs left as they were
};

// Decides every run in parallel and rewrites poses once, at the end. When a
// run's checks throw, the exception of the earliest such run is rethrown
// after all runs were decided and poses is left unchanged. Prints nothing.
// A shortened move runs low over layers not yet finished, so it is proven
// clear of the stock standing there: the part grown by standingAllowance
// (what those layers still carry over it). Where that fails the full
// retract stays.
FinishRetractionStats ShortenRetractions(std::vector<ToolCollision::FinishLayerPose>& poses,
                                         const ToolCollision::Mesh& model,
                                         const ToolGeometry& cutter, double tolerance,
                                         double standingAllowance);

// Whether the move from one pose to the next is clear, adding its machine
// length to the total; FinishPoseTransitionClear without its pose tests.
using RetractionTransitionCheck =
    std::function<bool(const ToolCollision::FinishLayerPose& from,
                       const ToolCollision::FinishLayerPose& to, double& length)>;

// ShortenRetractions with the move check given; called concurrently from many threads.
FinishRetractionStats ShortenRetractions(std::vector<ToolCollision::FinishLayerPose>& poses,
                                         const RetractionTransitionCheck& clear);

} // namespace FourAxisFinishing
