// The three diagnostic CSV files of the middle tool's slice selection.

#include "geometry/MathConstants.h"
#include "toolpath/fouraxis/rest/MiddleToolThreeSliceData.h"
#include "toolpath/fouraxis/rest/RestCsvFile.h"

#include <fmt/format.h>

#include <iterator>

namespace Path4d {

namespace {

// Any motion other than Cut and Retract is written as "transfer".
const char* motionName(PoseMotion motion)
{
    if (motion == PoseMotion::Cut)
        return "cut";
    return motion == PoseMotion::Retract ? "retract" : "transfer";
}

// Writes a comma before each number, so a row must already hold its first field; (1, 2, 0.5)
// appends ",1.000000,2.000000,0.500000".
void appendPoint(fmt::memory_buffer& out, const glm::vec3& p)
{
    fmt::format_to(std::back_inserter(out), ",{:.6f},{:.6f},{:.6f}", p.x, p.y, p.z);
}

void appendEdge(fmt::memory_buffer& out, const SliceEdge& e)
{
    fmt::format_to(std::back_inserter(out), ",{:.6f},{:.6f},{:.6f},{:.6f}", e.x0, e.y0, e.x1, e.y1);
}

// The first listed slice of each pose, found the way the file's reader
// expects: a linear search of SliceLayers.
std::ptrdiff_t listedSlice(const std::vector<std::int32_t>& layers, std::int32_t slice)
{
    // The first match wins if a slice is listed twice, and -1 marks a slice that is not listed.
    // The cost grows with the number of layers for each lookup.
    for (std::size_t i = 0; i < layers.size(); ++i)
        if (layers[i] == slice)
            return std::ptrdiff_t(i);
    return -1;
}

} // namespace

// Writes one row per offset pose that has a listed slice and a level other than 0. The first
// column is the position in RotaryOffsets, not a row count, so it has gaps where poses are
// skipped. OffsetsOnly decides whether a slice's highest loop is written at all.
void MiddleToolThreeSliceData::WriteRotaryOffsetCsv(const ThreeSliceSelection& selection,
                                                    const std::filesystem::path& path)
{
    fmt::memory_buffer out;
    fmt::format_to(std::back_inserter(out), "index,layer,offset_level,motion,cl_x,cl_y,cl_z,"
                                            "dir_x,dir_y,dir_z,angle_deg,angle_unwrapped_deg\n");
    // The highest loop number of each slice has to be known before the first row, hence two passes
    // over the poses. Entries run parallel to SliceLayers, and -1 lets even loop number 0
    // register.
    std::vector<std::int32_t> highest(selection.SliceLayers.size(), -1);
    for (const ToolPose& pose : selection.RotaryOffsets) {
        const std::ptrdiff_t entry = listedSlice(selection.SliceLayers, pose.Slice);
        if (entry >= 0 && pose.OffsetLevel > highest[std::size_t(entry)])
            highest[std::size_t(entry)] = pose.OffsetLevel;
    }
    for (std::size_t i = 0; i < selection.RotaryOffsets.size(); ++i) {
        const ToolPose& pose = selection.RotaryOffsets[i];
        const std::ptrdiff_t entry = listedSlice(selection.SliceLayers, pose.Slice);
        if (entry < 0)
            continue;
        // Reverses the loop numbering so that the highest loop gets the smallest level. With a
        // highest loop of 3, loops 3, 2 and 1 become 0, 1 and 2, and the loop at 0 is left out;
        // with OffsetsOnly they become 1, 2 and 3 and all are written. ComputeThreeSliceRest uses
        // the same formula, so a change here would make the file's levels disagree with its
        // segments.
        const int level =
            highest[std::size_t(entry)] - pose.OffsetLevel + (selection.OffsetsOnly ? 1 : 0);
        if (level == 0)
            continue;
        fmt::format_to(std::back_inserter(out), "{},{},{},{}", i, pose.Slice, level,
                       motionName(pose.Motion));
        appendPoint(out, pose.ToolPosition);
        appendPoint(out, pose.ToolDirection);
        // Poses hold their angles in radians, while the two angle columns are in degrees.
        const float degrees = Math::kDegPerRadF;
        fmt::format_to(std::back_inserter(out), ",{:.6f},{:.6f}\n", pose.Angle * degrees,
                       pose.UnwrappedAngle * degrees);
    }
    ReplaceCsvFile(path, out, "Unable to write middle-tool rotary offset CSV: " + path.string());
}

// Copies the records one to one, without filtering by level or slice. OffsetLevel is taken as
// stored, already in the reversed numbering.
void MiddleToolThreeSliceData::WriteOffsetSafetyCsv(const ThreeSliceSelection& selection,
                                                    const std::filesystem::path& path)
{
    fmt::memory_buffer out;
    fmt::format_to(std::back_inserter(out),
                   "index,layer,offset_level,cl_x,cl_y,cl_z,dir_x,dir_y,dir_z,"
                   "minimum_clearance_mm,center_inside_slice,endpoint_connection\n");
    for (const OffsetSafetyRecord& r : selection.OffsetSafety) {
        fmt::format_to(std::back_inserter(out), "{},{},{}", r.Index, r.Layer, r.OffsetLevel);
        appendPoint(out, r.ToolPosition);
        appendPoint(out, r.ToolDirection);
        // The int casts make the two flags appear as 0 or 1, where fmt would print a bool as true
        // or false.
        fmt::format_to(std::back_inserter(out), ",{:.6f},{},{}\n", r.MinimumClearance,
                       int(r.CenterInsideSlice), int(r.EndpointConnection));
    }
    ReplaceCsvFile(path, out, "Unable to write offset safety CSV: " + path.string());
}

// Writes one row per sample for which BridgeFinishingGaps found no clear direction; a gap with
// several such samples has several rows sharing gap_index. That index refers to the pose list as
// it was before bridging replaced it.
void MiddleToolThreeSliceData::WriteBridgeSafetyCsv(const ThreeSliceSelection& selection,
                                                    const std::filesystem::path& path)
{
    fmt::memory_buffer out;
    fmt::format_to(std::back_inserter(out),
                   "gap_index,layer,sample_index,sample_count,cl_x,cl_y,cl_z,ae_x,ae_y,ae_z,"
                   "bs_x,bs_y,bs_z,ae_dir_x,ae_dir_y,ae_dir_z,bs_dir_x,bs_dir_y,bs_dir_z,"
                   "ae_hit_x0,ae_hit_y0,ae_hit_x1,ae_hit_y1,bs_hit_x0,bs_hit_y0,bs_hit_x1,"
                   "bs_hit_y1\n");
    for (const BridgeSafetyRecord& r : selection.BridgeSafety) {
        fmt::format_to(std::back_inserter(out), "{},{},{},{}", r.GapIndex, r.Layer, r.SampleIndex,
                       r.SampleCount);
        // The append order must match the header: the ae columns take the gap's start and the bs
        // columns its end, first positions, then directions, then edges.
        appendPoint(out, r.ToolPosition);
        appendPoint(out, r.GapStart);
        appendPoint(out, r.GapEnd);
        appendPoint(out, r.GapStartDirection);
        appendPoint(out, r.GapEndDirection);
        appendEdge(out, r.GapStartHit);
        appendEdge(out, r.GapEndHit);
        out.push_back('\n');
    }
    ReplaceCsvFile(path, out, "Unable to write bridge safety CSV: " + path.string());
}

} // namespace Path4d
