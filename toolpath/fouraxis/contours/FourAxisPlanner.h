#pragma once
// The middle stage's contour planner: built once per stage from its settings,
// which it adjusts and checks, then the contour operations run through it.
// Immutable after construction; one planner may serve several threads.

#include "toolpath/fouraxis/contours/LayerContourMap.h"
#include "toolpath/fouraxis/contours/PlannerParameters.h"
#include "toolpath/fouraxis/contours/PlannerTriangleMesh.h"
#include "toolpath/fouraxis/contours/PlanningResult.h"

#include <glm/vec3.hpp>

#include <filesystem>

namespace FourAxis {

class Planner
{
public:
    // Throws std::invalid_argument "Planner parameters must be finite
    // numbers" for a float field that is not finite, then raises lengths to
    // their lower bounds (see the record), sets direction_step_deg to 5 and
    // normalises requested_slice_direction; a zero one throws
    // std::invalid_argument "SliceDirection cannot be the zero vector".
    explicit Planner(PlannerParameters parameters);

    const PlannerParameters& Parameters() const { return parameters_; }

    // Atoms, reachable directions and kept MDS segments of every layer of
    // safeContours (model coordinates) in the frame that turns sliceNormal
    // onto +Z and centres the layers on the axis. Reports progress and
    // timing lines; throws on empty input, a zero normal, or no usable
    // layer, and then returns nothing.
    PlanningResult ComputeReachableContours(const LayerContourMap& safeContours,
                                            glm::vec3 sliceNormal) const;

    // One smoothed tool direction per atom of each closed contour, tested
    // against the layer's safe and closed contours: a closed segment where
    // every atom is reachable, else open runs between the unreachable ones.
    // Layers without a safe layer of the same index are left out.
    PlanningResult ComputeClosedBackboneContours(const LayerContourMap& closedContours,
                                                 const LayerContourMap& safeContours,
                                                 glm::vec3 sliceNormal) const;

    // The reachable contours straight from a mesh (model coordinates): the
    // slice direction searched when optimize_orientation is set, else the
    // requested one; the mesh turned onto it and centred, sliced at the
    // layer height, each layer united with its two neighbours. Throws
    // std::runtime_error "Mesh slicing produced no valid contours" when no
    // layer gives atoms.
    PlanningResult ComputeReachableContours(const TriangleMesh& mesh) const;

    // The all-layers research plan (research/LayerCombination.cpp): the
    // mesh in its planning frame, sliced; every layer's MDS segments, the
    // short clusters between long ones removed, joined into one closed pose
    // list by the connection strategy, layers in parallel; the layers' pose
    // lists in layer order. Progress lines go to the report sink. Throws
    // std::runtime_error "Mesh slicing produced no valid contours", or the
    // error of the lowest failing layer; no partial result.
    PlanningResult ConnectMdsSegments(const TriangleMesh& mesh) const;

    // The whole-mesh research plan (research/WholeMeshPlan.cpp): as
    // ConnectMdsSegments, but each layer's segments split where a cutting
    // motion would sweep through other atoms, its chain repaired or its
    // unsafe motions replaced by lifted transfers, and the layers joined in
    // order by transfers tested against every layer's atoms. Throws the
    // lowest failing layer's error, or std::runtime_error "Unable to
    // generate a collision-free transfer between slice <a> and slice <b>".
    PlanningResult Plan(const TriangleMesh& mesh) const;

    // The single-height research plan (research/SingleHeightPlan.cpp): only
    // the layer nearest `height` (mesh coordinates along the rotary axis;
    // the lower layer on a tie); at most 256 segments are sorted into
    // short (dropped), medium (spliced into the links of the long ones'
    // path) and long (connected) by segment_length_low_mm and
    // segment_length_high_mm, more go through the short-cluster filter. The
    // flag is the connector's cross-contour flag. Throws std::runtime_error
    // "Mesh slicing produced no valid contours" or the connection's errors.
    PlanningResult ConnectMdsSegmentsAtHeight(const TriangleMesh& mesh, float height,
                                              bool allowCrossContour) const;

    // The research files of a result (research/ContourResearchFiles.cpp):
    // the pose table, the program in the planning frame and the summary.
    // Each replaces its file whole; a failure throws std::runtime_error
    // "Unable to write CSV file: ", "Unable to write G-code file: " or
    // "Unable to write summary file: " with the path, the old file kept.
    static void WriteCsv(const PlanningResult& result, const std::filesystem::path& path);
    static void WriteGCode(const PlanningResult& result, const PlannerParameters& parameters,
                           const std::filesystem::path& path);
    static void WriteSummary(const PlanningResult& result, const PlannerParameters& parameters,
                             const std::filesystem::path& path);

private:
    PlannerParameters parameters_;
};

} // namespace FourAxis
