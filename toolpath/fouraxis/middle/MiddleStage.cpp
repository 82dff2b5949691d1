// The middle (rest) stage: the middle tool's closed no-retract path round
// every slice (boundary A, from the contour planner's closed backbone and
// reachable contours), the undercuts it leaves between itself and the axis,
// the rest planner's offsets, selection, intersections and regions on those
// layers, and the stage-4 connector and program. Without rest material it
// ends without a program, so the job goes on to finishing.

#include "toolpath/fouraxis/middle/MiddleStage.h"
#include "toolpath/fouraxis/FourAxisReport.h"
#include "toolpath/fouraxis/contours/FourAxisPlanner.h"
#include "toolpath/fouraxis/contours/LayerClosedRegions.h"
#include "toolpath/fouraxis/contours/LayerContourSelection.h"
#include "toolpath/fouraxis/contours/MdsAssembly.h"
#include "toolpath/fouraxis/contours/MdsLayerSetBuild.h"
#include "toolpath/fouraxis/contours/ToolSafeContours.h"
#include "toolpath/fouraxis/middle/MiddleRestBoundaries.h"
#include "toolpath/fouraxis/middle/MiddleStageSteps.h"
#include "toolpath/fouraxis/middle/MiddleToolStage4Connector.h"
#include "toolpath/fouraxis/rest/MiddleToolStage4Regions.h"
#include "toolpath/fouraxis/rest/MiddleToolThreeSliceData.h"
#include "toolpath/fouraxis/rest/MiddleToolThreeSliceRest.h"
#include "toolpath/fouraxis/rest/RestPlanner.h"

#include <utility>

namespace Path4d {

namespace {

// Steps 5 to 13: the middle tool's assembled, checked boundary A. Every
// contour map and planner result it builds is released on return.
FourAxisContours::MdsLayerSet middleBoundaryA(const FourAxisContours::SlicedContours& slices,
                                              const FourAxisContours::FinishStageSettings& finish,
                                              const FourAxisContours::MiddleStageSettings& middle)
{
    // The steps form a chain: tool-safe contours come from the slices, the largest contours from
    // their closed regions, the offset contours from the largest, and the two planner results from
    // both. Reordering them would feed an empty map to a later step.
    const ToolGeometry& tool = middle.middleTool;
    const float tipRadius = float(0.5 * tool.tipDiameter);
    const float toolLength = float(tool.overallLength);
    const glm::vec3 sliceNormal = slices.direction;

    const FourAxisContours::LayerContours safe = FourAxisContours::BuildToolSafeContours(
        slices.layers, slices.direction, tipRadius, slices.spacing);
    FourAxisContours::LayerContours largest, offset;
    {
        const FourAxisContours::LayerContours regions = FourAxisContours::BuildClosedRegionContours(
            safe, FourAxisContours::MakeLayerFrame(sliceNormal), double(0.1f));
        FourAxisContours::SelectLargestLayerContours(largest, regions, sliceNormal);
    }
    FourAxisContours::OffsetLayerContours(offset, largest, sliceNormal, double(tipRadius));

    const FourAxisContours::MiddlePlanner planner(
        MiddleContourPlannerParameters(slices, finish, middle));
    // The backbone needs both the largest and the safe contours, while the reachable set needs the
    // safe ones alone. Both are brought into the same layer-set form so that the assembly can
    // combine them with the offset and safe contours.
    FourAxisContours::MdsLayerSet backbone, reachable;
    BuildMdsLayerSet(backbone,
                     planner.ComputeClosedBackboneContours(largest, safe, slices.direction),
                     sliceNormal);
    BuildMdsLayerSet(reachable, planner.ComputeReachableContours(safe, slices.direction),
                     sliceNormal);

    FourAxisContours::MdsLayerSet boundaryA;
    AssembleMdsLayers(boundaryA, backbone, reachable, offset, safe, sliceNormal,
                      finish.atomicSpacing, tipRadius, toolLength);
    // Runs on the assembled result, before anything downstream derives rest material from it.
    CheckBoundaryA(boundaryA, slices);
    return boundaryA;
}

} // namespace

MiddleStageResult ReportNoRestRegions(MiddleStageResult& working,
                                      FourAxisContours::SteadyClock::time_point start)
{
    // RunMiddleStage fills in the path before it knows whether there is a program, so it has to be
    // cleared here: an empty path is how the caller learns that nothing was written. Timings of
    // the phases already run are kept.
    working.programPath.clear();
    FourAxis::Report(FourAxis::ReportStream::Error,
                     "Rest milling: no toolpath regions; skipping T2 and continuing to "
                     "finishing\n");
    working.totalSeconds = FourAxisContours::SecondsSince(start);
    return working;
}

// Runs the phases in sequence, each consuming the result of the one before, and leaves early at
// two points: when no layer has enough rest material, and when the planned rest forms no machining
// region. Errors from a phase propagate, so no partial result is returned.
MiddleStageResult RunMiddleStage(const FourAxisContours::FourAxisMesh& mesh,
                                 const FourAxisContours::SlicedContours& slices,
                                 const FourAxisContours::FinishStageSettings& finish,
                                 const FourAxisContours::MiddleStageSettings& middle,
                                 const PlanningFrame& frame, const std::filesystem::path& directory)
{
    // Comes first so that bad settings are rejected before the output directory is created.
    FourAxisContours::ValidateMiddleStageSettings(middle);
    const FourAxisContours::SteadyClock::time_point start = FourAxisContours::SteadyClock::now();
    MiddleStageResult working;
    working.programPath = directory / "middle.gcode";
    std::filesystem::create_directories(directory);
    const ToolGeometry& tool = middle.middleTool;
    const float tipRadius = float(0.5 * tool.tipDiameter);
    const float toolLength = float(tool.overallLength);

    MiddleRestBoundaries rest;
    {
        const FourAxisContours::MdsLayerSet boundaryA = middleBoundaryA(slices, finish, middle);
        rest = BuildMiddleRestBoundaries(boundaryA, slices, frame, mesh, middle);
    }
    working.boundarySeconds = FourAxisContours::SecondsSince(start);
    if (rest.restLayers.empty())
        return ReportNoRestRegions(working, start);

    const FourAxisContours::SteadyClock::time_point offsetStart =
        FourAxisContours::SteadyClock::now();
    const Path4d::Planner restPlanner(MiddleRestPlannerParameters(middle));
    // The full planning input is passed together with the set of layers that have rest material,
    // and the poses are then filtered against the same set, so that the later phases work on those
    // layers only.
    Path4d::RoughingPlanningResult offsets =
        restPlanner.BuildMiddleOffsets(rest.planningInput, &rest.restLayers);
    KeepRestLayerPoses(offsets, rest.restLayers);
    working.offsetSeconds = FourAxisContours::SecondsSince(offsetStart);

    const FourAxisContours::SteadyClock::time_point selectStart =
        FourAxisContours::SteadyClock::now();
    // The offsets are moved into the selection and must not be read afterwards. The mesh is passed
    // in its own coordinates here, unlike the one given to the connector below.
    const Path4d::ThreeSliceSelection selection = Path4d::MiddleToolThreeSliceData::Select(
        std::move(offsets), FourAxisContours::TriangleMesh{mesh.vertices, mesh.triangles},
        tipRadius, toolLength, true);
    working.selectSeconds = FourAxisContours::SecondsSince(selectStart);
    // Lies outside both neighbouring timers, so its time counts only towards totalSeconds. It has
    // to precede the intersections, which build on the selection.
    CheckMiddleSelection(selection);

    const FourAxisContours::SteadyClock::time_point intersectionStart =
        FourAxisContours::SteadyClock::now();
    // Takes the rest polygons by pointer, so rest must stay alive and unchanged during the call.
    Path4d::ThreeSliceRestIntersections intersections =
        Path4d::MiddleToolThreeSliceRest::BuildIntersections(selection, tipRadius, &rest.restPaths);
    working.intersectionSeconds = FourAxisContours::SecondsSince(intersectionStart);

    const FourAxisContours::SteadyClock::time_point regionStart =
        FourAxisContours::SteadyClock::now();
    Path4d::Stage4RegionSettings regionSettings;
    // The same 15 is used for the connector's direction tolerance further down; consider both when
    // changing either.
    regionSettings.LocalOrientationTolerance = 15.0;
    regionSettings.MaxContinuousTurn = 30.0;
    regionSettings.RegionAdjacencyDistance = 1.0;
    regionSettings.LinkAdjacentLayers = true;
    Path4d::Stage4RegionResult regions =
        Path4d::MiddleToolStage4Regions::Build(std::move(intersections.Segments), regionSettings);
    working.regionSeconds = FourAxisContours::SecondsSince(regionStart);
    // Rest layers do not guarantee regions, as the selection and intersections can still leave
    // nothing to machine. Stopping here keeps an empty path from the connector and the writer, and
    // WriteMiddleProgram throws for one.
    if (regions.MachiningRegionCount == 0)
        return ReportNoRestRegions(working, start);

    const FourAxisContours::SteadyClock::time_point connectionStart =
        FourAxisContours::SteadyClock::now();
    Path4d::Stage4ConnectionSettings connectionSettings;
    connectionSettings.sameDirectionToleranceDeg = 15.0;
    connectionSettings.safetyMargin = 1.0;
    connectionSettings.sweepStep = 0.02;
    connectionSettings.maxDirectLinkLength = 2.0;
    connectionSettings.shortRetractTrial = middle.shortRetracts;
    // The region segments are in the planning frame, so the mesh is transformed to match before
    // the two are used together. The segments are moved out, leaving regions without them.
    Path4d::Stage4ConnectionResult connection = Path4d::MiddleToolStage4Connector::Build(
        std::move(regions.Segments), MeshInPlanningFrame(mesh, frame), tool, connectionSettings);
    working.connectedSegments = std::move(connection.segments);
    // Copies just the counter base of the connection result. The segment list was moved out on the
    // line before, which does not touch the counters.
    working.connectionStats = static_cast<const Path4d::Stage4ConnectionCounters&>(connection);
    ReportMiddleConnection(working.connectionStats, middle.shortRetracts);
    working.connectionSeconds = FourAxisContours::SecondsSince(connectionStart);

    const FourAxisContours::SteadyClock::time_point writeStart =
        FourAxisContours::SteadyClock::now();
    // Reads the list already stored in working, so the returned segments and the written program
    // come from the same data.
    Path4d::MiddleToolStage4Connector::WriteGCode(working.connectedSegments, working.programPath,
                                                  tool, double(middle.middleFeedRate), true);
    working.writeSeconds = FourAxisContours::SecondsSince(writeStart);
    // Measured from the stage start rather than summed, so it also includes the work between the
    // phase timers.
    working.totalSeconds = FourAxisContours::SecondsSince(start);
    return working;
}

} // namespace Path4d
