#pragma once
// The four-axis rest (middle-tool) planner: it holds one checked and raised
// settings record and nothing else, so one planner serves any number of
// planning results, from any thread.

#include "toolpath/fouraxis/rest/RestPlannerParameters.h"
#include "toolpath/fouraxis/rest/RestPlanningResult.h"

#include <cstdint>
#include <filesystem>
#include <unordered_set>

namespace Path4d {

class Planner
{
public:
    // Throws std::invalid_argument: "Planner parameters must be finite
    // numbers", "GeometryTolerance must be finite and non-negative",
    // "SliceDirection cannot be the zero vector". Lengths below their
    // minimum are raised silently; the direction is normalised.
    explicit Planner(PlannerParameters parameters);

    const PlannerParameters& Parameters() const { return parameters_; }

    // The middle tool's offset poses on the slices with rest material: each
    // layer listed in `slices` (every layer when null) that has finishing
    // poses in `input` is planned in middle mode. The result holds the
    // offset poses (kind Roughing), slice after slice, then every input pose
    // in input order; everything else is copied. Throws the first failing
    // slice's std::runtime_error (lowest layer index); no partial result.
    PlanningResult BuildMiddleOffsets(const PlanningResult& input,
                                      const std::unordered_set<std::int32_t>* slices) const;

    // The research plan of a whole part (research/Path4dResearchPlan.cpp):
    // the slice direction and planning frame, the cylinder stock, the
    // layers (raw atoms when rawSlices, and then no finishing), every
    // layer's closed finishing loop in parallel, the optional roughing
    // (axial Z x A coverage or rotary offset loops), then roughing and
    // finishing poses joined into one list. Progress goes to the report
    // sink. Throws std::runtime_error "Mesh slicing produced no valid
    // contours", the lowest failing layer's or slice's error, the
    // assembly's errors, and std::length_error "Radial roughing grid
    // exceeds the supported cell count"; no partial result.
    PlanningResult Plan(const TriangleMesh& mesh, bool rawSlices) const;

    // The research files of a plan (research/Path4dResearchFiles.cpp), each
    // replacing its file whole. The program holds the poses of one kind; a
    // result without any throws "Requested toolpath kind has no poses: "
    // with the path before a file is touched. Write failures throw "Unable
    // to write CSV file: ", "Unable to write G-code file: " or "Unable to
    // write summary file: " with the path, the old file kept.
    static void WriteCsv(const PlanningResult& result, const std::filesystem::path& path);
    static void WriteGCode(const PlanningResult& result, const PlannerParameters& parameters,
                           const std::filesystem::path& path, ToolpathKind kind);
    static void WriteSummary(const PlanningResult& result, const PlannerParameters& parameters,
                             const std::filesystem::path& path);

private:
    PlannerParameters parameters_;
};

} // namespace Path4d
