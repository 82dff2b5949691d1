// The cylindrical dexel map's construction and look-ups, the rest contour
// file and the filtered contour and intersection files.

#include "geometry/MathConstants.h"
#include "tests/toolpath/fouraxis/rest/RestSliceFixtures.h"
#include "toolpath/fouraxis/rest/MiddleToolThreeSliceRest.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace rt = brenwick::test::rest;
using Path4d::CylindricalDexelMap;
using Path4d::MiddleToolThreeSliceRest;
using Path4d::RestPolygonsByLayer;
using Path4d::ThreeSliceSelection;

// An empty field between two separators is kept, but text that ends in the separator gives no
// empty last part: "a,,b" gives three parts and "a\n" gives one. So the number of parts of a file
// ending in a newline is its number of lines, and empty text gives none.
std::vector<std::string> splitText(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1)
        parts.push_back(text.substr(start, end - start));
    if (start < text.size())
        parts.push_back(text.substr(start));
    return parts;
}

double parsed(const std::string& field)
{
    // Where from_chars cannot read a number it leaves the value alone, so NaN comes back. NaN
    // equals nothing, itself included, so an unreadable field fails the comparison that uses it.
    double value = NAN;
    std::from_chars(field.data(), field.data() + field.size(), value);
    return value;
}

TEST(RestFiles, DexelMapConstructionAndLookups)
{
    struct Case
    {
        float zMin, zMax, zStep, radius, arc;
        int rings, rays;
    };
    // Rings are the span over the step, rounded up, plus one: 10 / 3 gives 4, so 5 rings. Rays are
    // the circumference over the arc, rounded up: 6.2832 * 10 / 1 gives 63. In the fourth case
    // 0.00628 rounds up to 1 and is raised to 3; in the last the arc is 2 pi, so the quotient is
    // the radius itself, 36.
    const Case cases[] = {
        {0, 10, 3, 10, 1, 5, 63},   // 10 / 3 rounds up, 62.8 rays round up
        {2, 2, 1, 10, 1, 1, 63},    // equal bounds: one ring
        {0, 0.01f, 0, 1, 1, 11, 7}, // a zero step is raised to 0.001
        {0, 1, 1, 0.001f, 1, 2, 3}, // at least 3 rays
        {0, 1, 1, 36, Math::kTwoPiF, 2, 36},
    };
    for (const Case& c : cases) {
        const CylindricalDexelMap map(c.zMin, c.zMax, c.zStep, c.radius, c.arc);
        EXPECT_EQ(map.z_count, c.rings) << c.zMax;
        EXPECT_EQ(map.angle_count, c.rays) << c.radius;
        // One entry for each ring and ray, all in one flat array. The interval list starts empty,
        // so a fresh map holds no material.
        EXPECT_EQ(map.rays.size(), std::size_t(c.rings * c.rays));
        EXPECT_TRUE(map.intervals.empty());
        EXPECT_FLOAT_EQ(map.angle_step, Math::kTwoPiF / float(c.rays));
        EXPECT_EQ(map.z_min, c.zMin);
    }
    // Each comparison with NaN is false, so a check that only asks whether z max lies below z min
    // would let the last two pairs through.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const auto& bounds : {std::pair<float, float>{1, 0}, {nan, 1}, {0, nan}})
        try {
            CylindricalDexelMap(bounds.first, bounds.second, 1, 1, 1);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Invalid cylindrical Dexel Z bounds");
        }
    // An infinite upper bound is ordered correctly against 0, yet no finite ring count follows
    // from it.
    EXPECT_THROW(CylindricalDexelMap(0, std::numeric_limits<float>::infinity(), 1, 1, 1),
                 std::invalid_argument);
    // Both bounds are finite here, but 1e6 / 0.001 gives about 1e9 rings and 6.28 * 1000 / 0.001
    // about 6.3 million rays. The size has to be refused with invalid_argument before memory is
    // asked for, as a failed allocation would throw another type.
    EXPECT_THROW(CylindricalDexelMap(0, 1e6f, 0.001f, 1000, 0.001f), std::invalid_argument);

    // The last ring is capped at z max when the span is not a multiple of
    // the step; rings outside the map are refused, rays wrap.
    CylindricalDexelMap map(0, 10, 3, 36, Math::kTwoPiF);
    // Ring 3 lies at 3 * 3 = 9; ring 4 would lie at 12 and is held at 10.
    EXPECT_EQ(map.ZAt(3), 9.0f);
    EXPECT_EQ(map.ZAt(4), 10.0f);
    // The map has rings 0 to 4, so these are the nearest indices outside it on either side.
    for (const int ring : {-1, 5})
        try {
            map.ZAt(ring);
            ADD_FAILURE() << ring;
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "Dexel Z index is out of range");
        }
    EXPECT_THROW(map.RayRange(5, 0), std::out_of_range);
    // The entry of a ring and ray sits at ring * angle_count + ray, here 2 * 36 + 35 = 107. The
    // second number is the count read back below.
    map.rays[2 * 36 + 35] = {4, 7};
    // Comparing addresses shows that the look-up returns the stored entry itself and not a copy.
    EXPECT_EQ(&map.RayRange(2, -1), &map.rays[2 * 36 + 35]);
    EXPECT_EQ(map.RayRange(2, -1).count, 7u);
    EXPECT_EQ(&map.RayRange(2, 36), &map.rays[2 * 36]);
    // -37 lies more than one turn below zero. In C++ -37 % 36 is -1, so the remainder still needs
    // 36 added to reach ray 35.
    EXPECT_EQ(&map.RayRange(2, -37), &map.rays[2 * 36 + 35]);
}

// Slice 2 (z 1) holds the block [10, 14] x [-2, 2] beside the axis; slice 5
// (z 3) has a finishing cut but no retained layer.
ThreeSliceSelection contourSelection()
{
    ThreeSliceSelection s;
    s.SliceLayers = {2, 5};
    s.Result.Layers.push_back(rt::sliceLayer(2, 1.0f, {rt::boxOutline(10, -2, 14, 2)}));
    // Both slices get a cutting pose, so slice 5 passes the pose check and can fail only on its
    // missing layer, once its ring holds material.
    s.Result.Poses = {rt::pose(2, {9, 0, 1.0f}), rt::pose(5, {9, 0, 3.0f})};
    return s;
}

// Gives the exception's text, so a test can compare the exact message; a call that succeeds gives
// "no error", which no expected message equals.
std::string closedContoursError(const Path4d::RestAnalysisResult& analysis,
                                const ThreeSliceSelection& s, const std::string& path)
{
    try {
        MiddleToolThreeSliceRest::WriteClosedContours(analysis, s, path);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "no error";
}

TEST(RestFiles, ClosedContoursOfTheRingsWithMaterial)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath("contours.csv").toStdString();
    // Five rings, 1 mm apart from z 0, so a ring's index equals its z. The slices at z 1 and z 3
    // therefore look at rings 1 and 3.
    Path4d::RestAnalysisResult analysis{CylindricalDexelMap(0, 4, 1, 10, 1)};
    analysis.DexelMap.rays[1 * analysis.DexelMap.angle_count + 5].count = 1; // ring 1, z 1
    const ThreeSliceSelection s = contourSelection();

    const auto statistics = MiddleToolThreeSliceRest::WriteClosedContours(analysis, s, path);
    // Slice 5 is listed with its ring but has no polygons. Its missing layer does no harm while
    // that ring is empty.
    EXPECT_EQ(statistics.DexelZIndex, (std::vector<std::int32_t>{1, 3}));
    EXPECT_EQ(statistics.RestPolygonCount, (std::vector<std::uint64_t>{1, 0}));
    // The kept and segment counts still get one entry for each slice, both zero here, so the lists
    // can be read side by side.
    EXPECT_EQ(statistics.KeptPolygonCount, (std::vector<std::uint64_t>{0, 0}));
    EXPECT_EQ(statistics.SegmentCount, (std::vector<std::uint64_t>{0, 0}));
    EXPECT_EQ(statistics.MinimumPolygonArea, 0.0f);
    const std::vector<std::string> lines = splitText(rt::readText(path), '\n');
    // The header and at least three rows. It has to stop the test here: the subtraction below is
    // unsigned and would wrap round on a shorter file.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "slice_role,slice_layer,dexel_z_index,z_mm,contour_id,point_index,x_mm,"
                        "y_mm,is_closure");
    // A contour of n points: rows 0 .. n, the last the first point again.
    const std::size_t n = lines.size() - 2;
    for (std::size_t k = 0; k <= n; ++k) {
        const auto fields = splitText(lines[k + 1], ',');
        ASSERT_EQ(fields.size(), 9u);
        // The five fields joined without separators: "layer", slice "2", ring "1", z "1.000000"
        // and contour "0".
        EXPECT_EQ(fields[0] + fields[1] + fields[2] + fields[3] + fields[4], "layer211.0000000");
        EXPECT_EQ(fields[5], std::to_string(k));
        EXPECT_EQ(fields[8], k == n ? "1" : "0");
    }
    const auto first = splitText(lines[1], ','), closing = splitText(lines[n + 1], ',');
    EXPECT_EQ(first[6] + first[7], closing[6] + closing[7]);
    EXPECT_EQ(first[8], "0");

    // Material on slice 5's ring: its missing layer is now an error; a
    // slice without a cutting pose fails before its ring is looked at.
    analysis.DexelMap.rays[3 * analysis.DexelMap.angle_count].count = 2;
    EXPECT_EQ(closedContoursError(analysis, s, path),
              "Selected slice geometry was not retained: 5");
    // Slice 2 loses its only cutting pose while slice 5 still lacks its layer. The message names
    // slice 2, as the slices are taken in the order of the selection.
    ThreeSliceSelection uncut = s;
    uncut.Result.Poses[0].Motion = Path4d::PoseMotion::Transfer;
    EXPECT_EQ(closedContoursError(analysis, uncut, path),
              "Selected slice has no middle-tool cutting pose: 2");
    // Slice 5 would still fail here, yet the error is about the file, so the file is opened before
    // the slices are looked at.
    const std::string missing = dir.filePath("no/such.csv").toStdString();
    EXPECT_EQ(closedContoursError(analysis, s, missing),
              "Unable to write three-slice rest contours: " + missing);

    // No slices: the header alone.
    const auto none = MiddleToolThreeSliceRest::WriteClosedContours(analysis, {}, path);
    EXPECT_TRUE(none.DexelZIndex.empty());
    // The same path held contour rows before, so a single line also shows that the old content is
    // replaced.
    EXPECT_EQ(splitText(rt::readText(path), '\n').size(), 1u);
}

// Slice 2 at z 0.5 with the rest squares A = [0, 2] x [0, 2] and B = [5, 7]
// x [0, 2] and a finishing move across both with its direction turning.
struct FilteredRest
{
    ThreeSliceSelection s;
    // The middle square measures 0.1 x 0.1 = 0.01 mm^2, below the 0.05 limit. It counts as a rest
    // polygon but is not kept, so B has number 1 and not 2.
    RestPolygonsByLayer map{
        {2, {rt::boxPath(0, 0, 2, 2), rt::boxPath(3, 0, 3.1, 0.1), rt::boxPath(5, 0, 7, 2)}}};
    FilteredRest()
    {
        s.SliceLayers = {2};
        s.Result.Layers.push_back(rt::sliceLayer(2, 0.5f, {}));
        // The move runs from x = -1 to 8, so it enters and leaves A at 1/9 and 3/9 of its length
        // and B at 6/9 and 8/9. These fractions, the y value and the turned directions do not end
        // within six decimals, which puts the rounding to the test.
        s.Result.Poses = {rt::pose(2, {-1, 1.3333333f, 0.5f}, {0, 1, 0}),
                          rt::pose(2, {8, 1.3333333f, 0.5f}, {0.6f, 0.8f, 0})};
    }
};

TEST(RestFiles, FilteredContoursAndIntersectionsReadBackAsBuilt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string contours = dir.filePath("filtered.csv").toStdString();
    const std::string intersections = dir.filePath("intersections.csv").toStdString();
    const FilteredRest f;
    const auto statistics = MiddleToolThreeSliceRest::WriteFilteredContoursAndIntersections(
        f.s, 0.5f, contours, intersections, &f.map);
    // Built in memory from the same input, to serve as the reference for the files' content.
    const auto built = MiddleToolThreeSliceRest::BuildIntersections(f.s, 0.5f, &f.map);
    EXPECT_EQ(statistics.KeptPolygonCount, built.KeptPolygonCount);
    EXPECT_EQ(statistics.RestPolygonCount, (std::vector<std::uint64_t>{3}));
    EXPECT_EQ(statistics.MinimumPolygonArea, 0.05f);
    EXPECT_TRUE(statistics.DexelZIndex.empty());

    const auto contourLines = splitText(rt::readText(contours), '\n');
    // The header, then for each of the two kept squares four corners and the closing row.
    ASSERT_EQ(contourLines.size(), 1u + 5u + 5u);
    EXPECT_EQ(contourLines[0],
              "slice_role,slice_layer,z_mm,contour_id,area_mm2,point_index,x_mm,y_mm,is_closure");
    // Rows 1 to 5 belong to contour 0, so row 6 opens contour 1. It is B, with its area of 2 * 2.
    // Finding the text at position 0 means the row starts with it.
    EXPECT_EQ(contourLines[6].rfind("layer,2,0.500000,1,4.000000,0,", 0), 0u) << contourLines[6];
    EXPECT_EQ(contourLines[10].substr(contourLines[10].size() - 2), ",1");

    // Every field of every row reads back as exactly the built value.
    const auto rows = splitText(rt::readText(intersections), '\n');
    ASSERT_EQ(rows.size(), built.Segments.size() + 1);
    ASSERT_EQ(built.Segments.size(), 2u);
    EXPECT_EQ(rows[0], "slice_role,slice_layer,polygon_id,offset_level,segment_id,x0_mm,y0_mm,"
                       "z0_mm,x1_mm,y1_mm,z1_mm,dir0_x,dir0_y,dir0_z,dir1_x,dir1_y,dir1_z");
    for (std::size_t i = 0; i < built.Segments.size(); ++i) {
        const auto fields = splitText(rows[i + 1], ',');
        ASSERT_EQ(fields.size(), 17u);
        const auto& s = built.Segments[i];
        EXPECT_EQ(fields[0], "layer");
        EXPECT_EQ(
            fields[1] + "," + fields[2] + "," + fields[3] + "," + fields[4],
            fmt::format("{},{},{},{}", s.SliceLayer, s.PolygonId, s.OffsetLevel, s.SegmentId));
        // The order follows the header's columns from x0_mm on; value k belongs to field 5 + k,
        // after the five identifying fields.
        const double values[] = {s.Start.x,
                                 s.Start.y,
                                 s.Start.z,
                                 s.End.x,
                                 s.End.y,
                                 s.End.z,
                                 s.StartDirection.x,
                                 s.StartDirection.y,
                                 s.StartDirection.z,
                                 s.EndDirection.x,
                                 s.EndDirection.y,
                                 s.EndDirection.z};
        // Exact equality can be asked for because the built values are already rounded to six
        // decimals, so printing them loses nothing.
        for (std::size_t k = 0; k < 12; ++k)
            EXPECT_EQ(parsed(fields[5 + k]), values[k]) << fields[5 + k];
    }
}

TEST(RestFiles, FilteredFilesThatCannotBeWritten)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const FilteredRest f;
    const std::string contours = dir.filePath("filtered.csv").toStdString();
    const std::string missing = dir.filePath("no/intersections.csv").toStdString();
    // Only runtime_error is turned into text; an exception of another type leaves the lambda and
    // fails the test.
    const auto error = [&](const std::string& first, const std::string& second) {
        try {
            MiddleToolThreeSliceRest::WriteFilteredContoursAndIntersections(f.s, 0.5f, first,
                                                                            second, &f.map);
        } catch (const std::runtime_error& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    // The intersections file cannot be opened: the contour file is left
    // created, empty.
    EXPECT_EQ(error(contours, missing), "Unable to write filtered rest/intersection CSV");
    EXPECT_TRUE(std::filesystem::exists(contours));
    EXPECT_EQ(rt::readText(contours), "");
    // With the paths swapped it is the contour file that cannot be opened. The message is the same
    // and does not tell which file failed.
    EXPECT_EQ(error(missing, contours), "Unable to write filtered rest/intersection CSV");
    // On Linux /dev/full opens normally and refuses what is written to it. Buffered output may
    // meet that refusal only when it is flushed, so checking the open alone would not pass here.
    // Other platforms lack the device and skip this.
    if (std::filesystem::exists("/dev/full")) {
        EXPECT_EQ(error("/dev/full", contours), "Unable to write filtered rest/intersection CSV");
        EXPECT_EQ(error(contours, "/dev/full"), "Unable to write filtered rest/intersection CSV");
    }

    // No slices: both files hold their header alone.
    const std::string other = dir.filePath("other.csv").toStdString();
    const auto none = MiddleToolThreeSliceRest::WriteFilteredContoursAndIntersections(
        ThreeSliceSelection(), 0.5f, contours, other, nullptr);
    EXPECT_TRUE(none.KeptPolygonCount.empty());
    EXPECT_EQ(splitText(rt::readText(contours), '\n').size(), 1u);
    EXPECT_EQ(splitText(rt::readText(other), '\n').size(), 1u);
}

} // namespace
