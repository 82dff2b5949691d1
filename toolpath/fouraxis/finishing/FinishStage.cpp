// The finishing stage: tool-safe contours and closed regions per layer, the
// finishing planner's closed backbone (assembled with its reachable
// contours for untapered cutters), the bridge cleanup, the connections and
// the export. The collision model is built for every cutter: the planning
// and routing use it for tapered cutters only, the program validation for
// every kind, so no finishing program is written unproven.

#include "toolpath/fouraxis/finishing/FinishStage.h"
#include "toolpath/fouraxis/FourAxisReport.h"
#include "toolpath/fouraxis/contours/FinishPlanner.h"
#include "toolpath/fouraxis/contours/FinishToolSafeContours.h"
#include "toolpath/fouraxis/contours/LayerClosedRegions.h"
#include "toolpath/fouraxis/contours/LayerContourSelection.h"
#include "toolpath/fouraxis/contours/MdsAssembly.h"
#include "toolpath/fouraxis/contours/RobustOuterContours.h"
#include "toolpath/fouraxis/contours/SteadySeconds.h"
#include "toolpath/fouraxis/finishing/BridgeCleanup.h"
#include "toolpath/fouraxis/finishing/FinishConnections.h"
#include "toolpath/fouraxis/finishing/FinishMdsLayerSets.h"
#include "toolpath/fouraxis/finishing/FinishProgramExport.h"
#include "toolpath/fouraxis/finishing/FinishStageHooks.h"
#include "toolpath/fouraxis/finishing/FinishStageMessages.h"
#include "toolpath/fouraxis/finishing/FinishStageSteps.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace FourAxisFinishing {

namespace {

// This choice splits the whole stage. Tapered cutters get the sliced profile, the planning mesh
// and G1 simplification; the others get the material boundary, the reachable contours and the
// bridge cleanup.
bool taperedKind(const ToolGeometry& tool)
{
    return tool.kind == 2 || tool.kind == 3;
}

void reportBackbone(const FourAxisContours::PlanningResult& backbone)
{
    std::uint64_t withPaths = 0, unmachinable = 0, atoms = 0;
    for (std::size_t i = 0; i < backbone.layer_stats.size(); ++i) {
        // The index is checked because layer_segments may be shorter than layer_stats; a layer
        // without an entry counts as having no path.
        if (i < backbone.layer_segments.size() && !backbone.layer_segments[i].empty())
            ++withPaths;
        unmachinable += backbone.layer_stats[i].unmachinable;
        atoms += backbone.layer_stats[i].atomic_segments;
    }
    FourAxis::Report(FourAxis::ReportStream::Error,
                     fmt::format("Finish MDS backbone: input layers={}, layers with paths={}, "
                                 "inaccessible atoms={}/{}\n",
                                 backbone.layers.size(), withPaths, unmachinable, atoms));
}

std::uint64_t segmentPoses(const FourAxisContours::MdsLayerSet& set)
{
    std::uint64_t poses = 0;
    for (const FourAxisContours::MdsLayer& layer : set.layers)
        for (const std::vector<FourAxisContours::PipelinePose>& segment : layer.segments)
            poses += segment.size();
    return poses;
}

// The mesh sliced half a shank either side: a tapered cutter's collision
// profile.
struct TaperedProfile
{
    FourAxisContours::LayerContours minus, plus;
};

TaperedProfile taperedProfile(const std::vector<ToolCollision::MeshSlicerTriangle>& triangles,
                              const glm::vec3& sliceNormal,
                              const FourAxisContours::FinishStageSettings& settings)
{
    const ToolGeometry& tool = settings.finishTool;
    // The two slicings are shifted by this radius in opposite directions: a 6 mm shank gives
    // offsets of -3 and +3.
    const float r = float(0.5 * tool.shankDiameter);
    TaperedProfile profile;
    profile.minus = FourAxisContours::ExtractRobustOuterContours(
        triangles, sliceNormal, settings.layerSpacing, 1e-5f, nullptr, false, -r);
    profile.plus = FourAxisContours::ExtractRobustOuterContours(
        triangles, sliceNormal, settings.layerSpacing, 1e-5f, nullptr, false, r);
    // The tool stores the half angle, so it is doubled for the message: 5 degrees is reported as
    // 10.
    FourAxis::Report(FourAxis::ReportStream::Error,
                     fmt::format("Finish tapered collision profile: radius={:g} mm, included "
                                 "angle={:g} deg\n",
                                 r, 2.0 * tool.taperHalfAngle));
    return profile;
}

// Tool-safe contours, closed regions, backbone input, material boundary.
struct FinishRegions
{
    FourAxisContours::LayerContours toolSafe;
    FourAxisContours::LayerFrame layerFrame;
    std::vector<FourAxisContours::RegionBridge> bridges;
    FourAxisContours::LayerContours backboneInput, materialBoundary;
};

// Works as a chain in which each step feeds the next: slices to tool-safe contours, those to
// closed regions, the largest region of a layer to the backbone input, and that to the material
// boundary. The profile is not const because its two contour sets are handed on by plain pointer.
FinishRegions finishRegions(const FourAxisContours::SlicedContours& slices,
                            const FourAxisContours::FinishStageSettings& settings,
                            TaperedProfile& profile)
{
    const ToolGeometry& tool = settings.finishTool;
    const bool tapered = taperedKind(tool);
    const float tipRadius = float(0.5 * tool.tipDiameter);
    const glm::vec3 sliceNormal = slices.direction;
    FinishRegions regions;
    // Kind 1 is described by its tip radius alone. Other kinds pass the whole tool with both
    // profile slicings, which RunFinishStage fills for kinds 2 and 3 and otherwise leaves
    // default-constructed.
    regions.toolSafe =
        tool.kind == 1
            ? FourAxisContours::BuildFinishToolSafeContours(slices.layers, sliceNormal, tipRadius,
                                                            settings.layerSpacing)
            : FourAxisContours::BuildFinishToolSafeContours(slices.layers, sliceNormal, tool,
                                                            settings.layerSpacing, &profile.minus,
                                                            &profile.plus, true);
    regions.layerFrame = FourAxisContours::MakeLayerFrame(sliceNormal);
    // The bridges are collected as a by-product here and stay in the result until cleanUpBridges
    // uses them.
    const FourAxisContours::LayerContours closedRegions =
        FourAxisContours::BuildClosedRegionContours(regions.toolSafe, regions.layerFrame,
                                                    double(0.1f), &regions.bridges);
    FourAxisContours::SelectLargestLayerContours(regions.backboneInput, closedRegions, sliceNormal);
    // Tapered cutters leave the boundary empty, since their assembly does not read it. For the
    // others the backbone input is offset by the tip radius, so a 2 mm tip gives 1 mm.
    if (!tapered)
        FourAxisContours::OffsetLayerContours(regions.materialBoundary, regions.backboneInput,
                                              sliceNormal, double(tipRadius));
    // The boundary is tested for untapered cutters alone; without that condition every tapered
    // cutter would end in this exception.
    if (regions.backboneInput.empty() || (!tapered && regions.materialBoundary.empty()))
        throw std::runtime_error(FinishStageMessages::NoMaterialBoundary);
    return regions;
}

// The backbone alone for tapered cutters; for the others assembled with
// the reachable contours. Returns the reachable contours' seconds.
double assembleFinishLayers(FourAxisContours::MdsLayerSet& assembled,
                            const FourAxisContours::FinishPlanner& planner,
                            const FourAxisContours::PlanningResult& backbone,
                            const FinishRegions& regions,
                            const FourAxisContours::SlicedContours& slices,
                            const FourAxisContours::FinishStageSettings& settings,
                            const PlanningFrame& frame)
{
    const ToolGeometry& tool = settings.finishTool;
    const glm::vec3 sliceNormal = slices.direction;
    // No reachable contours are computed on this path, hence the 0 seconds. In both cases the
    // result goes to assembled, whose valid flag the caller tests.
    if (taperedKind(tool)) {
        AssembleTaperedFinishLayerSet(assembled, backbone, sliceNormal, tool);
        return 0.0;
    }
    const FourAxisContours::SteadyClock::time_point reachableStart =
        FourAxisContours::SteadyClock::now();
    const FourAxisContours::PlanningResult reachable =
        planner.ComputeReachableContours(regions.toolSafe, sliceNormal, &frame);
    // Taken before the layer sets are built, so the figure covers the reachable contours and not
    // the assembly.
    const double reachableSeconds = FourAxisContours::SecondsSince(reachableStart);
    FourAxisContours::MdsLayerSet backboneSet, reachableSet;
    // Both plans are converted with the same slice normal and flag before they are merged, the
    // backbone first and the reachable contours second.
    BuildFinishMdsLayerSet(backboneSet, backbone, sliceNormal, false);
    BuildFinishMdsLayerSet(reachableSet, reachable, sliceNormal, false);
    FourAxisContours::AssembleMdsLayers(assembled, backboneSet, reachableSet,
                                        regions.materialBoundary, regions.toolSafe, sliceNormal,
                                        settings.atomicSpacing, float(0.5 * tool.tipDiameter),
                                        float(tool.overallLength));
    return reachableSeconds;
}

void cleanUpBridges(FourAxisContours::MdsLayerSet& assembled, const FinishRegions& regions,
                    const FourAxisContours::FinishStageSettings& settings)
{
    const ToolGeometry& tool = settings.finishTool;
    // The bridges come from the closed regions, while the tool-safe contours are the ones made
    // before those regions were built. The counts are copied into the assembly so that they travel
    // with the stage's result.
    const FinishBridgeCounts counts =
        CleanUpFinishBridges(assembled, regions.bridges, regions.toolSafe, settings.atomicSpacing,
                             float(0.5 * tool.tipDiameter), float(tool.overallLength));
    assembled.bridgeCandidates = counts.candidates;
    assembled.bridgesAccepted = counts.accepted;
    assembled.bridgesSkippedShort = counts.skippedShort;
    assembled.bridgesSkippedClearance = counts.skippedClearance;
    assembled.bridgesSkippedDirection = counts.skippedDirection;
}

// Adds up the per-layer counters that the connection step leaves in the set, so it has to run
// after ConnectFinishLayers.
void reportConnections(const FourAxisContours::MdsLayerSet& working, bool fastValidation)
{
    std::uint64_t reused = 0, dropped = 0, repaired = 0, stable = 0, bypassed = 0, direct = 0,
                  lifted = 0, retracts = 0;
    for (const FourAxisContours::MdsLayer& layer : working.layers) {
        reused += layer.reusedChainEdges;
        dropped += layer.droppedContacts;
        repaired += layer.repairedContacts;
        stable += layer.stableAxisContacts;
        bypassed += layer.bypassedCornerEdges;
        direct += layer.directLinks;
        lifted += layer.liftedLinks;
        retracts += layer.safetyRetracts;
    }
    FourAxis::Report(FourAxis::ReportStream::Error,
                     fmt::format("Finish planning sweeps reused: {} chain edges\n", reused));
    // The remaining two messages are about FAST validation, so other runs report the reused edges
    // and stop here.
    if (!fastValidation)
        return;
    FourAxis::Report(FourAxis::ReportStream::Error,
                     fmt::format("Finish FAST selected-contact filter: dropped {} contacts; "
                                 "repaired {}; stable-axis contacts {}; bypassed {} corner "
                                 "edges\n",
                                 dropped, repaired, stable, bypassed));
    FourAxis::Report(FourAxis::ReportStream::Error,
                     fmt::format("Finish FAST local links: direct {}; lifted {}; safety "
                                 "retracts {}\n",
                                 direct, lifted, retracts));
}

// Connections on a working copy, which then replaces the assembly.
void connectFinishLayers(FourAxisContours::MdsLayerSet& assembled, const FinishRegions& regions,
                         const FourAxisContours::FinishStageSettings& settings,
                         const std::shared_ptr<ToolCollision::Mesh>& planningMesh)
{
    const ToolGeometry& tool = settings.finishTool;
    const FourAxisContours::SteadyClock::time_point connectionStart =
        FourAxisContours::SteadyClock::now();
    // Working on a copy means that an exception during the connection leaves the assembly as it
    // was. Timings and bridge counts already stored in the assembly are copied along and survive
    // the replacement at the end.
    FourAxisContours::MdsLayerSet working = assembled;
    working.poseCount = 0;
    // The point that the set's transform takes to the origin: solving R * x + t = 0 gives x =
    // -(transposed R * t). Without rotation, a translation of (0, 0, -20) gives (0, 0, 20).
    const glm::vec3 centre = -(glm::transpose(working.rotation) * working.translation);
    FinishConnectionSettings connection;
    connection.fastValidation = settings.fastValidation;
    // Null for untapered cutters, which are connected without a collision model.
    connection.collisionMesh = planningMesh;
    connection.tool = &tool;
    // Points into regions, as tool above points into settings; both belong to the caller and
    // outlive the connection settings.
    connection.layerContours = &regions.toolSafe;
    connection.fallbackRadius = 150.0f;
    connection.dynamicSafetyRadius = settings.dynamicSafetyRadius;
    connection.axisOrigin = centre;
    connection.layerFrame = regions.layerFrame;
    connection.safetyClearance = settings.safetyClearance;
    // Computed from the layers as they stand before they are connected, so it must come before the
    // call to ConnectFinishLayers.
    connection.globalSafetyRadius = FinishStageSafetyRadius(
        working, regions.toolSafe, settings, planningMesh.get(), centre, regions.layerFrame);
    connection.atomicSpacing = settings.atomicSpacing;
    connection.toolLength = float(tool.overallLength);
    connection.taperedTool = taperedKind(tool);
    ConnectFinishLayers(working, connection);
    reportConnections(working, settings.fastValidation);
    // The count was set to 0 above and is taken afresh from the segments, so it matches the layers
    // after connection.
    working.poseCount = segmentPoses(working);
    assembled = std::move(working);
    // Has to follow the move, which would otherwise overwrite it with the value held by the
    // working copy.
    assembled.connectionSeconds = FourAxisContours::SecondsSince(connectionStart);
}

// Writes the program, proven against `model`, and keeps the export's
// figures in the assembly.
void exportFinishProgram(FourAxisContours::MdsLayerSet& assembled,
                         const std::filesystem::path& programPath, const FinishRegions& regions,
                         const FourAxisContours::FinishStageSettings& settings,
                         const std::shared_ptr<ToolCollision::Mesh>& planningMesh,
                         const std::shared_ptr<ToolCollision::Mesh>& model)
{
    const ToolGeometry& tool = settings.finishTool;
    FinishExportSettings exportSettings;
    exportSettings.fastValidation = settings.fastValidation;
    // Null for untapered cutters. DynamicSafetyRadius then uses the contour extents even in FAST
    // validation, and AdjacentLayerDirectLinkClear leaves out the swept test and relies on the
    // contours.
    exportSettings.collisionMesh = planningMesh;
    // Both conditions are needed: an untapered cutter is exported without simplification even if
    // the setting asks for it.
    exportSettings.g1Simplification = taperedKind(tool) && settings.g1Simplification;
    // The report at the end of this method spells this value out as text, so the two must be
    // changed together.
    exportSettings.g1ChordTolerance = 0.004f;
    exportSettings.adaptiveLayerLinks = settings.adaptiveLayerLinks;
    exportSettings.adaptiveLinkMaxDistance = settings.adaptiveLinkMaxDistance;
    exportSettings.adaptiveLinkMaxAngle = settings.adaptiveLinkMaxAngle;
    exportSettings.dynamicSafetyRadius = settings.dynamicSafetyRadius;
    exportSettings.safetyClearance = settings.safetyClearance;
    exportSettings.stockRadius = settings.stockRadius;
    exportSettings.standingAllowance = settings.standingAllowance;
    exportSettings.layerContours = &regions.toolSafe;
    // Unlike collisionMesh this is set for every cutter, which is how an untapered program is
    // validated although it was planned without the model.
    exportSettings.validationMesh = model;
    // Runs on the connected layers before the clock starts, so its time is not part of
    // exportSeconds.
    RunFinishExportHook(assembled);

    const FourAxisContours::SteadyClock::time_point exportStart =
        FourAxisContours::SteadyClock::now();
    FinishExportStats stats;
    // If the export throws, none of its figures reach the assembly, since they are copied
    // afterwards.
    ExportFinishProgram(stats, assembled, programPath, tool, exportSettings, settings.feedRate);
    assembled.exportSeconds = FourAxisContours::SecondsSince(exportStart);
    assembled.directLayerLinks = stats.directLayerLinks;
    assembled.retractLayerLinks = stats.retractLayerLinks;
    assembled.retractRadiusMin = stats.retractRadiusMin;
    assembled.retractRadiusMax = stats.retractRadiusMax;
    assembled.retractRadiusAvg = stats.retractRadiusAvg;
    FourAxis::Report(FourAxis::ReportStream::Error,
                     fmt::format("Finish in-layer G1 simplification: retained {}/{} cutting poses "
                                 "({})\n",
                                 stats.retainedCuttingPoses, stats.sourceCuttingPoses,
                                 exportSettings.g1Simplification
                                     ? "enabled, 0.004 mm chord tolerance"
                                     : "disabled"));
}

} // namespace

// Control runs straight down: contours and regions, model and planner, backbone, assembly, bridge
// cleanup, connection, export. Missing slices, a missing boundary or an invalid assembly throw
// before the output directory is created, so those failures leave nothing on disk.
FinishStageResult RunFinishStage(const FourAxisContours::SlicedContours& slices,
                                 const std::vector<ToolCollision::MeshSlicerTriangle>& triangles,
                                 const FourAxisContours::FinishStageSettings& settings,
                                 const PlanningFrame& frame, const std::filesystem::path& directory)
{
    if (slices.layers.empty())
        throw std::runtime_error(FinishStageMessages::SlicesEmpty);
    const FourAxisContours::SteadyClock::time_point stageStart =
        FourAxisContours::SteadyClock::now();
    const bool tapered = taperedKind(settings.finishTool);
    const glm::vec3 sliceNormal = slices.direction;
    // Stays default-constructed for untapered cutters; it is still passed on, and kind 1 does not
    // look at it.
    TaperedProfile profile;
    if (tapered)
        profile = taperedProfile(triangles, sliceNormal, settings);
    const double profileSeconds = FourAxisContours::SecondsSince(stageStart);

    const FourAxisContours::SteadyClock::time_point regionStart =
        FourAxisContours::SteadyClock::now();
    const FinishRegions regions = finishRegions(slices, settings, profile);
    const double regionSeconds = FourAxisContours::SecondsSince(regionStart);

    // The model of the workpiece: planning and routing for tapered cutters,
    // program validation for every cutter.
    const auto model = std::make_shared<ToolCollision::Mesh>(triangles, frame);
    // One model under two names: this one is null for untapered cutters and so switches the model
    // off for planning and connection, while model itself goes to the export in either case.
    const std::shared_ptr<ToolCollision::Mesh> planningMesh = tapered ? model : nullptr;
    const FourAxisContours::FinishPlanner planner(
        FinishStagePlannerParameters(settings, sliceNormal, planningMesh));

    const FourAxisContours::SteadyClock::time_point backboneStart =
        FourAxisContours::SteadyClock::now();
    // Takes three sets of contours: the largest closed regions as input, the tool-safe contours
    // and the original slices. The same planner serves assembleFinishLayers later, so both plans
    // share their parameters.
    const FourAxisContours::PlanningResult backbone = planner.ComputeClosedBackboneContours(
        regions.backboneInput, regions.toolSafe, slices.layers, sliceNormal, &frame);
    reportBackbone(backbone);
    // Read after the report, so the time of writing that message is included.
    const double backboneSeconds = FourAxisContours::SecondsSince(backboneStart);

    FourAxisContours::MdsLayerSet assembled;
    const double reachableSeconds =
        assembleFinishLayers(assembled, planner, backbone, regions, slices, settings, frame);

    const FourAxisContours::SteadyClock::time_point checkStart =
        FourAxisContours::SteadyClock::now();
    // Tested before the assembly is used further, so that cleanup, connection and export can count
    // on a valid set.
    if (!assembled.valid)
        throw std::runtime_error(FinishStageMessages::NoExportableToolpath);
    // Counts the layers that hold at least one segment; a layer left without segments shows up as
    // the gap between the two numbers of the message.
    const auto prepared =
        std::count_if(assembled.layers.begin(), assembled.layers.end(),
                      [](const FourAxisContours::MdsLayer& l) { return !l.segments.empty(); });
    FourAxis::Report(FourAxis::ReportStream::Error,
                     fmt::format("Finish MDS assembly: prepared layers={}/{}\n", prepared,
                                 assembled.layers.size()));
    // Stored after assembly, when the set exists, and before the connection step, which copies the
    // set and so carries these figures along.
    assembled.profileSlicingSeconds = profileSeconds;
    assembled.regionSeconds = regionSeconds;
    assembled.backboneSeconds = backboneSeconds;
    assembled.reachableSeconds = reachableSeconds;
    assembled.assemblyCheckSeconds = FourAxisContours::SecondsSince(checkStart);

    const FourAxisContours::SteadyClock::time_point bridgeStart =
        FourAxisContours::SteadyClock::now();
    // Comes before the connection so that the layers are joined in their cleaned form. For tapered
    // cutters it is skipped, the bridge counts are not touched, and the time below is close to
    // zero.
    if (!tapered)
        cleanUpBridges(assembled, regions, settings);
    assembled.bridgeCleanupSeconds = FourAxisContours::SecondsSince(bridgeStart);

    connectFinishLayers(assembled, regions, settings, planningMesh);

    // An existing directory is not an error here. The file name is fixed, so two runs with the
    // same directory use the same program path.
    std::filesystem::create_directories(directory);
    FinishStageResult result;
    result.programPath = directory / "finish_toolpath.gcode";
    exportFinishProgram(assembled, result.programPath, regions, settings, planningMesh, model);
    // Moved after the export because that step still writes its link counts, retract radii and
    // time into the assembly.
    result.assembly = std::move(assembled);
    return result;
}

} // namespace FourAxisFinishing
