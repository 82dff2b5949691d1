// The stage-4 region builder from an intersections file to a regions file.

#include "MiddleToolStage4Regions.h"
#include "SafeFileWrite.h"
#include "Stage4RegionMessages.h"

#include <fmt/format.h>

#include <charconv>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace Path4d {

namespace {

constexpr std::string_view kIntersectionsHeader =
    "slice_role,slice_layer,polygon_id,offset_level,segment_id,x0_mm,y0_mm,z0_mm,x1_mm,y1_mm,"
    "z1_mm,dir0_x,dir0_y,dir0_z,dir1_x,dir1_y,dir1_z";

// A whole field as one number of type T: leading blanks and one trailing
// carriage return are allowed, nothing else; a sign on an unsigned field is
// out of range.
template <typename T>
T intersectionField(std::string_view field, std::size_t line, std::size_t column)
{
    std::size_t begin = 0;
    while (begin < field.size() && (field[begin] == ' ' || field[begin] == '\t'))
        ++begin;
    std::size_t end = field.size();
    if (end > begin && field[end - 1] == '\r')
        --end;
    const char* first = field.data() + begin;
    const char* last = field.data() + end;
    const std::string where = fmt::format("line {}, column {}", line, column);
    if (std::is_unsigned_v<T> && first != last && *first == '-')
        throw std::out_of_range("Middle intersections number out of range at " + where);
    T value{};
    const std::from_chars_result read = std::from_chars(first, last, value);
    if (read.ec == std::errc::result_out_of_range)
        throw std::out_of_range("Middle intersections number out of range at " + where);
    if (read.ec != std::errc() || read.ptr != last || first == last)
        throw std::invalid_argument("Middle intersections field is not a number at " + where);
    return value;
}

std::vector<std::string_view> splitFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = line.find(',', start);
        if (comma == std::string_view::npos) {
            if (start < line.size() || fields.empty())
                fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
}

std::vector<MiddleIntersectionSegment> readIntersections(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("Cannot read middle intersections");
    std::string line;
    if (!std::getline(in, line) || line != kIntersectionsHeader)
        throw std::runtime_error("Invalid middle intersections header");
    std::vector<MiddleIntersectionSegment> segments;
    for (std::size_t number = 2; std::getline(in, line); ++number) {
        const std::vector<std::string_view> f = splitFields(line);
        if (f.size() != 17)
            continue;
        MiddleIntersectionSegment s;
        s.SliceLayer = intersectionField<std::int32_t>(f[1], number, 2);
        s.PolygonId = intersectionField<std::int32_t>(f[2], number, 3);
        s.OffsetLevel = intersectionField<std::int32_t>(f[3], number, 4);
        s.SegmentId = intersectionField<std::uint64_t>(f[4], number, 5);
        glm::dvec3* const points[] = {&s.Start, &s.End, &s.StartDirection, &s.EndDirection};
        for (std::size_t k = 0; k < 12; ++k)
            (*points[k / 3])[int(k % 3)] = intersectionField<double>(f[5 + k], number, 6 + k);
        segments.push_back(s);
    }
    if (in.bad())
        throw std::runtime_error("Cannot read middle intersections");
    return segments;
}

} // namespace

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
    for (const Stage4RegionSegment& s : result.Segments)
        fmt::format_to(std::back_inserter(out),
                       "{},{},{},{},{},{},{},{},{:.6f},{:.6f},{:.6f},{:.6f},{:.6f},{:.6f},{:.6f},"
                       "{:.6f},{:.6f}\n",
                       s.SpatialRegionId, s.ExitBranchId, s.MachiningRegionId, s.PassId,
                       s.SliceLayer, s.PolygonId, s.OffsetLevel, s.SourceSegment, s.Start.x,
                       s.Start.y, s.Start.z, s.End.x, s.End.y, s.End.z, s.Direction.x,
                       s.Direction.y, s.Direction.z);
    if (!file.write(out.data(), out.size()) || !file.commit())
        throw std::runtime_error("Writing middle regions failed");
    return result;
}

} // namespace Path4d
