// The research files of both contour planners: one pose table, one program
// and one summary layout over either stage's result and settings records.

#include "toolpath/fouraxis/research/ContourResearchFiles.h"
#include "toolpath/fouraxis/research/ResearchFileText.h"
#include "toolpath/fouraxis/research/ResearchMotion.h"

#include <iterator>

namespace FourAxisResearch {
namespace {

// Builds the header and one row per pose in result order; a result without poses gives the header
// alone.
template <typename Result> fmt::memory_buffer poseTable(const Result& result)
{
    fmt::memory_buffer out;
    fmt::format_to(std::back_inserter(out),
                   "index,layer,motion,cc_x,cc_y,cc_z,cl_x,cl_y,cl_z,dir_x,dir_y,dir_z,angle_deg,"
                   "angle_unwrapped_deg\n");
    // Numbers the rows through the whole result and does not restart at a new layer.
    std::uint64_t index = 0;
    for (const FourAxisContours::MdsPose& pose : result.tool_poses) {
        fmt::format_to(std::back_inserter(out), "{},{},{}", index++, pose.layer,
                       MotionWord(pose.motion));
        // The three vectors and two angles fill the eleven columns left after index, layer and
        // motion. Their order must follow the header: contact point under cc, tool point under cl.
        AppendPoseFields(out, pose.contactPoint, pose.toolPoint, pose.toolDirection, pose.angle,
                         pose.unwrappedAngle);
        out.push_back('\n');
    }
    return out;
}

// Turns the poses into G-code in result order. The parameters should be those the result was
// planned with, because tool length and feed come from them while the positions come from the
// result.
template <typename Result, typename Parameters>
fmt::memory_buffer program(const Result& result, const Parameters& p)
{
    fmt::memory_buffer out;
    // Lines starting with a semicolon are comments to the controller. G21 selects millimetres, G90
    // absolute positions and G94 feed per minute, which is the unit of the feed rate passed below.
    fmt::format_to(std::back_inserter(out),
                   "; Simultaneous four-axis research toolpath\n"
                   "; CL coordinates are in the planning/workpiece frame.\n"
                   "; Calibrate axis signs, rotary zero and fixture offsets before machining.\n"
                   "; Planning time seconds: {:.3f}\n"
                   "; OpenMP workers: {}\n"
                   "; Tool length mm: {:.3f}\n"
                   "G21\nG90\nG94\n",
                   result.total_seconds, result.openmp_workers, p.tool_length_mm);
    // A motion other than kCut is written as a non-cutting move. The unwrapped angle matters
    // because positions are absolute: going from 350 to 370 degrees turns 20 onward, while a
    // wrapped 10 read as a plain position would turn 340 back.
    for (const FourAxisContours::MdsPose& pose : result.tool_poses)
        AppendMotionLine(out, pose.motion == kCut, pose.toolPoint, pose.unwrappedAngle,
                         p.feed_rate_mm_per_min);
    // M30 ends the program, so it has to follow the last move.
    fmt::format_to(std::back_inserter(out), "M30\n");
    return out;
}

// Writes two blocks into one buffer: key and value lines for the whole run, then a table with one
// row per layer. Requested settings come from the parameters, while the selected axis, translation
// and counts come from the result.
template <typename Result, typename Parameters>
fmt::memory_buffer summary(const Result& result, const Parameters& p)
{
    fmt::memory_buffer out;
    // Taking the value as a generic reference passes it on with its own type, so numbers, words
    // and vectors share one call.
    const auto line = [&out](const char* key, const auto& value) {
        AppendSummaryLine(out, key, value);
    };
    line("connection_strategy", ConnectionStrategyWord(p.connection_strategy, true));
    line("orientation_mode", p.optimize_orientation ? "optimized" : "forced");
    line("requested_slice_direction", p.requested_slice_direction);
    line("selected_rotation_axis", result.selected_rotation_axis);
    line("planning_translation", result.planning_translation);
    line("layer_height_mm", p.layer_height_mm);
    line("atomic_spacing_mm", p.atomic_spacing_mm);
    // A fixed number and not a setting. It has to be changed together with the step between
    // direction indices.
    line("direction_step_deg", 5);
    line("tool_tip_radius_mm", p.tool_tip_radius_mm);
    line("tool_shank_radius_mm", p.tool_shank_radius_mm);
    line("tool_length_mm", p.tool_length_mm);
    line("retract_distance_mm", p.retract_distance_mm);
    line("min_mds_segment_length_mm", p.min_mds_segment_length_mm);
    line("min_mds_segment_atoms", p.min_mds_segment_atoms);
    line("tool_pose_count", result.tool_poses.size());
    // The thirteen names here, the thirteen placeholders and the argument list below must stay in
    // the same order, since nothing ties them together but position.
    fmt::format_to(std::back_inserter(out),
                   "layer,contours,atomic_segments,unmachinable,raw_path_segments,"
                   "filtered_short_segments,filtered_short_cut_length_mm,path_segments,transfers,"
                   "retracts,side_switches,transfer_length_mm,rotary_travel_deg\n");
    // Counts print plainly, lengths and travel with six decimals. Rotary travel is held in radians
    // and converted on output, so pi prints as 180.000000.
    for (const auto& s : result.layer_stats)
        fmt::format_to(
            std::back_inserter(out), "{},{},{},{},{},{},{:.6f},{},{},{},{},{:.6f},{:.6f}\n",
            s.layer, s.contours, s.atomic_segments, s.unmachinable, s.raw_path_segments,
            s.filtered_short_segments, s.filtered_short_cut_length_mm, s.path_segments, s.transfers,
            s.retracts, s.side_switches, s.transfer_length_mm, Degrees(s.rotary_travel_rad));
    return out;
}

} // namespace

void WriteCsv(const FourAxisContours::PlanningResult& result, const std::filesystem::path& path)
{
    // The table is complete in memory before the write begins, so an exception while formatting
    // leaves the file untouched.
    WriteResearchFile(path, poseTable(result), "Unable to write CSV file: ");
}

void WriteGCode(const FourAxisContours::PlanningResult& result,
                const FourAxisContours::PlannerParameters& parameters,
                const std::filesystem::path& path)
{
    WriteResearchFile(path, program(result, parameters), "Unable to write G-code file: ");
}

void WriteSummary(const FourAxisContours::PlanningResult& result,
                  const FourAxisContours::PlannerParameters& parameters,
                  const std::filesystem::path& path)
{
    WriteResearchFile(path, summary(result, parameters), "Unable to write summary file: ");
}

} // namespace FourAxisResearch
