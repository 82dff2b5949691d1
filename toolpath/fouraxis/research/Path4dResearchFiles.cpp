// The research files of the Path4d planner: the pose table with each pose's
// toolpath kind, one program per kind with its tool line and radial-layer
// marks, and the summary with the roughing keys.

#include "toolpath/fouraxis/research/Path4dResearchFiles.h"
#include "toolpath/fouraxis/FourAxisToolLine.h"
#include "toolpath/fouraxis/research/ResearchFileText.h"
#include "toolpath/fouraxis/research/ResearchMotion.h"

#include <cmath>
#include <iterator>
#include <stdexcept>

namespace FourAxisResearch {
namespace {

// Takes the raw integer, so a value outside the two enumerators still prints as "unknown" instead
// of stopping the export. The same word goes into the CSV column path_kind, the first header line
// and the PATH mark, so changing it here changes all three.
const char* kindWord(std::int32_t kind)
{
    switch (kind) {
    case std::int32_t(Path4d::ToolpathKind::Roughing):
        return "roughing";
    case std::int32_t(Path4d::ToolpathKind::Finishing):
        return "finishing";
    default:
        return "unknown";
    }
}

// Follows the cases of kindWord, but yields the name that appendHeader passes on to
// FourAxisToolLine. A new toolpath kind needs a case in both switches, or it comes out as unknown.
const char* toolName(std::int32_t kind)
{
    switch (kind) {
    case std::int32_t(Path4d::ToolpathKind::Roughing):
        return "Roughing Tool";
    case std::int32_t(Path4d::ToolpathKind::Finishing):
        return "Finishing Tool";
    default:
        return "Unknown Tool";
    }
}

// Everything but Axial reads as "rotary". Plan branches the same way, so the word names the
// strategy that was run.
const char* roughingStrategyWord(Path4d::RoughingStrategyKind strategy)
{
    return strategy == Path4d::RoughingStrategyKind::Axial ? "axial" : "rotary";
}

// Writes the program's opening: the comment block, the tool line, then the modal setup. Measured
// figures and counts come from the result r, settings from p. fmt pairs arguments with
// placeholders by position, so a line added to the text needs its argument at the same place in
// the list; two swapped floats would still format without an error.
void appendHeader(fmt::memory_buffer& out, const Path4d::RoughingPlanningResult& r,
                  const Path4d::RestPlannerParameters& p, Path4d::ToolpathKind kind)
{
    fmt::format_to(std::back_inserter(out),
                   "; Simultaneous four-axis research toolpath ({})\n"
                   "; CL coordinates are in the planning/workpiece frame.\n"
                   "; Calibrate axis signs, rotary zero and fixture offsets before machining.\n"
                   "; Planning time seconds: {:.3f}\n"
                   "; Finishing processing seconds: {:.3f}\n"
                   "; Roughing generation seconds: {:.3f}\n"
                   "; Roughing assembly seconds: {:.3f}\n"
                   "; Roughing surface seconds: {:.3f}\n"
                   "; Roughing grid seconds: {:.3f}\n"
                   "; Roughing path search seconds: {:.3f}\n"
                   "; OpenMP workers: {}\n"
                   "; Tool length mm: {:.3f}\n"
                   "; Finishing tool radius mm: {:.3f}\n"
                   "; Roughing tool radius mm: {:.3f}\n"
                   "; Cylinder stock radius mm: {:.3f}\n"
                   "; Cylinder stock cutter radius mm: {:.3f}\n"
                   "; Roughing segment spacing mm: {:.3f}\n"
                   "; Roughing safe clearance mm: {:.3f}\n"
                   "; Roughing radial layers: {}\n"
                   "; Roughing outer A samples per circle: {}\n"
                   "; Roughing inner A samples per circle: {}\n"
                   "; Roughing angular milling spacing mm: {:.3f}\n"
                   "; Roughing covered cells: {}\n"
                   "; Roughing obstacle cells: {}\n"
                   "; Roughing unreachable cells: {}\n"
                   "; Roughing retract components: {}\n"
                   "; Roughing strategy: {}\n",
                   kindWord(std::int32_t(kind)), r.PlanningSeconds, r.FinishingProcessingSeconds,
                   r.RoughingGenerationSeconds, r.RoughingAssemblySeconds, r.RoughingSurfaceSeconds,
                   r.RoughingGridSeconds, r.RoughingPathSearchSeconds, r.OpenMpWorkers,
                   p.ToolLength, p.ToolTipRadius, p.RoughingToolRadius, r.CylinderStockRadius,
                   r.CylinderStockCutterRadius, p.RoughingSegmentSpacing, p.RoughingSafeClearance,
                   r.RoughingRadialLayerCount, r.RoughingAngleSampleCount,
                   r.RoughingMinimumAngleSampleCount, r.RoughingAngularMillingSpacing,
                   r.RoughingCoveredCellCount, r.RoughingObstacleCellCount,
                   r.RoughingUnreachableCellCount, r.RoughingRetractComponentCount,
                   roughingStrategyWord(p.RoughingStrategy));
    // Only the geometry depends on the kind, and any kind other than Roughing takes the finishing
    // tool. The length passed below is the one ToolLength for both.
    const ToolGeometry& tool =
        kind == Path4d::ToolpathKind::Roughing ? p.RoughingTool : p.FinishingTool;
    const std::string toolLine = FourAxis::FourAxisToolLine(
        "four_axis_cylindrical", toolName(std::int32_t(kind)), tool, p.ToolLength);
    // The line is copied as plain characters and not used as a format string, so braces inside it
    // would do no harm. Nothing is put between it and G21, so it has to bring its own line break.
    out.append(toolLine.data(), toolLine.data() + toolLine.size());
    // Millimetres, absolute coordinates and feed per minute, then the change to tool 1. Both kinds
    // call tool 1, as each program holds a single kind and therefore a single tool.
    fmt::format_to(std::back_inserter(out), "G21\nG90\nG94\nT1 M6\n");
}

} // namespace

// Writes one row per pose in list order, roughing and finishing together, unlike WriteGCode, which
// filters by kind. A result without poses gives a file with only the column names and does not
// throw.
void WriteCsv(const Path4d::RoughingPlanningResult& result, const std::filesystem::path& path)
{
    fmt::memory_buffer out;
    // Fifteen columns: the first four are filled in the loop below, the other eleven by
    // AppendPoseFields. A change to the columns has to be made in both places.
    fmt::format_to(std::back_inserter(out),
                   "index,layer,path_kind,motion,cc_x,cc_y,cc_z,cl_x,cl_y,cl_z,dir_x,dir_y,dir_z,"
                   "angle_deg,angle_unwrapped_deg\n");
    // Runs on across both kinds, so a row's index is the pose's position in result.Poses.
    std::uint64_t index = 0;
    for (const Path4d::ToolPose& pose : result.Poses) {
        // The fourth field ends without a comma, so the text from AppendPoseFields has to open
        // with one.
        fmt::format_to(std::back_inserter(out), "{},{},{},{}", index++, pose.Slice,
                       kindWord(std::int32_t(pose.Kind)),
                       FourAxisResearch::MotionWord(std::int32_t(pose.Motion)));
        AppendPoseFields(out, pose.ContactPoint, pose.ToolPosition, pose.ToolDirection, pose.Angle,
                         pose.UnwrappedAngle);
        out.push_back('\n');
    }
    // The whole table is built in memory and handed over in one call, so an error while formatting
    // a row comes before the file is dealt with.
    WriteResearchFile(path, out, "Unable to write CSV file: ");
}

// Goes through the pose list up to twice: once to make sure the kind occurs, then to write its
// poses in list order with the marks between them. Poses of the other kind are skipped without
// leaving a trace in the program.
void WriteGCode(const Path4d::RoughingPlanningResult& result,
                const Path4d::RestPlannerParameters& parameters, const std::filesystem::path& path,
                Path4d::ToolpathKind kind)
{
    // Checked before anything is written: a program without its path block
    // would look like a finished file.
    bool any = false;
    for (const Path4d::ToolPose& pose : result.Poses)
        any = any || pose.Kind == kind;
    // An empty pose list ends here too, because the flag then keeps its initial false.
    if (!any)
        throw std::runtime_error("Requested toolpath kind has no poses: " + path.string());

    fmt::memory_buffer out;
    appendHeader(out, result, parameters, kind);
    // Levels below zero are never announced, so -1 differs from every level that can be, and the
    // first roughing cut with a level gets its mark.
    std::int32_t announcedLayer = -1;
    bool started = false;
    for (const Path4d::ToolPose& pose : result.Poses) {
        if (pose.Kind != kind)
            continue;
        const bool cut = pose.Motion == Path4d::PoseMotion::Cut;
        // Only roughing cuts announce a layer; transfers and poses with a negative level pass
        // without one. The level is compared with the last announced one alone, so cuts on levels
        // 0, 0, 1, 0 give three marks: 0, 1 and 0 again.
        if (kind == Path4d::ToolpathKind::Roughing && cut && pose.OffsetLevel >= 0 &&
            pose.OffsetLevel != announcedLayer) {
            const glm::vec3& cl = pose.ToolPosition;
            // The radius is the distance of this first cut's tool position from the Z axis,
            // measured and not taken from a setting: a position with x 3 and y 4 prints 5.00000.
            // Later cuts on the same level do not change it.
            fmt::format_to(std::back_inserter(out), ";@KSW|RADIAL_LAYER|index={}|radius={:.5f}\n",
                           pose.OffsetLevel, std::sqrt(cl.x * cl.x + cl.y * cl.y));
            announcedLayer = pose.OffsetLevel;
        }
        // Runs once, at the first pose of the kind. If that pose is already a cut with a level,
        // its layer mark stands before the PATH mark.
        if (!started) {
            fmt::format_to(std::back_inserter(out), ";@KSW|PATH|kind={}\n",
                           kindWord(std::int32_t(kind)));
            // The first pose goes out twice, here as a non-cutting move and below with its own
            // motion. A program that opens on a cut thus still has a line that brings the tool to
            // the start.
            AppendMotionLine(out, false, pose.ToolPosition, pose.UnwrappedAngle, 0.0f);
            started = true;
        }
        // The unwrapped angle keeps counting past a full circle. A step from 350 to 370 degrees
        // stays a turn of 20; with the wrapped values 350 and 10 it would read as a turn of 340
        // the other way.
        AppendMotionLine(out, cut, pose.ToolPosition, pose.UnwrappedAngle, parameters.FeedRate);
    }
    // M30 ends the program. The buffer is handed to the file writer only now, with the path block
    // complete.
    fmt::format_to(std::back_inserter(out), "M30\n");
    WriteResearchFile(path, out, "Unable to write G-code file: ");
}

// Writes two parts into one file: key and value lines, then a comma-separated table with a row per
// layer. Requested settings come from p, and what the plan chose or measured comes from r.
void WriteSummary(const Path4d::RoughingPlanningResult& r, const Path4d::RestPlannerParameters& p,
                  const std::filesystem::path& path)
{
    fmt::memory_buffer out;
    // The generic value parameter lets words, numbers and vectors share one call, and
    // AppendSummaryLine settles how each is printed. The buffer is captured by reference, so the
    // lines land in the order of the calls.
    const auto line = [&out](const char* key, const auto& value) {
        FourAxisResearch::AppendSummaryLine(out, key, value);
    };
    line("connection_strategy",
         FourAxisResearch::ConnectionStrategyWord(std::int32_t(p.ConnectionStrategy), false));
    line("orientation_mode", p.OptimizeOrientation ? "optimized" : "forced");
    line("requested_slice_direction", p.SliceDirection);
    line("selected_rotation_axis", r.SelectedRotationAxis);
    line("planning_translation", r.Frame.translation);
    line("layer_height_mm", p.LayerHeight);
    line("atomic_spacing_mm", p.AtomicSpacing);
    // A literal, read from neither p nor r, so it stays 5 whatever the settings are.
    line("direction_step_deg", 5);
    line("tool_tip_radius_mm", p.ToolTipRadius);
    line("tool_shank_radius_mm", p.ToolShankRadius);
    line("roughing_tool_radius_mm", p.RoughingToolRadius);
    line("tool_length_mm", p.ToolLength);
    line("retract_distance_mm", p.RetractDistance);
    // Turned into 1 or 0 here, so the file holds a number and not a word.
    line("roughing_enabled", p.RoughingEnabled ? 1 : 0);
    line("roughing_strategy", roughingStrategyWord(p.RoughingStrategy));
    // Taken from the result and not from the settings, because a setting of zero or less makes
    // Plan derive the radius from the mesh. This is the value that was used.
    line("cylinder_stock_radius_mm", r.CylinderStockRadius);
    line("cylinder_stock_cutter_radius_mm", r.CylinderStockCutterRadius);
    line("roughing_finish_allowance_mm", p.RoughingFinishAllowance);
    line("roughing_stepover_mm", p.RoughingStepover);
    line("roughing_segment_spacing_mm", p.RoughingSegmentSpacing);
    line("roughing_safe_clearance_mm", p.RoughingSafeClearance);
    line("roughing_radial_layer_count", r.RoughingRadialLayerCount);
    line("roughing_angle_sample_count", r.RoughingAngleSampleCount);
    line("roughing_minimum_angle_sample_count", r.RoughingMinimumAngleSampleCount);
    line("roughing_angular_milling_spacing_mm", r.RoughingAngularMillingSpacing);
    line("roughing_covered_cell_count", r.RoughingCoveredCellCount);
    line("roughing_obstacle_cell_count", r.RoughingObstacleCellCount);
    line("roughing_unreachable_cell_count", r.RoughingUnreachableCellCount);
    line("roughing_retract_component_count", r.RoughingRetractComponentCount);
    // For a result made by Plan these two add up to tool_pose_count, since its final loop puts
    // each pose in exactly one of them.
    line("roughing_pose_count", r.RoughingPoseCount);
    line("finishing_pose_count", r.FinishingPoseCount);
    line("tool_pose_count", r.Poses.size());
    line("finishing_processing_seconds", r.FinishingProcessingSeconds);
    line("roughing_generation_seconds", r.RoughingGenerationSeconds);
    line("roughing_assembly_seconds", r.RoughingAssemblySeconds);
    line("roughing_surface_seconds", r.RoughingSurfaceSeconds);
    line("roughing_grid_seconds", r.RoughingGridSeconds);
    line("roughing_path_search_seconds", r.RoughingPathSearchSeconds);
    // Ten names for the ten fields of the rows below, in the same order.
    fmt::format_to(std::back_inserter(out),
                   "layer,contours,atomic_segments,unmachinable,path_segments,transfers,retracts,"
                   "side_switches,transfer_length_mm,rotary_travel_deg\n");
    // Rotary travel is kept in radians and converted on output, so a layer that turned by pi shows
    // 180 degrees.
    for (const FourAxisContours::LayerStatistics& s : r.LayerStatistics)
        fmt::format_to(std::back_inserter(out), "{},{},{},{},{},{},{},{},{:.6f},{:.6f}\n", s.layer,
                       s.contours, s.atomic_segments, s.unmachinable, s.path_segments, s.transfers,
                       s.retracts, s.side_switches, s.transfer_length_mm,
                       FourAxisResearch::Degrees(s.rotary_travel_rad));
    WriteResearchFile(path, out, "Unable to write summary file: ");
}

} // namespace FourAxisResearch
