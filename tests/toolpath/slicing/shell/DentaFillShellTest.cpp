// The draft-angled outer shell: the clamped construction values, the
// envelope's hits, the cone raise around a column, the shell's triangles,
// serial and pooled stages giving the same cells, and the refused inputs.
#include "toolpath/slicing/shell/DentaFill.h"

#include "geometry/StlNumbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace {

// The normal follows from the order of the corners, so callers decide which way a facet faces by
// how they list them.
Triangle_T facet(const Point3D& a, const Point3D& b, const Point3D& c)
{
    Triangle_T t(a, b, c, Vector3D());
    t.calcNormal();
    return t;
}

// A horizontal square [x0, x1] x [y0, y1] at height z, facing up (or down).
void addSquare(StlModel& model, double x0, double y0, double x1, double y1, double z,
               bool up = true)
{
    // Seen from above, a, b, c, d run counter-clockwise, which makes the normal point up; the
    // other branch swaps two corners of each triangle to turn it down. Both cut the square along
    // a-c, so a grid point on that diagonal belongs to two facets.
    const Point3D a(x0, y0, z), b(x1, y0, z), c(x1, y1, z), d(x0, y1, z);
    if (up) {
        model.triangles.push_back(facet(a, b, c));
        model.triangles.push_back(facet(a, c, d));
    } else {
        model.triangles.push_back(facet(a, c, b));
        model.triangles.push_back(facet(a, d, c));
    }
}

// A closed-topped box without a bottom: the top and four vertical walls.
void addBox(StlModel& model, double x0, double y0, double x1, double y1, double z0, double z1)
{
    addSquare(model, x0, y0, x1, y1, z1);
    // The z of these corners is not used: the walls take their heights from z0 and z1. The corners
    // run counter-clockwise so that the walls face outward.
    const Point3D corners[] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
    for (int k = 0; k < 4; ++k) {
        const Point3D& p = corners[k];
        const Point3D& q = corners[(k + 1) % 4];
        const Point3D a(p.x, p.y, z0), b(q.x, q.y, z0), c(q.x, q.y, z1), d(p.x, p.y, z1);
        model.triangles.push_back(facet(a, b, c));
        model.triangles.push_back(facet(a, c, d));
    }
}

// A wavy relief of many facets over [0, 15] x [0, 15], 1 ... 5 high.
StlModel relief()
{
    StlModel model;
    // Thirty cells a side of 0.5 each make 1800 facets, and the floor adds two.
    const int n = 30;
    const double step = 15.0 / n;
    const auto at = [&](int i, int j) {
        const double x = i * step, y = j * step;
        return Point3D(x, y, 3.0 + 2.0 * std::sin(x) * std::cos(0.7 * y));
    };
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            model.triangles.push_back(facet(at(i, j), at(i + 1, j), at(i + 1, j + 1)));
            model.triangles.push_back(facet(at(i, j), at(i + 1, j + 1), at(i, j + 1)));
        }
    }
    // The floor reaches one unit beyond the relief on each side and lies below its lowest point,
    // so grid cells beside the relief find a surface too.
    addSquare(model, -1.0, -1.0, 16.0, 16.0, 0.0);
    return model;
}

// Values are compared exactly, without a tolerance, because pooled work must not change a single
// bit of the result. The sizes come first since both grids are read with the same indices.
void expectSameCells(const DentaFill& a, const DentaFill& b)
{
    ASSERT_EQ(a.rowCount(), b.rowCount());
    ASSERT_EQ(a.rowLength(), b.rowLength());
    for (int i = 0; i < a.rowCount(); ++i) {
        for (int j = 0; j < a.rowLength(); ++j) {
            const DentaFill::XY& p = a.cell(i, j);
            const DentaFill::XY& q = b.cell(i, j);
            ASSERT_EQ(p.z, q.z) << i << ", " << j;
            ASSERT_EQ(p.angle, q.angle) << i << ", " << j;
            ASSERT_EQ(p.hits, q.hits) << i << ", " << j;
        }
    }
}

// Returns nullptr when no grid point lies within 1e-9 of the position, so the caller has to check.
// The pointer refers into the fill's own grid.
const DentaFill::XY* cellAt(const DentaFill& fill, double x, double y)
{
    for (int i = 0; i < fill.rowCount(); ++i)
        for (int j = 0; j < fill.rowLength(); ++j)
            if (std::fabs(fill.cell(i, j).x - x) < 1e-9 && std::fabs(fill.cell(i, j).y - y) < 1e-9)
                return &fill.cell(i, j);
    return nullptr;
}

TEST(DentaFillShell, ConstructionClampsTheAngleAndTheSpacing)
{
    struct Case
    {
        double angle;
        double spacing;
        double usedAngle;
        double usedSpacing;
        const char* printed;
    };
    // The limits 0 and 10 themselves are accepted silently, and values beyond them are clamped
    // with a warning. A spacing of zero or less becomes 0.5 without any message.
    const Case cases[] = {
        {12.0, 0.5, 10.0, 0.5, "Warning. The taper angle must not exceed 10 degree...\n"},
        {-5.0, 0.5, 0.0, 0.5, "Warning. The taper angle must not be smaller than 0 degree...\n"},
        {10.0, 0.5, 10.0, 0.5, ""},
        {0.0, 0.5, 0.0, 0.5, ""},
        {0.1, 0.05, 0.1, 0.05, ""},
        {3.0, 0.0, 3.0, 0.5, ""},
        {3.0, -1.0, 3.0, 0.5, ""},
    };
    StlModel model;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        SCOPED_TRACE(c.spacing);
        // The warning is printed by the constructor, so each case captures just that one
        // construction.
        testing::internal::CaptureStdout();
        const DentaFill fill(model, c.angle, c.spacing);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
        EXPECT_DOUBLE_EQ(fill.taperAngle(), Utility::deg2rad(c.usedAngle));
        EXPECT_EQ(fill.gridSize(), c.usedSpacing);
        EXPECT_DOUBLE_EQ(fill.taperTan(), std::tan(Utility::deg2rad(c.usedAngle)));
    }
    // The shell entry's values: a wall descends about 28.648 per cell.
    const DentaFill entry(model, 0.1, 0.05);
    // The step is the spacing divided by the tangent of the angle: 0.05 / tan(0.1 degrees) = 0.05
    // / 0.0017453, about 28.648.
    EXPECT_NEAR(entry.stepHeight(), 28.648, 5e-4);
}

TEST(DentaFillShell, EnvelopeHitsOnlyFromUpwardFacets)
{
    // Angle 0 on a model from 0: the grid lies on exact halves.
    StlModel model;
    // Cut along the diagonal (0, 0)-(2, 2).
    addSquare(model, 0.0, 0.0, 2.0, 2.0, 1.0);
    addSquare(model, 4.0, 0.0, 6.0, 2.0, 3.0, false);
    // All three corners have x 8, so seen from above the facet is a line without area and must
    // give no hit even for a cell exactly on it.
    model.triangles.push_back(
        facet(Point3D(8.0, 0.0, 0.0), Point3D(8.0, 2.0, 0.0), Point3D(8.0, 1.0, 2.0)));
    DentaFill fill(model, 0.0, 0.5);
    // The grid and the table have to exist before the facets are intersected. The taper stage is
    // left out so that the cells show the plain hits.
    fill.initGrids();
    fill.initHTable();
    fill.intersectModel_mt();

    struct Case
    {
        double x, y;
        size_t hits;
    };
    // Point (1,1) lies on the diagonal, so each of the two triangles records a hit. Points (1.5,
    // 0.5) and (0.5, 1.5) lie on either side of it and meet one triangle each.
    const Case cases[] = {
        {1.0, 1.0, 2},                               // on the shared edge
        {1.5, 0.5, 1}, {0.5, 1.5, 1}, {2.5, 1.0, 0}, // beside the square
        {5.0, 1.0, 0},                               // under the downward square
        {8.0, 1.0, 0},                               // on the vertical facet's trace
        {8.0, 0.5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        SCOPED_TRACE(c.y);
        const DentaFill::XY* cell = cellAt(fill, c.x, c.y);
        ASSERT_NE(cell, nullptr);
        ASSERT_EQ(cell->hits.size(), c.hits);
        for (const auto& [height, angle] : cell->hits) {
            EXPECT_DOUBLE_EQ(height, 1.0);
            EXPECT_EQ(angle, 0.0);
        }
    }
}

TEST(DentaFillShell, HorizontalFacetsAtOneHeightGiveNoTriangles)
{
    StlModel model;
    addSquare(model, 0.0, 0.0, 4.0, 3.0, 2.0);
    DentaFill fill(model, 5.0, 0.5);
    fill.work();
    // The lowest and the highest point of this model are both at 2, so every cell must hold 2.
    // Nothing rises above the base, and so the shell has no triangles.
    for (int i = 0; i < fill.rowCount(); ++i)
        for (int j = 0; j < fill.rowLength(); ++j)
            ASSERT_EQ(fill.cell(i, j).z, 2.0);
    StlModel out;
    fill.getResModel(out);
    EXPECT_TRUE(out.triangles.empty());
}

// A column one cell wide, H above the floor, in the middle of the grid.
class DentaFillShellColumn : public testing::Test
{
protected:
    static constexpr double kHeight = 20.0;

    void SetUp() override
    {
        addSquare(model, -10.0, -10.0, 10.0, 10.0, 0.0);
        addSquare(model, -0.25, -0.25, 0.25, 0.25, kHeight);
        // Centre the column's top on a grid point; the bounds stay.
        DentaFill layout(model, 10.0, 1.0);
        layout.initGrids();
        row = layout.rowCount() / 2;
        col = layout.rowLength() / 2;
        const double x = layout.cell(row, col).x;
        const double y = layout.cell(row, col).y;
        // Keeps the two floor facets and drops the provisional column, which is then added again
        // around the chosen grid point. Being 0.5 wide on a spacing of 1, it covers that one cell
        // alone.
        model.triangles.resize(2);
        addSquare(model, x - 0.25, y - 0.25, x + 0.25, y + 0.25, kHeight);
    }

    StlModel model;
    int row = 0;
    int col = 0;
};

TEST_F(DentaFillShellColumn, RaisesAMoundAlikeOnAllFourSides)
{
    DentaFill fill(model, 10.0, 1.0);
    fill.work();
    const double step = fill.stepHeight();
    // The step is 1 / tan(10 degrees), about 5.671, and 20 / 5.671 is 3.53, so three cells on each
    // side are raised.
    const int reach = int(kHeight / step);
    ASSERT_EQ(reach, 3);
    EXPECT_EQ(fill.cell(row, col).z, kHeight);
    const int sides[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& side : sides) {
        for (int k = 1; k <= reach + 1; ++k) {
            SCOPED_TRACE(k);
            const double z = fill.cell(row + k * side[0], col + k * side[1]).z;
            // The heights outward are about 14.33, 8.66 and 2.99. A fourth step would fall below
            // zero, so that cell stays on the floor.
            const double expected = k <= reach ? kHeight - k * step : 0.0;
            EXPECT_NEAR(z, expected, 1e-9);
        }
    }
}

TEST_F(DentaFillShellColumn, SerialAndPooledStagesGiveTheSameCells)
{
    DentaFill pooled(model, 10.0, 1.0);
    pooled.work();
    DentaFill serial(model, 10.0, 1.0);
    // These are the stages in the order they need: grid, table, hits, then the taper, which raises
    // cells from the heights that the hits left.
    serial.initGrids();
    serial.initHTable();
    serial.intersectModel();
    serial.genTaper();
    expectSameCells(pooled, serial);

    StlModel a, b;
    pooled.getResModel(a);
    serial.getResModel(b);
    ASSERT_EQ(a.triangles.size(), b.triangles.size());
    // Compared index by index, so the triangles must also come out in the same order.
    for (size_t k = 0; k < a.triangles.size(); ++k) {
        EXPECT_TRUE(a.triangles[k].p0 == b.triangles[k].p0);
        EXPECT_TRUE(a.triangles[k].p1 == b.triangles[k].p1);
        EXPECT_TRUE(a.triangles[k].p2 == b.triangles[k].p2);
    }
}

TEST(DentaFillShell, SerialAndPooledStagesAgreeOnARelief)
{
    const StlModel model = relief();
    StlModel input = model;
    ASSERT_GT(input.triangles.size(), 12u * 12u);
    DentaFill pooled(input, 10.0, 0.25);
    pooled.initGrids();
    pooled.initHTable();
    pooled.intersectModel_mt();
    DentaFill serial(input, 10.0, 0.25);
    serial.initGrids();
    serial.initHTable();
    serial.intersectModel();
    // Checked once after the hits and again after the taper, so a failure shows which stage
    // differs.
    expectSameCells(pooled, serial);

    pooled.genTaper_mt();
    serial.genTaper();
    expectSameCells(pooled, serial);

    // Twice pooled, the edge-cell form gives the same cells.
    DentaFill first(input, 10.0, 0.25), second(input, 10.0, 0.25);
    first.work();
    second.work();
    expectSameCells(first, second);
}

TEST(DentaFillShell, ShellIsAnOpenUpwardSurfaceThatFillsUndercuts)
{
    // A mushroom: a stem 4 x 4 x 6 under a cap 12 x 12 x 2 whose underside
    // faces down.
    StlModel model;
    addBox(model, -2.0, -2.0, 2.0, 2.0, 0.0, 6.0);
    addBox(model, -6.0, -6.0, 6.0, 6.0, 6.0, 8.0);
    // The underside faces down and so adds no hits. The cells between stem and rim get their
    // height from the cap's top, which is what fills the undercut.
    addSquare(model, -6.0, -6.0, 6.0, 6.0, 6.0, false);
    struct Case
    {
        double angle;
        double spacing;
    };
    const Case cases[] = {{0.0, 0.5}, {10.0, 0.5}, {0.1, 0.25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        DentaFill fill(model, c.angle, c.spacing);
        fill.work();
        // Under the whole cap the envelope is the cap's top.
        for (int i = 0; i < fill.rowCount(); ++i) {
            for (int j = 0; j < fill.rowLength(); ++j) {
                const DentaFill::XY& cell = fill.cell(i, j);
                // Stops 0.1 short of the cap's edge at 6, so cells on the rim itself are not
                // judged.
                if (std::fabs(cell.x) <= 5.9 && std::fabs(cell.y) <= 5.9) {
                    ASSERT_DOUBLE_EQ(cell.z, 8.0);
                }
            }
        }
        // The border stays on the floor.
        for (int i = 0; i < fill.rowCount(); ++i) {
            // At 10 degrees a wall 8 high needs about 1.41 of width to come down (8 x 0.1763), so
            // the grid must reach further than that beyond the cap.
            EXPECT_EQ(fill.cell(i, 0).z, 0.0);
            EXPECT_EQ(fill.cell(i, fill.rowLength() - 1).z, 0.0);
        }
        StlModel out;
        // The placeholder shows that the shell is appended to what the model already holds. The
        // loop below therefore starts at index 1.
        out.triangles.push_back(Triangle_T());
        fill.getResModel(out);
        ASSERT_GT(out.triangles.size(), 1u);
        for (size_t k = 1; k < out.triangles.size(); ++k) {
            const Triangle_T& t = out.triangles[k];
            // Strictly positive rules out vertical triangles as well as downward ones. Triangles
            // lying wholly on the floor are left out, which makes the surface open.
            ASSERT_GT(t.normal.z, 0.0) << k;
            ASSERT_FALSE(t.p0.z == 0.0 && t.p1.z == 0.0 && t.p2.z == 0.0) << k;
        }

        StlModel dt;
        testing::internal::CaptureStdout();
        fill.getResModelDt(dt);
        // One point is counted per grid square, hence one less than the number of grid points in
        // each direction.
        const int points = (fill.rowCount() - 1) * (fill.rowLength() - 1);
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "number of cdt points: " + std::to_string(points) + "\n");
        ASSERT_FALSE(dt.triangles.empty());
        for (const Triangle_T& t : dt.triangles)
            ASSERT_GT(t.normal.z, 0.0);
    }
}

TEST(DentaFillShell, TheEntrysValuesSpreadNoTaperBelowAStep)
{
    StlModel model;
    addBox(model, 0.0, 0.0, 20.0, 10.0, 0.0, 6.0);
    DentaFill tapered(model, 0.1, 0.05);
    tapered.work();
    // Runs all stages but the taper. The box is 6 high and one step descends 28.648, so a
    // neighbouring cell would be raised to below the floor and the taper must change nothing.
    DentaFill plain(model, 0.1, 0.05);
    plain.initGrids();
    plain.initHTable();
    plain.intersectModel_mt();
    expectSameCells(tapered, plain);
}

TEST(DentaFillShell, AModelWithoutFacetsGivesAnEmptyShell)
{
    StlModel model;
    DentaFill fill(model, 0.1, 0.05);
    fill.work();
    EXPECT_EQ(fill.rowCount(), 0);
    StlModel out;
    // The placeholder must still be the sole triangle afterwards: without a grid, reading the
    // result neither adds to nor clears the output.
    out.triangles.push_back(Triangle_T());
    fill.getResModel(out);
    EXPECT_EQ(out.triangles.size(), 1u);
    std::vector<Point3D> points;
    fill.getResPoints(points);
    EXPECT_TRUE(points.empty());
}

TEST(DentaFillShell, AnOversizedGridIsRefused)
{
    struct Case
    {
        const char* what;
        double x0, y0, x1, y1;
        double spacing;
    };
    // The first case needs 600 / 0.05 = 12000 cells a side, 144 million in all, and the second
    // about 2e17 in one direction. The third is just 64 wide, but doubles near 1e17 are 16 apart,
    // so adding 0.5 would not move a grid coordinate.
    const Case cases[] = {
        {"600 mm at 0.05", 0.0, 0.0, 600.0, 600.0, 0.05},
        {"a facet far away", 0.0, 0.0, 1e17, 1.0, 0.5},
        {"a spacing below the coordinates' resolution", 1e17, 1e17, 1e17 + 64.0, 1e17 + 64.0, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StlModel model;
        addSquare(model, c.x0, c.y0, c.x1, c.y1, 1.0);
        // Built outside the try block, so construction has to succeed even for these bounds and
        // the object can still be examined after the error.
        DentaFill fill(model, 0.1, c.spacing);
        try {
            fill.work();
            ADD_FAILURE() << "no error";
        } catch (const std::length_error& e) {
            EXPECT_STREQ(e.what(), "Shell grid exceeds the supported cell count");
        }
        // A refused grid must leave the object empty, not with rows that were partly set up.
        EXPECT_EQ(fill.rowCount(), 0);
    }
}

} // namespace
