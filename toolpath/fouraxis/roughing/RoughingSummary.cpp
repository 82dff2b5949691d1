/*
 * Writes the settings, frame, counters and times of a plan as key=value lines, followed by a
 * comma-separated table with one row per layer. Settings come from the parameters, and measured or
 * derived values from the result, so both must belong to the same run. Everything is appended to
 * one string in a fixed order, and nothing is computed beyond unit conversion and number
 * formatting.
 */
#include "toolpath/fouraxis/roughing/RoughingSummary.h"

#include "geometry/MathConstants.h"

#include <fmt/format.h>

namespace CoarsePath4d {

namespace {

// The three parts are joined by commas without spaces, so a vector stays a single value after its
// equals sign.
std::string vectorText(const glm::vec3& v)
{
    return fmt::format("{:.6f},{:.6f},{:.6f}", double(v.x), double(v.y), double(v.z));
}

} // namespace

std::string RoughingSummaryText(const RoughingPlanningResult& r, const RoughingPlannerParameters& p)
{
    std::string out;
    // Floating-point values go through this helper to get their six decimals, so 0.5 appears as
    // 0.500000. The other helper uses the default format, which would print it as 0.5, and
    // therefore suits counts and text.
    const auto real = [&out](const char* key, double value) {
        out += fmt::format("{}={:.6f}\n", key, value);
    };
    const auto plain = [&out](const char* key, const auto& value) {
        out += fmt::format("{}={}\n", key, value);
    };
    plain("connection_strategy",
          p.ConnectionStrategy == LayerConnectionStrategy::Path4dClosedContours
              ? "path4d_closed_contours"
              : "figure9_endpoint_tsp");
    plain("orientation_mode", p.OptimizeOrientation ? "optimized" : "forced");
    // The requested direction is printed in optimized mode too, although the search does not use
    // it then. The axis below is the one stored in the result.
    plain("requested_slice_direction", vectorText(p.SliceDirection));
    plain("selected_rotation_axis", vectorText(r.SelectedRotationAxis));
    plain("planning_translation", vectorText(r.Frame.translation));
    real("layer_height_mm", p.LayerHeight);
    real("atomic_spacing_mm", p.AtomicSpacing);
    out += "direction_step_deg=5\n"; // the direction table is fixed
    real("tool_tip_radius_mm", p.ToolTipRadius);
    real("tool_shank_radius_mm", p.ToolShankRadius);
    real("roughing_tool_radius_mm", p.RoughingToolRadius);
    real("tool_length_mm", p.ToolLength);
    real("retract_distance_mm", p.RetractDistance);
    // Flags are written as 1 or 0, because a bool would be formatted as true or false.
    plain("roughing_enabled", p.RoughingEnabled ? 1 : 0);
    plain("roughing_strategy",
          p.RoughingStrategy == RoughingStrategyKind::Axial ? "axial" : "rotary");
    real("cylinder_stock_radius_mm", r.CylinderStockRadius);
    real("cylinder_stock_cutter_radius_mm", r.CylinderStockCutterRadius);
    real("roughing_finish_allowance_mm", p.RoughingFinishAllowance);
    real("roughing_stepover_mm", p.RoughingStepover);
    real("roughing_max_detour_degrees", 15.0); // the axial strategy's fixed detour
    plain("axial_roughing_single_layer", p.AxialRoughingSingleLayer ? 1 : 0);
    real("roughing_segment_spacing_mm", p.RoughingSegmentSpacing);
    real("roughing_safe_clearance_mm", p.RoughingSafeClearance);
    plain("roughing_radial_layer_count", r.RoughingRadialLayerCount);
    plain("roughing_angle_sample_count", r.RoughingAngleSampleCount);
    plain("roughing_minimum_angle_sample_count", r.RoughingMinimumAngleSampleCount);
    real("roughing_angular_milling_spacing_mm", r.RoughingAngularMillingSpacing);
    plain("roughing_covered_cell_count", r.RoughingCoveredCellCount);
    plain("roughing_obstacle_cell_count", r.RoughingObstacleCellCount);
    plain("roughing_unreachable_cell_count", r.RoughingUnreachableCellCount);
    plain("roughing_retract_component_count", r.RoughingRetractComponentCount);
    plain("roughing_transfer_count", r.RoughingTransferCount);
    plain("roughing_pose_count", r.RoughingPoseCount);
    plain("finishing_pose_count", r.FinishingPoseCount);
    // Counts the stored poses directly, while the two lines above repeat counters kept in the
    // result.
    plain("tool_pose_count", r.Poses.size());
    real("finishing_processing_seconds", r.FinishingProcessingSeconds);
    real("roughing_generation_seconds", r.RoughingGenerationSeconds);
    real("roughing_assembly_seconds", r.RoughingAssemblySeconds);
    real("roughing_surface_seconds", r.RoughingSurfaceSeconds);
    real("roughing_grid_seconds", r.RoughingGridSeconds);
    real("roughing_path_search_seconds", r.RoughingPathSearchSeconds);

    // The names here and the placeholders in the row format must stay in the same order and
    // number, as nothing else ties them together. A plan without layer statistics ends after this
    // line.
    out += "layer,contours,atomic_segments,unmachinable,path_segments,transfers,retracts,"
           "side_switches,transfer_length_mm,rotary_travel_deg\n";
    // Lengths and angles get six decimals like the values above. The rotary travel is stored in
    // radians, so half a turn, about 3.14159, is printed as roughly 180 degrees.
    for (const FourAxisContours::LayerStatistics& row : r.LayerStatistics)
        out += fmt::format("{},{},{},{},{},{},{},{},{:.6f},{:.6f}\n", row.layer, row.contours,
                           row.atomic_segments, row.unmachinable, row.path_segments, row.transfers,
                           row.retracts, row.side_switches, double(row.transfer_length_mm),
                           double(row.rotary_travel_rad * Math::kDegPerRadF));
    return out;
}

} // namespace CoarsePath4d
