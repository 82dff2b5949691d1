/*
 * Converts stage-4 segment records to and from comma-separated text, with the header strings as
 * the contract: a reader refuses a file whose first line differs from its own. Both readers open
 * the file, compare the header, then split and parse line by line, carrying line and column
 * numbers for the error text. They part ways on a wrong field count, which the regions reader
 * skips and the connected-path reader refuses. The writer builds the whole table in memory before
 * it opens the target.
 */
#include "toolpath/fouraxis/middle/Stage4ExchangeFiles.h"

#include "geometry/SafeFileWrite.h"
#include "toolpath/fouraxis/middle/Stage4CsvFields.h"
#include "toolpath/fouraxis/middle/Stage4Messages.h"

#include <fmt/format.h>

#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>

namespace Path4d {

namespace {

// Compared as one string, so the column order here and the field indices in ReadStage4Regions must
// change together.
constexpr const char* kRegionsHeader =
    "spatial_region_id,exit_branch_id,machining_region_id,pass_id,slice_layer,polygon_id,"
    "offset_level,source_segment,x0_mm,y0_mm,z0_mm,x1_mm,y1_mm,z1_mm,dir_x,dir_y,dir_z";
// Shared by the writer and the reader: a change of columns must also reach the writer's format
// string and the reader's indices and field count.
constexpr const char* kConnectedHeader =
    "sequence,machining_region_id,direction_group_id,slice_layer,pass_id,motion,x0_mm,y0_mm,"
    "z0_mm,x1_mm,y1_mm,z1_mm,dir_x,dir_y,dir_z";
constexpr const char* kRegionsFile = "the middle regions";
constexpr const char* kConnectedFile = "the connected middle path";

// The motions the connector writes as feed moves; the descents onto a pass
// entry among them, as the connector makes them.
bool feedMotion(const std::string& motion)
{
    // A name absent from this set is read back as a rapid move, so a new feed motion must be
    // entered here too. "safe_final_retract" is absent and therefore comes back as rapid.
    static const std::set<std::string> feed{"cut",
                                            "zigzag_connect",
                                            "layer_connect",
                                            "direct_layer_connect",
                                            "safe_approach",
                                            "short_transfer",
                                            "short_retract_feed",
                                            "short_approach",
                                            "short_approach_feed"};
    return feed.count(motion) != 0;
}

// Nine doubles from fields[first ...] into start, end and direction.
void readNine(const std::vector<std::string>& f, std::size_t first, const char* file,
              std::size_t line, glm::dvec3& start, glm::dvec3& end, glm::dvec3& direction)
{
    // k / 3 picks the vector and k % 3 its coordinate, so k = 5 fills end.z. Columns in errors
    // count from one: with first = 8 that value is f[13], reported as column 14.
    glm::dvec3* const points[] = {&start, &end, &direction};
    for (std::size_t k = 0; k < 9; ++k)
        (*points[k / 3])[int(k % 3)] =
            ParseStage4Field<double>(f[first + k], file, line, first + k + 1);
}

} // namespace

std::vector<Stage4RegionSegment> ReadStage4Regions(const std::filesystem::path& path)
{
    // Binary mode leaves a carriage return in the line on every platform; it is stripped for the
    // header comparison, and the number parser accepts it after the last field.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error(Stage4Messages::CannotReadRegions);
    std::string line;
    if (!std::getline(in, line) || WithoutCarriageReturn(line) != kRegionsHeader)
        throw std::runtime_error(Stage4Messages::InvalidRegionsHeader);
    std::vector<Stage4RegionSegment> segments;
    for (std::size_t number = 2; std::getline(in, line); ++number) {
        const std::vector<std::string> f = SplitCsvLine(line);
        // A blank line splits into no fields and drops out here without an error.
        if (f.size() != 17)
            continue;
        std::int32_t ids[7];
        for (std::size_t k = 0; k < 7; ++k)
            ids[k] = ParseStage4Field<std::int32_t>(f[k], kRegionsFile, number, k + 1);
        Stage4RegionSegment s;
        s.SpatialRegionId = ids[0];
        s.ExitBranchId = ids[1];
        s.MachiningRegionId = ids[2];
        s.PassId = ids[3];
        s.SliceLayer = ids[4];
        s.PolygonId = ids[5];
        s.OffsetLevel = ids[6];
        s.SourceSegment = ParseStage4Field<std::uint64_t>(f[7], kRegionsFile, number, 8);
        readNine(f, 8, kRegionsFile, number, s.Start, s.End, s.Direction);
        segments.push_back(s);
    }
    // getline ends the loop at the end of the file and on a read error alike; only bad() tells
    // them apart, and without it a partial list would be returned as complete.
    if (in.bad())
        throw std::runtime_error(Stage4Messages::CannotReadRegions);
    return segments;
}

void WriteStage4ConnectedPath(const std::filesystem::path& path,
                              const std::vector<Stage4ConnectedSegment>& segments)
{
    fmt::memory_buffer out;
    auto to = std::back_inserter(out);
    fmt::format_to(to, "{}\n", kConnectedHeader);
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const Stage4ConnectedSegment& s = segments[i];
        // The first column is the zero-based index. Six decimals round the values, 12.3456789
        // becoming 12.345679, so a path read back need not equal the one written bit for bit. The
        // rapid flag is not written; the reader derives it from the motion name.
        fmt::format_to(to,
                       "{},{},{},{},{},{},{:.6f},{:.6f},{:.6f},{:.6f},{:.6f},{:.6f},{:.6f},{:.6f},"
                       "{:.6f}\n",
                       i, s.machiningRegionId, s.directionGroupId, s.sliceLayer, s.passId, s.motion,
                       s.start.x, s.start.y, s.start.z, s.end.x, s.end.y, s.end.z, s.direction.x,
                       s.direction.y, s.direction.z);
    }
    // The chain stops at the first step that fails, so commit is reached only after a complete
    // write.
    Utility::SafeFileWrite file(path.string());
    if (!file.open() || !file.write(out.data(), out.size()) || !file.commit())
        throw std::runtime_error(Stage4Messages::CannotWriteConnectedPath);
}

std::vector<Stage4ConnectedSegment> ReadStage4ConnectedPath(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error(Stage4Messages::CannotReadConnectedPath);
    std::string line;
    if (!std::getline(in, line) || WithoutCarriageReturn(line) != kConnectedHeader)
        throw std::runtime_error(Stage4Messages::InvalidConnectedPathHeader);
    std::vector<Stage4ConnectedSegment> segments;
    for (std::size_t number = 2; std::getline(in, line); ++number) {
        const std::vector<std::string> f = SplitCsvLine(line);
        // A blank line throws as well, because a row left out would leave a gap in the path.
        if (f.size() != 15)
            throw std::runtime_error(Stage4Messages::InvalidConnectedPathRow);
        Stage4ConnectedSegment s;
        // f[0], the sequence number, is neither parsed nor compared; the order of the rows alone
        // sets the order of the segments.
        s.machiningRegionId = ParseStage4Field<std::int32_t>(f[1], kConnectedFile, number, 2);
        s.directionGroupId = ParseStage4Field<std::int32_t>(f[2], kConnectedFile, number, 3);
        s.sliceLayer = ParseStage4Field<std::int32_t>(f[3], kConnectedFile, number, 4);
        s.passId = ParseStage4Field<std::int32_t>(f[4], kConnectedFile, number, 5);
        s.motion = f[5];
        s.rapid = !feedMotion(s.motion);
        readNine(f, 6, kConnectedFile, number, s.start, s.end, s.direction);
        segments.push_back(std::move(s));
    }
    if (in.bad())
        throw std::runtime_error(Stage4Messages::CannotReadConnectedPath);
    return segments;
}

} // namespace Path4d
