#pragma once
// The four-axis roughing planner: it holds one checked and raised settings
// record and nothing else, so one planner serves any number of meshes.

#include "toolpath/fouraxis/roughing/CoarsePlannerParameters.h"
#include "toolpath/fouraxis/roughing/CoarsePlanningResult.h"
#include "toolpath/fouraxis/roughing/CoarseTriangleMesh.h"

#include <filesystem>

namespace CoarsePath4d {

class Planner
{
public:
    // Throws std::invalid_argument: "RoughingEndTurnExtension must be finite
    // and non-negative" (checked first), "Planner parameters must be finite
    // numbers", "GeometryTolerance must be finite and non-negative",
    // "SliceDirection cannot be the zero vector". Lengths below their
    // minimum are raised silently.
    explicit Planner(RoughingPlannerParameters parameters);

    const RoughingPlannerParameters& Parameters() const { return parameters_; }

    // Plans the mesh (model frame) into a roughing result: frame, slices,
    // roughing poses and, unless roughingOnly, one finishing circuit per
    // layer behind them. Progress lines go to the report sink. Throws
    // std::runtime_error "Mesh slicing produced no valid contours", "Unable
    // to generate a collision-free transfer between slice <a> and slice
    // <b>", and the errors of the stages it runs; no partial result.
    RoughingPlanningResult Plan(const FourAxisContours::TriangleMesh& mesh,
                                bool roughingOnly) const;

    // Writes the poses of kind as a four-axis program (simultaneous: A
    // about machine +X, turning moves split into short blocks; else
    // planning coordinates with the direction angle as A). Throws
    // std::runtime_error "Unable to write G-code file: <path>", "Requested
    // toolpath kind has no poses: <path>", "Roughing program has a
    // non-finite coordinate", "Roughing feed must be a finite positive
    // number" and "Failed writing G-code: <path>"; on any of them the file
    // keeps what it held before.
    static void WriteGCode(const RoughingPlanningResult& result,
                           const RoughingPlannerParameters& parameters,
                           const std::filesystem::path& path, ToolpathKind kind, bool simultaneous);

    // Writes the plan's key lines and per-layer table. Throws
    // std::runtime_error "Unable to write summary file: <path>" when the
    // file cannot be written whole; it then keeps what it held before.
    static void WriteSummary(const RoughingPlanningResult& result,
                             const RoughingPlannerParameters& parameters,
                             const std::filesystem::path& path);

    // The rest planner's middle offsets in this planner's own way, kept
    // beside the plan with no caller: every slice with poses of any kind is
    // planned in roughing mode, one after another, with the input's stock
    // cutter radius as the stock. Offset poses first, then the input poses.
    RoughingPlanningResult BuildMiddleOffsets(const RoughingPlanningResult& input) const;

private:
    RoughingPlannerParameters parameters_;
};

} // namespace CoarsePath4d
