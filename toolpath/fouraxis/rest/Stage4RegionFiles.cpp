// The stage-4 region builder from an intersections file to a regions file.

#include "geometry/SafeFileWrite.h"
#include "toolpath/fouraxis/rest/CsvFields.h"
#include "toolpath/fouraxis/rest/MiddleToolStage4Regions.h"
#include "toolpath/fouraxis/rest/Stage4RegionMessages.h"

#include <fmt/format.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Path4d {

namespace {

// The first line has to match this exactly, 17 names in this order; the file is opened in binary,
// so even a trailing carriage return is a mismatch.
constexpr std::string_view kIntersectionsHeader =
    "slice_role,slice_layer,polygon_id,offset_level,segment_id,x0_mm,y0_mm,z0_mm,x1_mm,y1_mm,"
    "z1_mm,dir0_x,dir0_y,dir0_z,dir1_x,dir1_y,dir1_z";

// A whole field as one number of type T, or the intersections file's own
// message naming where it failed.
template <typename T>
T intersectionField(std::string_view field, std::size_t line, std::size_t column)
{
    // A status other than Read or OutOfRange is reported as not a number. Line and column count
    // from 1.
    T value{};
    const CsvNumberStatus status = ReadCsvNumber(field, value);
    if (status == CsvNumberStatus::Read)
        return value;
    const std::string where = fmt::format("line {}, column {}", line, column);
    if (status == CsvNumberStatus::OutOfRange)
        throw std::out_of_range("Middle intersections number out of range at " + where);
    throw std::invalid_argument("Middle intersections field is not a number at " + where);
}

std::vector<MiddleIntersectionSegment> readIntersections(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("Cannot read middle intersections");
    std::string line;
    // An empty file fails here as well, since there is no line to read.
    if (!std::getline(in, line) || line != kIntersectionsHeader)
        throw std::runtime_error("Invalid middle intersections header");
    std::vector<MiddleIntersectionSegment> segments;
    for (std::size_t number = 2; std::getline(in, line); ++number) {
        const std::vector<std::string_view> f = SplitCsvFields(line);
        // A row of another width, such as a blank line, is dropped silently, while a bad number in
        // a full row ends the read with an exception. The first field, slice_role, is not used.
        if (f.size() != 17)
            continue;
        MiddleIntersectionSegment s;
        s.SliceLayer = intersectionField<std::int32_t>(f[1], number, 2);
        s.PolygonId = intersectionField<std::int32_t>(f[2], number, 3);
        s.OffsetLevel = intersectionField<std::int32_t>(f[3], number, 4);
        s.SegmentId = intersectionField<std::uint64_t>(f[4], number, 5);
        // Twelve columns fill four vectors in turn: k = 7 goes to points[2], component 1, so
        // StartDirection.y comes from column 13, dir0_y.
        glm::dvec3* const points[] = {&s.Start, &s.End, &s.StartDirection, &s.EndDirection};
        for (std::size_t k = 0; k < 12; ++k)
            (*points[k / 3])[int(k % 3)] = intersectionField<double>(f[5 + k], number, 6 + k);
        segments.push_back(s);
    }
    // getline also stops on a read error, which must not pass for the end of the file and yield a
    // shortened list.
    if (in.bad())
        throw std::runtime_error("Cannot read middle intersections");
    return segments;
}

} // namespace

// The input is read and the regions are built before the output is opened, so a malformed
// intersections file throws without the regions file being involved. The returned result keeps
// full doubles, while the file holds six decimals.
Stage4RegionResult MiddleToolStage4Regions::Build(const std::filesystem::path& intersectionsPath,
                                                  const std::filesystem::path& regionsPath,
                                                  const Stage4RegionSettings& settings)
{
    Stage4RegionResult result = Build(readIntersections(intersectionsPath), settings);

    Utility::SafeFileWrite file(regionsPath.string());
    if (!file.open())
        throw std::runtime_error(Stage4RegionMessages::CannotWriteRegions);
    fmt::memory_buffer out;
    fmt::format_to(std::back_inserter(out),
                   "spatial_region_id,exit_branch_id,machining_region_id,pass_id,slice_layer,"
                   "polygon_id,offset_level,source_segment,x0_mm,y0_mm,z0_mm,x1_mm,y1_mm,z1_mm,"
                   "dir_x,dir_y,dir_z\n");
    // Eight ids, then nine coordinates, in the header's order; 1.5 prints as 1.500000.
    for (const Stage4RegionSegment& s : result.Segments)
        fmt::format_to(std::back_inserter(out),
                       "{},{},{},{},{},{},{},{},{:.6f},{:.6f},{:.6f},{:.6f},{:.6f},{:.6f},{:.6f},"
                       "{:.6f},{:.6f}\n",
                       s.SpatialRegionId, s.ExitBranchId, s.MachiningRegionId, s.PassId,
                       s.SliceLayer, s.PolygonId, s.OffsetLevel, s.SourceSegment, s.Start.x,
                       s.Start.y, s.Start.z, s.End.x, s.End.y, s.End.z, s.Direction.x,
                       s.Direction.y, s.Direction.z);
    // A failed write skips the commit, and a failure of either one throws.
    if (!file.write(out.data(), out.size()) || !file.commit())
        throw std::runtime_error("Writing middle regions failed");
    return result;
}

} // namespace Path4d
