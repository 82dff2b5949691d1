/*
 * Checks DexelNS tool maps, their subtraction from a volume, the file dumps and the ray tests
 * against small cases worked by hand. A tool gets its sizes first, then SetPose, then Update,
 * which fills the map that Intersect and the dumps use. The angle last set is shared between
 * tools, so a test that needs a changed pose must pick an angle of its own. A volume only points
 * at its cells, so the tests read each cut from arrays they own.
 */
#include "simulation/DexelNS.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>

namespace {

// Builds a cell from {low, high} pairs, relying on a new cell's count being 0. The pairs must be
// given from the bottom up and fit the cell, which twelve fill.
DexelNS::DexelCell column(std::initializer_list<std::pair<float, float>> intervals)
{
    DexelNS::DexelCell cell;
    for (const auto& [low, high] : intervals) {
        cell.intervals[cell.count++] = {low, high};
    }
    return cell;
}

} // namespace

TEST(DexelNs, PoseChangesOnlyWithANewAngleAndUpdateKeepsTheMap)
{
    DexelNS::ToolCylinder tool;
    tool.radius = 1.0;
    tool.length = 3.0;
    tool.SetPose({0, 0, 0, 12.5f}); // a tilt no other test uses first
    EXPECT_TRUE(tool.poseChanged);
    tool.Update();
    ASSERT_FALSE(tool.cells.empty());
    tool.SetPose({0, 0, 0, 12.5f});
    EXPECT_FALSE(tool.poseChanged);
    tool.cells[0].count = 7; // a mark that a rebuild would wipe
    tool.Update();
    EXPECT_EQ(tool.cells[0].count, 7);
    // Another tool sharing the angle sees no change either.
    DexelNS::ToolSphere other;
    // Both the position and the tool type differ here, so the angle alone decides poseChanged.
    other.SetPose({1, 1, 0, 12.5f});
    EXPECT_FALSE(other.poseChanged);
}

TEST(DexelNs, ToolMapsFollowTheirShapes)
{
    // Radius 1 and length 0.2: trunc(0.2 / 0.5) = 0 spheres, every cell empty.
    DexelNS::ToolSphere none;
    none.radius = 1.0;
    none.length = 0.2;
    none.SetPose({0, 0, 0, 0});
    none.Update();
    ASSERT_FALSE(none.cells.empty());
    for (const auto& cell : none.cells) {
        EXPECT_EQ(cell.count, 0);
    }

    // An upright cylinder: flat bottom at the tip (height 0) inside its radius.
    DexelNS::ToolCylinder flat;
    flat.radius = 1.0;
    flat.length = 3.0;
    flat.SetPose({0, 0, 0, 0});
    // The angle 0 was already set by the tool above, so Update has to build a first map even
    // without a new angle.
    flat.Update();
    // 1 / 0.1f truncates to 9: cells -9 to 9.
    EXPECT_EQ(flat.Width(), 19u);
    EXPECT_EQ(flat.Height(), 19u);
    // Cells are stored row by row, and 9 is the offset of cell 0 from cell -9: 9 + 9 * 19 = 180,
    // the middle of 361.
    const auto& centre = flat.cells[9 + 9 * flat.Width()];
    ASSERT_EQ(centre.count, 1);
    EXPECT_NEAR(centre.intervals[0].low, 0.0f, 1e-2f);
    EXPECT_GT(centre.intervals[0].high, 20.0f); // above the last sphere's centre

    // A pyramid narrowing to nothing still ends.
    DexelNS::ToolPyramid cone;
    cone.radius = 1.0;
    cone.topRadius = 0.0f;
    cone.length = 5.0;
    cone.SetPose({0, 0, 0, 0});
    cone.Update();
    EXPECT_EQ(cone.cells.size(), 1u); // its margin is the top radius, 0: one cell
    EXPECT_EQ(cone.cells[0].count, 1);
}

TEST(DexelNs, SubtractingFromColumns)
{
    struct Case
    {
        const char* what;
        DexelNS::DexelCell before;
        std::pair<float, float> tool;
        DexelNS::DexelCell after;
    };
    DexelNS::DexelCell full;
    for (int k = 0; k < 12; ++k) {
        full.intervals[full.count++] = {k * 10.0f, k * 10.0f + 5.0f};
    }
    // The tool {1, 2} cuts [0, 5] into [0, 1] and [2, 5], so [10, 15] moves to slot 2, [100, 105]
    // to slot 11, and [110, 115] drops out.
    DexelNS::DexelCell fullSplit = full;
    // Splitting the first interval pushes the rest up; the topmost is lost.
    for (int k = 11; k > 1; --k) {
        fullSplit.intervals[k] = fullSplit.intervals[k - 1];
    }
    fullSplit.intervals[0] = {0.0f, 1.0f};
    fullSplit.intervals[1] = {2.0f, 5.0f};
    const Case cases[] = {
        {"inside splits", column({{0, 10}}), {4, 6}, column({{0, 4}, {6, 10}})},
        {"covering removes", column({{0, 10}, {20, 30}}), {-1, 11}, column({{20, 30}})},
        {"top trimmed", column({{0, 10}}), {8, 20}, column({{0, 8}})},
        {"bottom trimmed", column({{0, 10}}), {-5, 2}, column({{2, 10}})},
        {"miss", column({{0, 10}}), {11, 12}, column({{0, 10}})},
        {"twelve stay twelve", full, {1, 2}, fullSplit},
    };
    for (const Case& c : cases) {
        // The cut happens in place, so it works on a copy and leaves the table as it is.
        DexelNS::DexelCell volumeCell = c.before;
        DexelNS::CompressedVolume volume{1, 1, &volumeCell};
        DexelNS::ToolSphere tool; // its map set by hand: one cell at the tip
        // The bounds must agree with the map: 0 to 0 both ways means exactly one entry in cells.
        tool.minCellX = tool.maxCellX = tool.minCellY = tool.maxCellY = 0;
        tool.cells = {column({c.tool})};
        // Both 0.2 and 0.7 must land in column 0, so the fraction is dropped; rounding 0.7 to 1
        // would miss the volume. Height 0 leaves the tool's interval as the table gives it.
        tool.IntersectPos(volume, {0.2f, 0.7f, 0.0f});
        ASSERT_EQ(volumeCell.count, c.after.count) << c.what;
        // Slots are compared by index, so after "covering removes" the remaining [20, 30] must
        // have moved down to slot 0. Slots from count upwards are not compared.
        for (int k = 0; k < c.after.count; ++k) {
            EXPECT_EQ(volumeCell.intervals[k].low, c.after.intervals[k].low) << c.what;
            EXPECT_EQ(volumeCell.intervals[k].high, c.after.intervals[k].high) << c.what;
        }
    }
}

TEST(DexelNs, ColumnsOutsideTheVolumeAreSkipped)
{
    DexelNS::DexelCell cells[4] = {column({{0, 10}}), column({{0, 10}}), column({{0, 10}}),
                                   column({{0, 10}})};
    DexelNS::CompressedVolume volume{2, 2, cells};
    DexelNS::ToolCylinder tool;
    tool.radius = 0.3;
    tool.length = 1.0;
    // X lies before the first column and Y past the last row, so both ends of the range are tried.
    tool.SetPose({-1.5f, 5.0f, 0.0f, 0.0f});
    tool.Update();
    tool.Intersect(volume); // every column of the map lies off the volume
    for (const auto& cell : cells) {
        ASSERT_EQ(cell.count, 1);
        EXPECT_EQ(cell.intervals[0].high, 10.0f);
    }
    DexelNS::CompressedVolume none{2, 2, nullptr};
    tool.Intersect(none);
}

TEST(DexelNs, DumpsWriteTheMapWhereTheCallerSays)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    DexelNS::ToolCylinder tool;
    tool.radius = 0.5;
    tool.length = 2.0;
    tool.SetPose({0, 0, 0, 3.0f});
    tool.Update();
    // The base has no extension; each dump adds its own, .tga or .raw.
    const std::string base = dir.filePath("tool").toStdString();
    ASSERT_TRUE(tool.dumpToImage(base));
    ASSERT_TRUE(tool.dumpToRaw(base));
    QFile image(QString::fromStdString(base + ".tga"));
    ASSERT_TRUE(image.open(QIODevice::ReadOnly));
    const QByteArray tga = image.readAll();
    // An 18-byte TGA header, then four bytes for each cell.
    ASSERT_EQ(tga.size(), 18 + 4 * static_cast<int>(tool.cells.size()));
    EXPECT_EQ(tga[2], 2);
    // Byte 12 is the low byte of the width, enough for a map this small; the cast keeps values
    // above 127 from turning negative.
    EXPECT_EQ(static_cast<unsigned char>(tga[12]), tool.Width());
    EXPECT_EQ(static_cast<unsigned char>(tga[14]), tool.Height());
    EXPECT_EQ(tga[16], 32);
    EXPECT_EQ(tga[17], 0x28);
    QFile raw(QString::fromStdString(base + ".raw"));
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray values = raw.readAll();
    ASSERT_EQ(values.size(), 4 * static_cast<int>(tool.cells.size()));
    const std::size_t middle = tool.cells.size() / 2;
    float low = 0.0f;
    // The raw file holds one float per cell in map order, here the low end of the cell's first
    // interval.
    std::memcpy(&low, values.constData() + 4 * middle, 4);
    EXPECT_EQ(low, tool.cells[middle].intervals[0].low);
    // A missing folder is not created; the dump reports failure instead.
    EXPECT_FALSE(tool.dumpToRaw(dir.filePath("missing/tool").toStdString()));
}

TEST(DexelNs, RaysMeetCylinders)
{
    // A ray along X through a cylinder of radius 1 about Z from z = 0 to 2.
    const auto hits =
        DexelNS::rayCylinderIntersection({-5, 0, 1}, {1, 0, 0}, {0, 0, 0}, {0, 0, 1}, 1.0f, 2.0f);
    ASSERT_EQ(hits.size(), 2u);
    // The far hit comes first: from x = -5 the ray leaves at x = 1 after 6 and enters at x = -1
    // after 4.
    EXPECT_FLOAT_EQ(hits[0], 6.0f);
    EXPECT_FLOAT_EQ(hits[1], 4.0f);
    EXPECT_TRUE(
        DexelNS::rayCylinderIntersection({-5, 3, 1}, {1, 0, 0}, {0, 0, 0}, {0, 0, 1}, 1.0f, 2.0f)
            .empty());

    // These two take the cylinder's end points and radius before the ray, and return the entry and
    // exit points, nearest first, instead of distances.
    for (const auto& test :
         {DexelNS::intersectRayWithCylinder, DexelNS::intersectRayWithCylinderGist1}) {
        const auto across = test({0, 0, 0}, {0, 0, 2}, 1.0f, {-5, 0, 1}, {1, 0, 0});
        ASSERT_TRUE(across.has_value());
        EXPECT_NEAR(across->first.x, -1.0f, 1e-5f);
        EXPECT_NEAR(across->second.x, 1.0f, 1e-5f);
        EXPECT_FALSE(test({0, 0, 0}, {0, 0, 2}, 1.0f, {-5, 4, 1}, {1, 0, 0}).has_value());
    }
}
